// Explosions, artillery shells, flares, gas and mines among real soldiers: who is hurt, how often, and
// what each leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SoldierFixture.h"
#include "scenes/ExplosionTemplates.h"
#include "scenes/FireSupportTemplates.h"
#include "units/Artillery.h"
#include "units/EnemyMovement.h"
#include "units/EnemyShooting.h"
#include "units/Explosion.h"
#include "units/Flare.h"
#include "units/GasAttack.h"
#include "units/GasDeathFade.h"
#include "units/IncomingShell.h"
#include "units/Landmine.h"
#include "units/LandmineSoldier.h"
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
    // A unit that is not a foot soldier (a tank, a mortar team): its name, tag and layer, a body and a hit
    // box as the real ones carry, and health.
    GameObject* Vehicle(const std::string& name, const std::string& tag, int layer, Vector3 at) {
        GameObject* g = Make(name, at);
        g->tag = tag;
        g->layer = layer;
        g->AddComponent<Rigidbody2D>()->gravityScale = 0;
        g->AddComponent<BoxCollider2D>()->size = {1.5f, 6};
        GameObject* hb = scene->CreateObject("HitBox", g->transform());
        hb->tag = Tags::SoldierExplosionTag;
        hb->layer = Layers::SoldierHitBox;
        auto* box = hb->AddComponent<BoxCollider2D>();
        box->size = {1.5f, 1.1f};
        box->offset = {0, 0.55f};
        g->AddComponent<Health>()->health = kTough;
        return g;
    }
    std::vector<GameObject*> Clones(const std::string& name) const {
        std::vector<GameObject*> out;
        for (auto& o : scene->objects())
            if (o->activeInHierarchy() && o->IsAlive() && o->name == name + "(Clone)") out.push_back(o.get());
        return out;
    }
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

// The player's shell hurts enemy infantry whose figures stand in its area, every physics step for its
// second; an enemy tank or mortar team, the player's own men and an enemy whose tall sight box reaches in
// from far nearer the camera are not hurt. It whistles in first and leaves a crater that stays.
TEST_F(FireSupportTest, AShellHurtsOnlyEnemyInfantryInItsAreaEveryStepAndLeavesACrater) {
    GameObject* incoming = BuildArtilleryShellTemplate(*scene, nullptr);
    auto* in = incoming->GetComponent<IncomingShell>();
    ASSERT_TRUE(in && in->blast && in->whistle);
    const int perStep = in->blast->GetComponent<Artillery>()->damage;
    ASSERT_GT(perStep, 0);
    GameObject* enemy = Standing(Side::Enemy, {0.3f, 0.2f, 0});
    GameObject* own = Standing(Side::Player, {-0.3f, 0, 0});
    GameObject* tank = Vehicle("EnemyGermanTank", Tags::EnemyTank, Layers::Enemy, {0, 0, 0});
    GameObject* mortar = Vehicle("EnemyGermanMortar", Tags::EnemyMortar, Layers::Enemy, {0.2f, 0, 0});
    GameObject* far = Standing(Side::Enemy, {0, -1.9f, 0});
    Step(2);
    scene->Instantiate(incoming, {0, 0.1f, 0}, 0);
    StepSeconds(in->fallTime - 0.1f);
    EXPECT_FLOAT_EQ(Lost(enemy), 0) << "nothing before the shell lands";
    EXPECT_TRUE(Clones("ArtilleryShellBlast").empty());
    StepSeconds(0.2f);
    ASSERT_EQ(Clones("ArtilleryShellBlast").size(), 1u);
    StepSeconds(1.2f);
    const float lost = Lost(enemy);
    EXPECT_GE(lost, 45.0f * float(perStep)) << "hurt on every step of the second";
    EXPECT_LE(lost, 51.0f * float(perStep));
    EXPECT_FLOAT_EQ(std::fmod(lost, float(perStep)), 0);
    for (GameObject* g : {own, tank, mortar, far}) EXPECT_FLOAT_EQ(Lost(g), 0) << g->name;
    EXPECT_TRUE(Clones("ArtilleryShellBlast").empty()) << "gone after its second";
    ASSERT_EQ(Clones("ArtilleryShellBlastCrater").size(), 1u);
    EXPECT_FLOAT_EQ(Clones("ArtilleryShellBlastCrater")[0]->transform()->position().x, 0);
    StepSeconds(30);
    EXPECT_EQ(Clones("ArtilleryShellBlastCrater").size(), 1u) << "the crater stays";
}

