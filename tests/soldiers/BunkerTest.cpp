// Bunkers and sentries: wear sprites by health, the one wreck, the health bar, what an enemy bunker will
// not shoot at, and the sentry that halts near its target.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "units/BunkerDamage.h"
#include "units/BunkerShooting.h"
#include "units/SentryShooting.h"

namespace {

// Places bunkers, a sentry and plain targets in the fixture's scene and checks how they wear, fall
// and fire. The wear tests write Health directly and call CheckHealth themselves, so they need no
// shooter. The firing tests let time run and read the result from the target's health, the
// isShooting flag and the animator.
class BunkerTest : public SoldierFixture {
protected:
    GameObject* Bunker(Side side, float x) {
        return scene->Instantiate(Lib().Bunker(side, side == Side::Enemy ? "german" : "british"), {x, 0, 0},
                                  0);
    }
    // The object's name is the same for both sides; the tag and layer passed in decide who fires
    // at it. The default million of health lets hits show as a drop without killing the target.
    Health* Target(const std::string& tag, int layer, Vector3 at, float health = 1e6f) {
        GameObject* g = Make("EnemyGermanRifleman", at);
        g->tag = tag;
        g->layer = layer;
        g->AddComponent<Rigidbody2D>();
        // The box reaches 3 units above and below its centre, so the height of the line of fire
        // hardly matters.
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 6};
        Health* h = g->AddComponent<Health>();
        h->health = health;
        return h;
    }
};

TEST_F(BunkerTest, TheWearSpriteIsTheLastThresholdReachedAndTheBarShowsTheShareLeft) {
    struct Case {
        float health;
        int sprite;  // -1: still the intact picture
    };
    // The thresholds run from 17000 down to 2000 in steps of 3000 and are inclusive: 17001 still
    // shows the intact picture and 17000 the first worn one. Health only falls through the list,
    // so nothing here covers a bunker that regains it.
    const Case cases[] = {{20000, -1}, {17001, -1}, {17000, 0}, {14001, 0}, {14000, 1}, {11000, 2},
                          {8000, 3},   {5000, 4},   {2001, 4},  {2000, 5},  {1, 5}};
    GameObject* g = Bunker(Side::Enemy, 0);
    Step();
    auto* wear = g->GetComponent<BunkerDamage>();
    auto* sr = g->GetComponent<SpriteRenderer>();
    const Sprite intact = sr->sprite;
    ASSERT_EQ(wear->bunkerDamageSprites.size(), 6u);
    for (const Case& c : cases) {
        g->GetComponent<Health>()->health = c.health;
        wear->CheckHealth();
        EXPECT_EQ(sr->sprite, c.sprite < 0 ? intact : wear->bunkerDamageSprites[size_t(c.sprite)])
            << "health " << c.health;
        // The bar's width is the share of 20000 left: 5000 gives 0.25.
        EXPECT_NEAR(wear->healthBarImg->transform()->localScale().x, c.health / 20000, 1e-6f);
    }
}

TEST_F(BunkerTest, AFallenBunkerLeavesOneWreckHoweverOftenItIsChecked) {
    GameObject* g = Bunker(Side::Enemy, 0);
    Step();
    g->GetComponent<Health>()->health = -500;
    auto* wear = g->GetComponent<BunkerDamage>();
    // Destroying an object takes effect later, so the bunker still answers the second and third
    // call, and neither may leave another wreck.
    for (int i = 0; i < 3; ++i) wear->CheckHealth();
    StepSeconds(0.5f);  // Health and the schedule check again before the removal takes effect
    EXPECT_EQ(CountNamed("EnemyGermanBunkerWreck(Clone)"), 1);
    EXPECT_EQ(CountNamed("EnemyGermanBunker(Clone)"), 0);
}

TEST_F(BunkerTest, AnEnemyBunkerDoesNotFireAtAPlayerBunkerAndKeepsItsState) {
    GameObject* g = Bunker(Side::Enemy, 6);
    Health* soldier = Target(Tags::Player, Layers::Player, {3, 0, 0});
    StepSeconds(1);
    auto* gun = g->GetComponent<BunkerShooting>();
    // The state must be on before the soldier goes, or the later check that it is kept would prove
    // nothing.
    ASSERT_TRUE(gun->isShooting);
    ASSERT_LT(soldier->health, 1e6f) << "a player soldier is fired at";

    // With the soldier gone, the player bunker at x 1 is what remains in front of the gun at x 6.
    scene->Destroy(soldier->gameObject());
    Health* own = Bunker(Side::Player, 1)->GetComponent<Health>();
    const float before = own->health;
    StepSeconds(2);
    EXPECT_TRUE(gun->isShooting) << "a non-target in the line leaves the bunker as it was";
    EXPECT_FLOAT_EQ(own->health, before) << "and takes no fire";
}

TEST_F(BunkerTest, ASentryFiresWhileClosingInAndHaltsAtMaxDistanceToEnemy) {
    GameObject* s = scene->Instantiate(Lib().Sentry("french"), {0, 0, 0}, 0);
    auto* gun = s->GetComponent<SentryShooting>();
    gun->maxDistanceToEnemy = 3;
    Health* target = Target(Tags::Enemy, Layers::Enemy, {6, 0, 0});
    Step(3);
    auto* anim = s->GetComponent<Animator>();
    // isShooting stands for firing from a halt; on the move only the animator's combined flag is
    // set.
    EXPECT_FALSE(gun->isShooting);
    EXPECT_TRUE(anim->GetBool(AnimParams::isShootingAndWalking)) << "fires on the move";
    EXPECT_LT(target->health, 1e6f);
    float last = s->transform()->position().x;
    EXPECT_GT(last, 0);
    StepSeconds(12);
    const float x = s->transform()->position().x;
    EXPECT_TRUE(gun->isShooting);
    EXPECT_TRUE(anim->GetBool(AnimParams::isShooting));
    EXPECT_FALSE(anim->GetBool(AnimParams::isWalking));
    // The target stands at 6 and the limit is 3, so the sentry has to stop just past x 3, with
    // less than 0.05 of overshoot.
    EXPECT_LE(6 - x, 3.0f) << "halted within its distance";
    EXPECT_GT(6 - x, 2.95f) << "and no nearer than one step inside it";
    StepSeconds(1);
    // Exact equality is meant: even a tiny drift after the halt fails.
    EXPECT_EQ(s->transform()->position().x, x) << "and stays";
}

}  // namespace
