// Infantry: the four states, sight and damage rays, fire cadence, the approach zone and trench arrival.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "battle/Trench.h"
#include "platform/Render.h"
#include "units/EnemyMovement.h"
#include "units/EnemyShooting.h"
#include "units/Movement.h"
#include "units/Shooting.h"

namespace {

// Soldiers from the fixture face a Dummy on the other side's layer, and each test reads their
// state from the gun's isShooting, the Animator flags, their position and the health the Dummy
// lost. Sight decides between walking and shooting, while trenches, the approach zone and the
// retreat flag override it. Tests therefore first let the soldier settle in one state, then change
// a single thing and step again.
class InfantryTest : public SoldierFixture {
protected:
    // Something to shoot at that stands still and keeps count of what it took.
    Health* Dummy(const std::string& tag, int layer, float x, float health = 100000) {
        GameObject* g = Make("Dummy" + tag, {x, 0, 0});
        g->tag = tag;
        g->layer = layer;
        g->AddComponent<Rigidbody2D>();
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {0.5f, 2};
        box->offset = {0, 0.9f};
        Health* h = g->AddComponent<Health>();
        h->health = health;
        return h;
    }
    // True only if the named flag is on and the other two are off, so two states set at once fail
    // as well.
    static bool Only(Animator* a, const std::string& state) {
        for (const std::string* p : {&AnimParams::isIdle, &AnimParams::isRunning, &AnimParams::isShooting})
            if (a->GetBool(*p) != (*p == state)) return false;
        return true;
    }
};

TEST_F(InfantryTest, ShotsLandStrictlyAfterNextFire) {
    constexpr float kDt = 0.25f;  // exact in binary, so a frame falls exactly on nextFire
    GameObject* s = Soldier(Side::Player, kRifleman, {0, 0, 0});
    auto* gun = s->GetComponent<Shooting>();
    gun->fireRate = 1;
    gun->damage = 1;
    Health* target = Dummy(Tags::Enemy, Layers::Enemy, 3);
    std::vector<float> shots;
    float last = target->health;
    for (int f = 0; f < 20; ++f) {
        // After a shot at t the next is due at t + 1. The frame at t + 1 is not later than that
        // and stays silent, so the shot falls in the frame at t + 1.25.
        Step(1, kDt);
        if (target->health < last) shots.push_back(Time::time());
        last = target->health;
    }
    // Three shots give at least two gaps to measure; with fewer, the loop below would prove little
    // or nothing.
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_FLOAT_EQ(shots[i] - shots[i - 1], 1 + kDt) << "a frame exactly at nextFire does not fire";
}

TEST_F(InfantryTest, PlayerStopsForATargetAndWalksOnTheFrameAfterItIsGone) {
    GameObject* s = Soldier(Side::Player, kRifleman, {0, 0, 0});
    Health* target = Dummy(Tags::Enemy, Layers::Enemy, 3);
    auto* anim = s->GetComponent<Animator>();
    // A few frames let the soldier see the target and stop before his position is taken as the
    // reference.
    Step(5);
    float x = s->transform()->position().x;
    Step(10);
    EXPECT_FLOAT_EQ(s->transform()->position().x, x) << "stands still while shooting";
    EXPECT_TRUE(s->GetComponent<Shooting>()->isShooting);
    EXPECT_TRUE(Only(anim, AnimParams::isShooting));

    scene->Destroy(target->gameObject());
    Step(1);  // the target is removed at the end of this frame
    Step(1);  // the sight ray finds nothing
    EXPECT_FALSE(s->GetComponent<Shooting>()->isShooting);
    Step(1);
    EXPECT_GT(s->transform()->position().x, x);
    EXPECT_TRUE(Only(anim, AnimParams::isRunning));
}

TEST_F(InfantryTest, PlayerIgnoresWhatIsNotAnEnemyOnTheEnemyLayer) {
    GameObject* s = Soldier(Side::Player, kRifleman, {0, 0, 0});
    // The layer lets the sight ray meet this object, so it must be the tag that rules it out as a
    // target.
    Health* wall = Dummy("Untagged", Layers::Enemy, 3);
    Step(30);
    EXPECT_FALSE(s->GetComponent<Shooting>()->isShooting);
    EXPECT_GT(s->transform()->position().x, 0.2f);
    EXPECT_FLOAT_EQ(wall->health, 100000);
}

TEST_F(InfantryTest, EnemyFacingANonTargetKeepsItsStateAndDoesNotFire) {
    GameObject* e = Soldier(Side::Enemy, kRifleman, {4, 0, 0});
    Health* player = Dummy(Tags::Player, Layers::Player, 1);
    StepSeconds(2);
    // The soldier must already be shooting, since the test is about a state that is kept when the
    // ray meets something that is no target.
    ASSERT_TRUE(e->GetComponent<EnemyShooting>()->isShooting);
    // The soldier it shot at is gone; a bunker of the player stands in the same line.
    scene->Destroy(player->gameObject());
    // Placed before the next frame runs and on the same layer, so the bunker is in the line of
    // sight as soon as the player's soldier has gone.
    Health* bunker = Dummy(Tags::PlayerBunker, Layers::Player, 1.2f);
    float x = e->transform()->position().x;
    StepSeconds(3);
    EXPECT_TRUE(e->GetComponent<EnemyShooting>()->isShooting);
    EXPECT_FLOAT_EQ(e->transform()->position().x, x);
    EXPECT_FLOAT_EQ(bunker->health, 100000);
}

TEST_F(InfantryTest, EnemyHoldsFireInTheApproachZoneUntilItIsInItsTrench) {
    Area(Tags::CloseToTrenchEnemy, 4, 3, "Approach");  // x from 2.5 to 5.5
    Area(Tags::TrenchEnemy, 1.75f, 1.5f, "Trench");    // x from 1 to 2.5
    Health* player = Dummy(Tags::Player, Layers::Player, -3);
    // He starts 9.5 from the player, beyond the sight distance of 7.4, and to the right of the
    // zone, so he walks in without having fired.
    GameObject* e = Soldier(Side::Enemy, kRifleman, {6.5f, 0, 0});
    auto* gun = e->GetComponent<EnemyShooting>();
    // The player comes into sight just after the soldier has entered the zone, and stays in sight.
    gun->minShootDist = gun->maxShootDist = 7.4f;
    auto* legs = e->GetComponent<EnemyMovement>();
    // Equal limits take the chance out of the speed. From 6.5 to the trench edge at 2.5 is about
    // four seconds, well inside the loop's limit.
    legs->minMoveSpeed = legs->maxMoveSpeed = 1;
    bool enteredZone = false;
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        // Leaving before the checks exempts the frame in which he reaches the trench, from which
        // point he may fire.
        if (legs->insideTrench) break;
        enteredZone = enteredZone || gun->closeToTrenchEnemy;
        EXPECT_FLOAT_EQ(player->health, 100000)
            << "fired from the approach zone at x " << e->transform()->position().x;
        EXPECT_FALSE(gun->isShooting);
    }
    // Without this the test could pass with a soldier who never touched the zone and had no reason
    // to hold his fire.
    EXPECT_TRUE(enteredZone);
    ASSERT_TRUE(legs->insideTrench);
    EXPECT_FALSE(gun->closeToTrenchEnemy);
    StepSeconds(0.5f);
    EXPECT_LT(player->health, 100000) << "fires once inside its trench";
}

