// Explosions, artillery shells, flares, gas and mines among real soldiers: who is hurt, how often, and
// what each leaves behind.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "scenes/ExplosionTemplates.h"
#include "units/EnemyMovement.h"
#include "units/EnemyShooting.h"
#include "units/Explosion.h"
#include "units/Movement.h"
#include "units/Shooting.h"

namespace {

class FireSupportTest : public SoldierFixture {
protected:
    static constexpr float kTough = 5000;  // hit points of a soldier that must not die during a case

    // A soldier of the real templates who neither walks nor shoots, tough enough to count every hit.
    GameObject* Standing(Side side, Vector3 at, int kind = kRifleman) {
        GameObject* g = Soldier(side, kind, at);
        for (Component* c :
             std::initializer_list<Component*>{g->GetComponent<Movement>(), g->GetComponent<EnemyMovement>(),
                                               g->GetComponent<Shooting>(), g->GetComponent<EnemyShooting>()})
            if (c) c->SetEnabled(false);
        g->GetComponent<Health>()->health = kTough;
        return g;
    }
    static float Lost(GameObject* g) { return kTough - g->GetComponent<Health>()->health; }
};

// Three soldiers under a grenade, of both sides, take its damage once; one who walks in a frame later
// takes nothing, and the blast leaves one crater that stays after the blast has gone.
TEST_F(FireSupportTest, AnExplosionHitsWhoIsThereOnceAndNobodyWhoComesLater) {
    GameObject* grenade = BuildExplosionTemplate(*scene, ExplosionSize::Grenade);
    const int damage = grenade->GetComponent<Explosion>()->damage;
    ASSERT_GT(damage, 0);
    GameObject* a = Standing(Side::Player, {2.0f, 0, 0});
    GameObject* b = Standing(Side::Player, {2.3f, -0.3f, 0});
    GameObject* c = Standing(Side::Enemy, {1.7f, 0.2f, 0});
    GameObject* away = Standing(Side::Enemy, {2.0f, -1.9f, 0});
    Step(2);
    Ref<GameObject> blast(scene->Instantiate(grenade, {2, 0, 0}, 0));
    Step();
    GameObject* late = Standing(Side::Player, {2.1f, 0.1f, 0});
    Step(10);
    for (GameObject* g : {a, b, c}) EXPECT_FLOAT_EQ(Lost(g), float(damage)) << g->name;
    EXPECT_FLOAT_EQ(Lost(away), 0) << "1.9 units nearer the camera is out of a grenade's reach";
    EXPECT_FLOAT_EQ(Lost(late), 0);
    EXPECT_EQ(CountNamed("GrenadeExplosionCrater0(Clone)"), 1);
    StepSeconds(3);
    EXPECT_FALSE(blast) << "the blast removes itself";
    EXPECT_EQ(CountNamed("GrenadeExplosionCrater0(Clone)"), 1) << "the crater stays";
}

// Bad values in the file are refused with the block and the field named, and nothing of the file is used.
TEST(FireSupportValuesTest, OutOfRangeValuesAreRefusedByName) {
    struct Case {
        const char* json;
        const char* says;  // "" when it reads
    };
    const Case cases[] = {
        {R"({"explosions": {"mine": {"damage": 250}}, "fireSupport": {"gasMortalityRate": 4}})", ""},
        {R"({"explosions": {"mine": {"damage": -1}}})", "explosions.mine.damage"},
        {R"({"explosions": {"heavy": {"width": 1e40}}})", "explosions.heavy.width"},
        {R"({"fireSupport": {"flareMaxShells": 99999999999}})", "fireSupport.flareMaxShells"},
        {R"({"fireSupport": {"gasLife": "long"}})", ""},  // the wrong type is ignored
        {"[1, 2]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        FireSupportTable t;
        std::string error;
        const bool ok = ParseFireSupportTable(c.json, t, error);
        EXPECT_EQ(ok, std::string(c.says).empty()) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " said " << error;
        if (ok && std::string(c.json).find("250") != std::string::npos) {
            EXPECT_EQ(t.Of(ExplosionSize::Mine).damage, 250);
            EXPECT_EQ(t.gasMortalityRate, 4);
            EXPECT_GT(t.Of(ExplosionSize::Grenade).damage, 0) << "a size the file leaves out keeps its own";
        }
        if (!ok) {
            EXPECT_EQ(t.gasMortalityRate, FireSupportTable().gasMortalityRate) << c.json;
        }
    }
}

}  // namespace
