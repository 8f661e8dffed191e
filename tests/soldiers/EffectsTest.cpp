// Small effects: corpse and marker fades, timed hiding and removal, craters, draw order, pulse, ghost,
// pictures.
#include <gtest/gtest.h>

#include <set>

#include "SoldierFixture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "units/DeactivateAfterTime.h"
#include "units/DeathFade.h"
#include "units/DeleteItemAfterSecond.h"
#include "units/GhostHalloweenMovement.h"
#include "units/ImageSpriteAnimation.h"
#include "units/PositionRendererSorter.h"
#include "units/ScaleEffect.h"
#include "units/TargetSpriteFade.h"
#include "units/TrashCollector.h"
#include "units/TrashCollector02.h"

namespace {

// Puts one small effect component at a time on a bare object, runs the headless clock and checks
// what is left: colour, visibility, scale, draw order or whether the object still exists. Times
// are sampled a little before and after each limit, since changes can only land on whole frames.
// Objects expected to vanish are held through Ref, which can still be asked after the removal.
class EffectsTest : public SoldierFixture {
protected:
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    static bool Alive(const Ref<GameObject>& g) { return bool(g); }
};

TEST_F(EffectsTest, ACorpseStaysThenFadesAndIsGoneTwoSecondsAfterTheFadeBegan) {
    GameObject* g = Make("Corpse");
    auto* sr = g->AddComponent<SpriteRenderer>();
    auto* fade = g->AddComponent<DeathFade>();
    fade->timeBeforeFade = 5;
    Ref<GameObject> corpse(g);
    StepSeconds(4.9f);
    EXPECT_FLOAT_EQ(sr->color.a, 1);
    // After 5 seconds of waiting the alpha falls from 1 to 0 over 2 seconds: 0.5 at 6.0 s, about
    // 0.08 at 6.85 s, and the object is gone by 7.05 s.
    StepSeconds(1.1f);  // one second into the fade
    EXPECT_NEAR(sr->color.a, 0.5f, 0.03f);
    StepSeconds(0.85f);
    ASSERT_TRUE(Alive(corpse));
    EXPECT_LT(sr->color.a, 0.1f);
    StepSeconds(0.2f);
    EXPECT_FALSE(Alive(corpse));
}

TEST_F(EffectsTest, TimedRemovalsAndHiding) {
    struct Case {
        const char* what;
        float removedAfter;
    };
    GameObject* marker = Make("Marker");
    marker->AddComponent<SpriteRenderer>();
    marker->AddComponent<TargetSpriteFade>();
    GameObject* item = Make("Item");
    item->AddComponent<DeleteItemAfterSecond>()->DeleteAfterSeconds = 1.5f;
    GameObject* trash = Make("Trash");
    trash->AddComponent<TrashCollector02>()->timeBeforeDestroy = 2.5f;
    // The marker's 3.5 seconds come from the component itself, as nothing is set on it; the other
    // two times are those set above.
    const std::pair<Ref<GameObject>, float> cases[] = {{marker, 3.5f}, {item, 1.5f}, {trash, 2.5f}};
    // The samples fall at 0.25, 0.75 and so on up to 3.75, a quarter second away from each removal
    // time, so frame rounding cannot decide a case.
    for (float t = 0.25f; t <= 4; t += 0.5f) {
        // Stepping by the difference to the real clock keeps rounding from adding up over the
        // loop.
        StepSeconds(t - Time::time());
        for (auto& [obj, at] : cases)
            EXPECT_EQ(Alive(obj), Time::time() < at) << "at " << Time::time() << " s";
    }
}

TEST_F(EffectsTest, DeactivateAfterTimeRestartsItsCountEachTimeTheObjectIsShown) {
    GameObject* g = Make("Effect");
    // Hidden before the component is added, so the count starts with the SetActive below.
    g->SetActive(false);
    g->AddComponent<DeactivateAfterTime>()->time = 2;
    g->SetActive(true);
    StepSeconds(1.9f);
    EXPECT_TRUE(g->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(g->activeSelf());
    // The hidden second must not count: shown again, the object has to last its full 2 seconds,
    // visible at 1.9 and gone at 2.1.
    StepSeconds(1);
    g->SetActive(true);
    StepSeconds(1.9f);
    EXPECT_TRUE(g->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(EffectsTest, TrashCollectorLeavesOneSizedCraterAndRemovesItself) {
    std::vector<GameObject*> craters;
    for (int i = 0; i < 3; ++i) craters.push_back(TemplateNamed("Crater" + std::to_string(i)));
    GameObject* g = Make("Explosion", {4, -1, 0});
    auto* tc = g->AddComponent<TrashCollector>();
    for (GameObject* c : craters) tc->bombcraters.push_back(c);
    tc->randomRangeMinSize = 0.8f;
    tc->randomRangeMaxSize = 1.4f;
    tc->destroyTime = 1;
    Ref<GameObject> self(g);
    Step();
    int clones = 0;
    for (GameObject* c : craters) {
        // The scale is read from the templates, not from the clone. One that was never resized
        // passes too, because the initial scale of 1 lies between 0.8 and 1.4.
        Vector3 s = c->transform()->localScale();
        EXPECT_GE(s.x, 0.8f);
        EXPECT_LE(s.x, 1.4f);
        EXPECT_GE(s.y, 0.8f);
        EXPECT_LE(s.y, 1.4f);
        EXPECT_FLOAT_EQ(s.z, 1);
        if (GameObject* made = scene->Find(c->name + "(Clone)")) {
            ++clones;
            EXPECT_FLOAT_EQ(made->transform()->position().x, 4);
        }
    }
    // One of the three is picked at random, so the test counts clones instead of naming the crater
    // it expects.
    EXPECT_EQ(clones, 1);
    StepSeconds(1.1f);
    EXPECT_FALSE(Alive(self));
}

TEST_F(EffectsTest, LowerObjectsDrawInFrontAndTheOrderFollowsMovementEveryTimerMax) {
    struct Case {
        float y;
        int order;
    };
    // The order is 1000 - y with the fraction cut off, not rounded: y 0.3 gives 999.7 and so 999,
    // and y -0.5 gives 1000.5 and so 1000.
    for (const Case c : {Case{-1.2f, 1001}, Case{0.3f, 999}, Case{0, 1000}, Case{-0.5f, 1000}}) {
        GameObject* g = Make("Soldier", {0, c.y, 0});
        auto* sr = g->AddComponent<SpriteRenderer>();
        g->AddComponent<PositionRendererSorter>();
        Step();
        EXPECT_EQ(sr->sortingOrder, c.order) << c.y;
    }
    GameObject* g = Make("Walker", {0, 0, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    g->AddComponent<PositionRendererSorter>();
    Step();
    g->transform()->SetPosition({0, -3, 0});
    Step();
    EXPECT_EQ(sr->sortingOrder, 1000) << "not refreshed before timerMax has passed";
    // Long enough to pass timerMax, after which y -3 gives 1003.
    StepSeconds(0.12f);
    EXPECT_EQ(sr->sortingOrder, 1003);

    GameObject* once = Make("Corpse", {0, -2, 0});
    once->AddComponent<SpriteRenderer>();
    once->AddComponent<PositionRendererSorter>()->runOnlyOnce = true;
    Step(2);
    // With runOnlyOnce the sorter sets the order once and then removes only itself; the sprite
    // keeps 1002.
    EXPECT_EQ(once->GetComponent<PositionRendererSorter>(), nullptr);
    EXPECT_EQ(once->GetComponent<SpriteRenderer>()->sortingOrder, 1002);
}

TEST_F(EffectsTest, ScaleEffectSwingsBetweenOneAndAHalfAndOnePointSevenFive) {
    GameObject* g = Make("Pulse");
    g->AddComponent<ScaleEffect>();
    // Both start outside the expected range, so the first frame replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 240; ++i) {
        Step();
        float s = g->transform()->localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        EXPECT_FLOAT_EQ(g->transform()->localScale().y, s);
    }
    EXPECT_NEAR(lo, 1.5f, 0.01f);
    EXPECT_NEAR(hi, 1.75f, 0.01f);
    // The bottom falls on even seconds and the top on odd ones. The step always ends on an odd
    // second ahead: at 4.0 s it is 2 * 2 + 1 - 4 = 1, ending at 5.
    StepSeconds(2 * std::ceil(Time::time() / 2) + 1 - Time::time());  // an odd whole second: the top
    EXPECT_NEAR(g->transform()->localScale().x, 1.75f, 0.01f);
}

TEST_F(EffectsTest, GhostWandersBetweenDrawnSpotsAtItsSpeed) {
    GameObject* g = Make("Ghost", {0, 0, 0});
    auto* ghost = g->AddComponent<GhostHalloweenMovement>();
    ghost->_speed = 3;
    // A set needs an ordering for its elements, so spots are compared by x and then by y; equal
    // spots count once.
    std::set<Vector2, bool (*)(Vector2, Vector2)> targets(
        [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    Vector2 last = g->transform()->position().xy();
    for (int i = 0; i < 60 * 20; ++i) {
        Step();
        Vector2 p = g->transform()->position().xy();
        // No frame may move the ghost further than speed times frame time; the small extra allows
        // for float rounding.
        EXPECT_LE(Vector2::Distance(p, last), 3 * Engine::kHeadlessFrameTime + 1e-4f);
        last = p;
        Vector2 t = ghost->_currentTargetPosition;
        // A spot's x is a whole number from -4 to 3, while y may be any value in its range.
        EXPECT_EQ(t.x, std::floor(t.x));
        EXPECT_GE(t.x, -4);
        EXPECT_LE(t.x, 3);
        EXPECT_GE(t.y, -2.8f);
        EXPECT_LE(t.y, 1.4f);
        targets.insert(t);
    }
    EXPECT_GT(targets.size(), 3u) << "a new spot is drawn on arrival";
}

TEST_F(EffectsTest, PicturesCycleAtSixtyOverFrameRateAndPrankSwitchesThemOffForGood) {
    const std::vector<Sprite> pics = {SpriteNamed("ui/buy/rifleman"), SpriteNamed("ui/buy/assault"),
                                      SpriteNamed("ui/buy/machinegunner"), SpriteNamed("ui/buy/special"),
                                      SpriteNamed("ui/buy/tank")};
    GameObject* g = Make("Picture");
    auto* img = g->AddComponent<Image>();
    auto* anim = g->AddComponent<ImageSpriteAnimation>();
    // 60 / 30 gives two pictures a second.
    anim->frameRate = 30;
    anim->imgs = pics;
    anim->image = img;
    std::vector<int> shown;
    for (int i = 0; i < 60 * 3; ++i) {
        Step();
        // A picture outside the list would give index 5, which none of the steps allowed below
        // leads to.
        int idx = int(std::find(pics.begin(), pics.end(), img->sprite) - pics.begin());
        // Only changes are recorded, so the list holds the order of the pictures and not how long
        // each stayed.
        if (shown.empty() || shown.back() != idx) shown.push_back(idx);
    }
    // Two pictures a second through 0 to 4 (the last shows only for the half picture before the wrap).
    ASSERT_GE(shown.size(), 5u);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i] == (shown[i - 1] + 1) % 5 || (shown[i - 1] == 4 && shown[i] == 0) ||
                    (shown[i - 1] == 3 && shown[i] == 0))
            << shown[i - 1] << " -> " << shown[i];

    anim->DontPlayAgain();
    EXPECT_EQ(PlayerPrefs::GetInt("Prank"), 1);
    // A new object is used because the choice is stored in the preferences and so must also stop
    // pictures created afterwards.
    GameObject* again = Make("Picture2");
    again->AddComponent<Image>();
    again->AddComponent<ImageSpriteAnimation>()->imgs = pics;
    Step();
    EXPECT_FALSE(again->activeSelf()) << "with Prank at 1 the picture never shows";
}

}  // namespace