// Every mortalityRate-th eligible soldier who walks into one cloud is doomed, of either side; vehicles and
// flamethrower troops do not count, hit boxes do not count, and a rate of 0 dooms nobody.
TEST_F(FireSupportTest, GasDoomsEveryNthSoldierWhoWalksInAndNeverAVehicleOrAFlamethrower) {
    struct Case {
        int rate;
        std::vector<int> doomed;  // by order of the foot soldiers' entry, from 1
    };
    for (const Case& c : {Case{3, {3, 6, 9}}, Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{0, {}}}) {
        SetUp();
        GameObject* cloud = BuildGasCloudTemplate(*scene);
        cloud->GetComponent<GasAttack>()->mortalityRate = c.rate;
        GameObject* g = scene->Instantiate(cloud, {0, 0, 0}, 0);
        g->GetComponent<Rigidbody2D>()->velocity = {0, 0};
        Step(2);
        std::vector<GameObject*> soldiers;
        std::vector<GameObject*> immune;
        for (int i = 0; i < 9; ++i) {
            soldiers.push_back(
                Standing(i % 2 ? Side::Enemy : Side::Player, {0.1f * float(i), -1.5f + 0.3f * float(i), 0}));
            Step();
            // A tank, a car and a flamethrower soldier between each pair of soldiers.
            const char* names[] = {"EnemyGermanTank", "BritishCar", "EnemyGermanFlamethrower"};
            immune.push_back(Vehicle(names[i % 3], i % 3 == 1 ? Tags::Player : Tags::EnemyTank,
                                     i % 3 == 1 ? Layers::Player : Layers::Enemy, {0, 0, 0}));
            Step();
        }
        std::vector<int> doomed;
        for (int i = 0; i < 9; ++i)
            if (soldiers[size_t(i)]->GetComponent<Health>()->deathByGas) doomed.push_back(i + 1);
        EXPECT_EQ(doomed, c.doomed) << "rate " << c.rate;
        for (GameObject* v : immune) EXPECT_FALSE(v->GetComponent<Health>()->deathByGas) << v->name;
        EXPECT_EQ(g->GetComponent<GasAttack>()->counter, 9) << "rate " << c.rate;
        TearDown();
    }
}

// A gassed soldier dies within seven seconds and leaves the gassed corpse, which lies fully visible for
// seven seconds, fades over two and is gone at nine.
TEST_F(FireSupportTest, AGassedSoldierLeavesACorpseThatLiesSevenSecondsAndIsGoneAtNine) {
    GameObject* s = Soldier(Side::Enemy, kRifleman, {0, 0, 0});
    s->GetComponent<EnemyMovement>()->SetEnabled(false);
    s->GetComponent<EnemyShooting>()->SetEnabled(false);
    Step();
    Health* h = s->GetComponent<Health>();
    h->StartCoroutine(h->GasDeath());
    const float gassed = Time::time();
    while (Clones("EnemyGermanGassedCorpse").empty() && Time::time() < gassed + 8) Step();
    const float died = Time::time() - gassed;
    EXPECT_GE(died, 3 - 0.05f);
    EXPECT_LE(died, 7 + 0.05f);
    std::vector<GameObject*> corpses = Clones("EnemyGermanGassedCorpse");
    ASSERT_EQ(corpses.size(), 1u);
    Ref<GameObject> corpse(corpses[0]);
    auto* sr = corpse->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(corpse->GetComponent<GasDeathFade>() && sr);
    StepSeconds(6.9f);
    EXPECT_FLOAT_EQ(sr->color.a, 1) << "fully visible for seven seconds";
    StepSeconds(1.1f);
    EXPECT_NEAR(sr->color.a, 0.5f, 0.05f) << "half faded a second into the fade";
    StepSeconds(0.9f);
    EXPECT_TRUE(corpse);
    StepSeconds(0.2f);
    EXPECT_FALSE(corpse) << "gone nine seconds after it started";
}

