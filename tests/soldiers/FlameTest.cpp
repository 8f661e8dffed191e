// Flamethrowers and burning: the fire area that comes and goes with the sight ray, the burning soldier and
// its charred corpse, the fire blast and the colour a burning soldier chars to.
#include <gtest/gtest.h>

#include <cmath>

#include "SoldierFixture.h"
#include "units/DeathFireFade.h"
#include "units/FlamethrowerShooting.h"
#include "units/FlamethrowerShootingEnemy.h"
#include "units/OnFire.h"

namespace {

class FlameTest : public SoldierFixture {
protected:
    // A unit that only burns: Health on a body, tagged for a side but on no layer a sight ray looks at.
    Health* Bystander(const std::string& tag, Vector3 at) {
        GameObject* g = Make("Bystander", at);
        g->tag = tag;
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 3};
        Health* h = g->AddComponent<Health>();
        h->health = 10000;
        return h;
    }
    GameObject* FireAreaOf(GameObject* flamethrower) {
        return flamethrower->transform()->Find("Nozzle/FireArea")->gameObject();
    }
};

TEST_F(FlameTest, TheFireAreaGoesOutAtOnceWhenTheRayIsEmptyAndThoseInItStopBurning) {
    struct Case {
        Side side;
        float facing;
    };
    for (const Case c : {Case{Side::Player, 1}, Case{Side::Enemy, -1}}) {
        Open(SceneFixture::kTestSceneIndex);
        const Side other = c.side == Side::Player ? Side::Enemy : Side::Player;
        GameObject* f = scene->Instantiate(
            Lib().Flamethrower(c.side, c.side == Side::Player ? "british" : "german"), {0, 0, 0}, 0);
        GameObject* target = Soldier(other, kRifleman, {1.8f * c.facing, 0, 0});
        target->GetComponent<Health>()->health = 10000;
        Health* near = Bystander(other == Side::Enemy ? Tags::Enemy : Tags::Player, {1.2f * c.facing, 0, 0});
        Step(3);
        GameObject* area = FireAreaOf(f);
        ASSERT_TRUE(area->activeSelf()) << "a target in reach lights the flame";
        const float x0 = f->transform()->position().x;
        StepSeconds(2.1f);
        EXPECT_EQ(f->transform()->position().x, x0) << "a flaming unit stands";
        EXPECT_FLOAT_EQ(near->health, 9800) << "two ticks of fire";
        EXPECT_TRUE(near->deathByFlamethrower);

        target->GetComponent<Health>()->health = 0;  // dies; the ray then finds nothing
        Step(2);
        EXPECT_FALSE(area->activeSelf()) << "the fire area hides as soon as the ray is empty";
        EXPECT_FALSE(near->deathByFlamethrower);
        const float left = near->health;
        StepSeconds(3);
        EXPECT_FLOAT_EQ(near->health, left) << "no more ticks once the fire area is gone";
    }
}

