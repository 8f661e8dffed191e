// A hit shows on the soldier who takes it: his figure flashes and specks fly, a killing hit leaves a puff
// where he falls, and between hits nothing of it runs.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "platform/Render.h"
#include "units/HitFlash.h"

namespace {

// A soldier is hit, stepped and compared with how he looked before, through his sprite colour, the
// HitFlash component and the HitSpecks child. The first test follows a hit he survives until the
// effect has switched itself off; the second follows a killing hit, where a separate puff object
// has to carry the effect because the soldier is gone.
class HitFlashTest : public SoldierFixture {
protected:
    // Alpha is left out. The comparison is exact, so the flash must put back the very colour it
    // started from, not a close one.
    static bool IsBase(Color c, Color base) { return c.r == base.r && c.g == base.g && c.b == base.b; }
    ParticleSystem* Specks(GameObject* g) {
        return g->transform()->Find("HitSpecks")->GetComponent<ParticleSystem>();
    }
};

TEST_F(HitFlashTest, EveryKindOfHitFlashesTheFigureAndThrowsSpecksThenAllOfItStops) {
    struct Case {
        const char* how;
        bool direct;  // as a melee blow or a fire tick: straight off the hit points, with no call
        Side side;
    };
    const Case cases[] = {{"rifle hit on a player soldier", false, Side::Player},
                          {"rifle hit on an enemy soldier", false, Side::Enemy},
                          {"blow straight off the hit points", true, Side::Player}};
    for (const Case& c : cases) {
        Open(2);
        GameObject* s = Soldier(c.side, kRifleman, {0, 0, 0});
        auto* health = s->GetComponent<Health>();
        auto* sr = s->GetComponent<SpriteRenderer>();
        auto* flash = s->GetComponent<HitFlash>();
        ASSERT_NE(flash, nullptr) << c.how;
        const Color base = sr->color;
        Step(30);
        EXPECT_FALSE(flash->enabled()) << c.how << ": nothing runs before the first hit";
        EXPECT_FALSE(Specks(s)->enabled()) << c.how;

        // The direct case calls nothing on Health, so the flash has to notice the drop in hit
        // points by itself.
        if (c.direct)
            health->health -= 30;
        else
            health->TakeDamage(30);
        Step();
        EXPECT_FALSE(IsBase(sr->color, base)) << c.how << ": the figure flashes in the frame after the hit";
        EXPECT_GT(Specks(s)->particleCount(), 0) << c.how;
        // Multiplying by the side's direction puts both sides under one check: a negative product
        // means backwards for either.
        const float away = Specks(s)->direction.x * Direction(c.side);
        EXPECT_LT(away, 0) << c.how << ": the specks fly back, away from the other side's guns";
        StepSeconds(0.5f);
        EXPECT_TRUE(IsBase(sr->color, base)) << c.how << ": the figure is itself again";
        EXPECT_FALSE(flash->enabled()) << c.how;
        EXPECT_FALSE(Specks(s)->enabled()) << c.how;
        EXPECT_EQ(Specks(s)->particleCount(), 0) << c.how;
    }
}

TEST_F(HitFlashTest, AKillingHitLeavesAPuffWhereTheBodyDropsThatClearsItself) {
    Open(2);
    GameObject* s = Soldier(Side::Enemy, kRifleman, {3, -0.5f, 0});
    // The name is copied now because the soldier no longer exists when it is needed after the
    // Step.
    const std::string name = s->name;
    s->GetComponent<Health>()->TakeDamage(1000);
    Step();
    EXPECT_EQ(CountNamed(name), 0) << "the soldier is replaced by his corpse at once";
    ASSERT_EQ(CountNamed("HitPuff(Clone)"), 1);
    GameObject* puff = scene->Find("HitPuff(Clone)");
    EXPECT_NEAR(puff->transform()->position().x, 3, 1e-4);
    EXPECT_GT(puff->GetComponent<ParticleSystem>()->particleCount(), 0);
    StepSeconds(1);
    EXPECT_EQ(CountNamed("HitPuff(Clone)"), 0);
}

}  // namespace