// A flare of min 3 and max 6 calls 3, 4 or 5 shells, never 6, around where it lies.
TEST_F(FireSupportTest, AFlareCallsFromMinUpToMaxMinusOneShells) {
    GameObject* shell = TemplateNamed("Shell");
    GameObject* flare = BuildFlareTemplate(*scene, nullptr);
    auto* f = flare->GetComponent<Flare>();
    f->artilleryStrikeMinAmount = 3;
    f->artilleryStrikeMaxAmount = 6;
    f->artilleryStrike = shell;
    f->timer = 1;
    constexpr int kFlares = 24;
    constexpr float kApart = 20;  // world units between flares, so that each one's shells can be told
    for (int i = 0; i < kFlares; ++i) scene->Instantiate(flare, {kApart * float(i), 0, 0}, 0);
    StepSeconds(3 + 1 + 6 * 0.5f + 0.5f);
    std::vector<int> counts(kFlares, 0);
    for (GameObject* s : Clones("Shell")) {
        const int i = int(std::lround(s->transform()->position().x / kApart));
        ASSERT_GE(i, 0);
        ASSERT_LT(i, kFlares);
        ++counts[size_t(i)];
    }
    std::set<int> seen(counts.begin(), counts.end());
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_TRUE(Clones("Flare").empty()) << "every flare removes itself after its last shell";
}

// A flare that meets a stop line stops there at once and calls its shells beyond it (0.5 to 1.5 above).
TEST_F(FireSupportTest, AFlareCaughtByAStopLineStopsAndCallsItsShellsBeyondIt) {
    GameObject* line = Make("StopLine", {1.1f, 0, 0});
    line->tag = Tags::GrenadeStopCollider;
    line->AddComponent<BoxCollider2D>()->size = {0.2f, 10};
    GameObject* shell = TemplateNamed("Shell");
    GameObject* flare = BuildFlareTemplate(*scene, nullptr);
    auto* f = flare->GetComponent<Flare>();
    f->artilleryStrikeMinAmount = 3;
    f->artilleryStrikeMaxAmount = 4;
    f->artilleryStrike = shell;
    f->timer = 1;
    Step();
    // Fired upwards at 60 degrees, it would land beyond the line.
    Ref<GameObject> g(scene->Instantiate(flare, {0.5f, 0, 0}, 60));
    StepSeconds(0.5f);
    ASSERT_TRUE(g);
    const Vector3 stopped = g->transform()->position();
    StepSeconds(0.5f);
    EXPECT_EQ(g->transform()->position().x, stopped.x) << "it lies where the line caught it";
    EXPECT_EQ(g->transform()->position().y, stopped.y);
    StepSeconds(1.9f);  // and before a lying flare's first shell could fall, 3.5 s after it was fired
    ASSERT_EQ(Clones("Shell").size(), 3u);
    for (GameObject* s : Clones("Shell")) {
        EXPECT_GE(s->transform()->position().y - stopped.y, 0.5f - 1e-4f);
        EXPECT_LE(s->transform()->position().y - stopped.y, 1.5f + 1e-4f);
        EXPECT_LE(std::abs(s->transform()->position().x - stopped.x), 1.0f + 1e-4f);
    }
    EXPECT_FALSE(g) << "the first series to end removes the flare, and the other with it";
}