TEST_F(FlameTest, AnEnemyDyingInFireRunsBurningThenLeavesACharredCorpseAfterThreeSeconds) {
    Area(Tags::PlayerFire, 0, 6);
    Soldier(Side::Enemy, kRifleman, {0, 0, 0});  // 100 hit points: the first tick kills
    // The first tick of fire comes a second after the soldier stepped into the flames.
    for (int i = 0; i < 120 && CountNamed("EnemyGermanBurningSoldier(Clone)") == 0; ++i) Step();
    ASSERT_EQ(CountNamed("EnemyGermanBurningSoldier(Clone)"), 1);
    EXPECT_EQ(CountNamed("EnemyGermanRifleman(Clone)"), 0);
    GameObject* burning = nullptr;
    for (auto& o : scene->objects())
        if (o->IsAlive() && o->name == "EnemyGermanBurningSoldier(Clone)") burning = o.get();
    ASSERT_NE(burning, nullptr);
    // Zigzag: to the right for 0.75 s, then to the left.
    Step();
    const float x0 = burning->transform()->position().x;
    StepSeconds(0.6f);
    const float x1 = burning->transform()->position().x;
    StepSeconds(0.75f);
    const float x2 = burning->transform()->position().x;
    EXPECT_GT(x1, x0);
    EXPECT_LT(x2, x1);
    EXPECT_TRUE(burning->GetComponent<SpriteRenderer>()->flipX) << "mirrored while running left";
    StepSeconds(1.5f);  // 2.87 s after the death
    EXPECT_EQ(CountNamed("EnemyGermanBurningSoldier(Clone)"), 1);
    EXPECT_EQ(CountNamed("EnemyGermanCharredCorpse(Clone)"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(CountNamed("EnemyGermanBurningSoldier(Clone)"), 0);
    EXPECT_EQ(CountNamed("EnemyGermanCharredCorpse(Clone)"), 1);
}

TEST_F(FlameTest, TheCharredCorpseLiesThenFadesToSootAndIsGone) {
    GameObject* g = Make("Corpse");
    auto* sr = g->AddComponent<SpriteRenderer>();
    auto* fade = g->AddComponent<DeathFireFade>();
    fade->timeBeforeFade = 1;
    StepSeconds(0.9f);
    EXPECT_EQ(sr->color, Color::white());
    StepSeconds(1.1f);  // one second into the fade of two
    EXPECT_NEAR(sr->color.r, 0.05f, 1e-6f);
    EXPECT_NEAR(sr->color.a, 0.5f, 0.05f);
    StepSeconds(1.1f);
    EXPECT_EQ(CountNamed("Corpse"), 0) << "gone two seconds after the fade began";
}

TEST_F(FlameTest, AFireBlastKillsATwelveHundredPointSoldierOfEitherSideAndSetsItBurning) {
    for (Side side : {Side::Player, Side::Enemy}) {
        Open(SceneFixture::kTestSceneIndex);
        GameObject* s = Soldier(side, kRifleman, {0, 0, 0});
        Health* h = s->GetComponent<Health>();
        h->health = 1200;
        h->currentShield = 5000;  // the blast goes past the shield
        Step();
        scene->Instantiate(Lib().FireBlast(), {0.3f, 0, 0}, 0);
        const std::string name = s->name;
        Step(2);
        const std::string burning =
            side == Side::Player ? "BritishBurningSoldier(Clone)" : "EnemyGermanBurningSoldier(Clone)";
        EXPECT_EQ(CountNamed(burning), 1) << burning;
        EXPECT_EQ(CountNamed(name), 0) << "the soldier is gone";
    }
}

TEST_F(FlameTest, ABurningSoldiersColourClosesTheSameShareOfTheGapEveryFrame) {
    struct Case {
        float lerpTime;
        float afterOne, afterThree;  // red channel from 1 towards 0
    };
    const Case cases[] = {
        {0.1f, 0.9f, 0.729f},
        {0.5f, 0.5f, 0.125f},
        {2.0f, 0.0f, 0.0f},   // clamped to the whole gap
        {-1.0f, 1.0f, 1.0f},  // clamped to none
    };
    for (const Case& c : cases) {
        Open(SceneFixture::kTestSceneIndex);
        GameObject* g = Make("Burning");
        auto* sr = g->AddComponent<SpriteRenderer>();
        auto* fire = g->AddComponent<OnFire>();
        fire->lerpTime = c.lerpTime;
        fire->myColor = {0, 0, 0, 1};
        fire->minMoveSpeed = fire->maxMoveSpeed = 0;
        Step();
        EXPECT_NEAR(sr->color.r, c.afterOne, 1e-5f) << "lerpTime " << c.lerpTime;
        Step(2);
        EXPECT_NEAR(sr->color.r, c.afterThree, 1e-5f) << "lerpTime " << c.lerpTime;
        EXPECT_FLOAT_EQ(sr->color.a, 1) << "alpha already there";
    }
}

}  // namespace