TEST_F(InfantryTest, ARetreatingSoldierRunsLeftAndNeverFires) {
    GameObject* s = Soldier(Side::Player, kRifleman, {0, 0, 0});
    Health* target = Dummy(Tags::Enemy, Layers::Enemy, 3);
    StepSeconds(1);
    ASSERT_TRUE(s->GetComponent<Shooting>()->isShooting);
    // Taken after he has really fired. The target stays where it is, so unchanged health later
    // means that the retreat stopped the gun.
    const float hit = target->health;
    auto* legs = s->GetComponent<Movement>();
    legs->soldierRetreatFromTrench = true;
    float x = s->transform()->position().x;
    StepSeconds(4);
    EXPECT_FLOAT_EQ(target->health, hit);
    EXPECT_LT(s->transform()->position().x, x - 2);
    EXPECT_TRUE(s->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_TRUE(Only(s->GetComponent<Animator>(), AnimParams::isRunning));
}

TEST_F(InfantryTest, EnteringATrenchAfterAnAttackLeavesTheAttackingTrenchsList) {
    GameObject* from = Make("PlayerTrench1");
    auto* fromTrench = from->AddComponent<Trench>();
    GameObject* area = Area(Tags::TrenchPlayer, 2, 1.5f, "PlayerTrench2");
    GameObject* s = Soldier(Side::Player, kRifleman, {0, 0, 0});
    auto* legs = s->GetComponent<Movement>();
    // Sets up a soldier already on the attack: flagged, pointing to the trench he left and listed
    // there. Entering the new area, which spans 1.25 to 2.75, has to undo the listing and replace
    // the pointer.
    legs->soldierInBattlefield = true;
    legs->Trench = from;
    fromTrench->soldiersInBattlefield.push_back(s);
    StepSeconds(3);
    EXPECT_TRUE(fromTrench->soldiersInBattlefield.empty());
    EXPECT_EQ(legs->Trench.get(), area);
    EXPECT_TRUE(legs->insideTrench);
    float x = s->transform()->position().x;
    Step(10);
    EXPECT_FLOAT_EQ(s->transform()->position().x, x) << "waits in the trench";
    EXPECT_TRUE(Only(s->GetComponent<Animator>(), AnimParams::isIdle));
}

TEST_F(InfantryTest, MuzzleFlashFollowsTheShootingAnimationNotTheFireCadence) {
    GameObject* s = Soldier(Side::Player, kRifleman, {0, 0, 0});
    auto* gun = s->GetComponent<Shooting>();
    ASSERT_TRUE(gun->bulletPS);
    // Called directly, before any frame has run, so no animation can have triggered the flash.
    gun->Shoot();  // a shot without the animation shows nothing
    EXPECT_FALSE(gun->bulletPS->isPlaying());

    Dummy(Tags::Enemy, Layers::Enemy, 3);
    bool flashed = false;
    for (int i = 0; i < 30 && !flashed; ++i) {
        Step();
        flashed = gun->bulletPS->particleCount() > 0;
    }
    EXPECT_TRUE(flashed);
    const AnimationClip* clip = s->GetComponent<Animator>()->currentClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "shoot");
    // The flash hangs on one event of the shoot clip, which calls BulletPS by name; renaming
    // either side would break the link.
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].function, "BulletPS");
}

}  // namespace