// The mine layer's spot lies ahead of him and within the walking band: a spot drawn beyond the band's top
// or bottom is drawn again on the band's side of the middle line.
TEST_F(FireSupportTest, AMineLayersSpotAboveOrBelowTheBandIsDrawnAgain) {
    struct Case {
        Side side;
        float y;
        float xLo, xHi;  // from his x
        float yLo, yHi;
        float redrawnBelow, redrawnAbove;  // a spot outside this range can only come from a redraw
    };
    const Case cases[] = {
        {Side::Enemy, 0.5f, -1.5f, -0.5f, -1.4f, 0.9f, -1.0f, 2.0f},
        {Side::Player, 0.5f, 0.5f, 1.5f, -1.4f, 0.9f, -1.0f, 2.0f},
        {Side::Player, -1.5f, 0.5f, 1.5f, -1.9f, 0.4f, -3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        GameObject* layer = BuildMinelayerTemplate(*scene, Lib(), c.side, "british", nullptr);
        GameObject* g = scene->Instantiate(layer, {3, c.y, 0}, 0);
        auto* ls = g->GetComponent<LandmineSoldier>();
        ASSERT_NE(ls, nullptr);
        bool redrawn = false;
        for (int i = 0; i < 400; ++i) {
            ls->AssignPath();
            const Vector2 p = ls->pathLocation;
            EXPECT_GE(p.x - 3, c.xLo - 1e-4f);
            EXPECT_LE(p.x - 3, c.xHi + 1e-4f);
            EXPECT_GE(p.y, c.yLo - 1e-4f) << "from " << c.y;
            EXPECT_LE(p.y, c.yHi + 1e-4f) << "from " << c.y;
            if (p.y < c.redrawnBelow || p.y > c.redrawnAbove || (c.y > 0 && p.y < -1.0f) ||
                (c.y < 0 && p.y > 0))
                redrawn = true;
        }
        EXPECT_TRUE(redrawn) << "from " << c.y << ": some spots come from the second draw";
        EXPECT_TRUE(ls->newPath);
        scene->Destroy(g);
        Step();
    }
}

// The mine layer walks to his spot, lays his mine there by his animation, and the mine blows up under
// the first enemy whose feet touch it, and not under the player's own men.
TEST_F(FireSupportTest, AMineLayerLaysHisMineAndItBlowsUnderAnEnemyOnly) {
    GameObject* layer = BuildMinelayerTemplate(*scene, Lib(), Side::Player, "british", nullptr);
    Ref<GameObject> g(scene->Instantiate(layer, {-3, 0, 0}, 0));
    StepSeconds(5);
    std::vector<GameObject*> mines = Clones("LandmineAgainstEnemy");
    ASSERT_EQ(mines.size(), 1u) << "laid once, where he stands";
    const Vector3 at = mines[0]->transform()->position();
    EXPECT_NEAR(Vector2::Distance(at.xy(), g->GetComponent<LandmineSoldier>()->pathLocation), 0.5f, 0.5f);
    // He would charge the enemy below and blow up with him; this is about the mine.
    scene->Destroy(g.get());
    GameObject* own = Standing(Side::Player, at);
    StepSeconds(0.5f);
    EXPECT_EQ(Clones("LandmineAgainstEnemy").size(), 1u) << "the player's own men walk over it";
    EXPECT_FLOAT_EQ(Lost(own), 0);
    scene->Destroy(own);
    GameObject* enemy = Standing(Side::Enemy, {at.x + 8, at.y, 0});
    enemy->transform()->SetPosition(at);
    Step(3);
    EXPECT_TRUE(Clones("LandmineAgainstEnemy").empty());
    EXPECT_EQ(Clones("MineExplosion").size(), 1u);
    EXPECT_FLOAT_EQ(Lost(enemy), float(FireSupport().Of(ExplosionSize::Mine).damage));
}

// A mine layer who sees an enemy within five units ahead runs at him and, once within a unit, sets off a
// blast every frame while the enemy stays that close; the blasts hurt both of them.
TEST_F(FireSupportTest, AMineLayerChargesAnEnemyAheadAndBlowsUpEveryFrameOnceClose) {
    GameObject* layer = BuildMinelayerTemplate(*scene, Lib(), Side::Player, "british", nullptr);
    GameObject* g = scene->Instantiate(layer, {0, 0, 0}, 0);
    g->GetComponent<Health>()->health = 1e6f;
    GameObject* enemy = Standing(Side::Enemy, {4.5f, 0, 0});
    Step();
    const float x0 = g->transform()->position().x;
    StepSeconds(1);
    EXPECT_NEAR(g->transform()->position().x - x0, 1.0f, 0.05f) << "one unit a second towards him";
    EXPECT_TRUE(Clones("ChargeExplosion").empty()) << "no blast while he is farther than a unit";
    while (Clones("ChargeExplosion").empty() && Time::time() < 6) Step();
    ASSERT_FALSE(Clones("ChargeExplosion").empty());
    EXPECT_LE(enemy->transform()->position().x - g->transform()->position().x, 1.0f);
    const size_t first = Clones("ChargeExplosion").size();
    Step(5);
    EXPECT_EQ(Clones("ChargeExplosion").size(), first + 5) << "one more every frame while he is close";
    EXPECT_GT(Lost(enemy), 0);
    EXPECT_LT(g->GetComponent<Health>()->health, 1e6f) << "his own blasts hurt him too";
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
