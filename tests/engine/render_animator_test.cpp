// Animator: clip choice from bools and triggers, frames on scaled time, and animation events at their frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Render.h"

namespace {

// Shared by every Recorder and kept in order of arrival, so the tests can compare both how often
// events fired and in which sequence.
std::vector<std::string> gEvents;

class Recorder : public Behaviour<Recorder> {
public:
    void OnA() { gEvents.push_back("A"); }
    void OnB() { gEvents.push_back("B"); }
};
[[maybe_unused]] const bool kBoundA = AnimationEvents::Bind("TestEventA", &Recorder::OnA);
[[maybe_unused]] const bool kBoundB = AnimationEvents::Bind("TestEventB", &Recorder::OnB);

// Stand-in drawings: the animator only passes the pointers on.
SpriteData gSprites[8];
// Valid for 0 to 7. Sprites compare as addresses in gSprites, so two calls with the same index
// give equal sprites.
Sprite S(int i) {
    return &gSprites[i];
}

// The frame rate is fixed at 10, so one frame lasts 0.1 s in every clip, and the times in the
// tests can be read straight as frame numbers.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, std::vector<Sprite> frames, bool loop,
                                        std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->frames = std::move(frames);
    c->fps = 10;
    c->loop = loop;
    c->events = std::move(events);
    return c;
}

class AnimatorTest : public SceneFixture {
protected:
    Animator* anim = nullptr;
    SpriteRenderer* sr = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        // The list is a global and outlives a test, so what the last one recorded has to go first.
        gEvents.clear();
        GameObject* g = Make("Soldier");
        sr = g->AddComponent<SpriteRenderer>();
        g->AddComponent<Recorder>();
        anim = g->AddComponent<Animator>();
        // 4 frames at 10 fps: frame 1 shows at 0.1 s of each 0.4 s loop, frame 3 at 0.3 s.
        anim->clips = {
            MakeClip("idle", {S(0)}, true),
            MakeClip("walk", {S(1), S(2), S(3), S(4)}, true, {{1, "TestEventA"}, {3, "TestEventB"}}),
            MakeClip("shoot", {S(5), S(6), S(7)}, false)};
        // A rule pairs a parameter with the clip it plays. The trigger rule below uses the word
        // shoot for both.
        anim->boolRules = {{"walking", "walk"}};
        anim->triggerRules = {{"shoot", "shoot"}};
        anim->defaultClip = "idle";
    }
    // The events expected of n whole walk loops: frame 1 sends A and frame 3 sends B, so each loop
    // adds one pair in that order.
    std::vector<std::string> Loops(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.insert(out.end(), {"A", "B"});
        return out;
    }
};

// One way to cut the same game time into steps; dt times frames must come to 2.0 s, or the
// expected five loops no longer hold.
struct FrameTimeCase {
    float dt;
    int frames;
};

void PrintTo(const FrameTimeCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.dt << " s";
}

class AnimatorEventTimingTest : public AnimatorTest, public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(AnimatorEventTimingTest, EventsFireOncePerLoopAtTheirFrameWhateverTheFrameTime) {
    anim->SetBool("walking", true);
    Step(GetParam().frames, GetParam().dt);
    // At 2.0 s the last due event is the fifth B at 1.9 s and the next would be an A at 2.1 s.
    // That leaves 0.1 s on either side for the rounding of many small steps.
    EXPECT_EQ(gEvents, Loops(5));
    EXPECT_EQ(anim->currentClip()->name, "walk");
}

// Each runs 2.0 s of game time, five loops; the long frames skip over the event frames.
INSTANTIATE_TEST_SUITE_P(FrameTimes, AnimatorEventTimingTest,
                         ::testing::Values(FrameTimeCase{0.05f, 40}, FrameTimeCase{0.1f, 20},
                                           FrameTimeCase{0.25f, 8}, FrameTimeCase{0.5f, 4},
                                           FrameTimeCase{2.0f, 1}),
                         [](const ::testing::TestParamInfo<FrameTimeCase>& i) {
                             // A test name cannot hold a decimal point, so the step is written in
                             // milliseconds: 0.05 s becomes 40FramesOf50ms.
                             return std::to_string(i.param.frames) + "FramesOf" +
                                    std::to_string(int(i.param.dt * 1000)) + "ms";
                         });

TEST_F(AnimatorTest, TimeScaleZeroHoldsTheFrameAndItsEvents) {
    anim->SetBool("walking", true);
    Step(3, 0.05f);  // 0.15 s: frame 1 shows, its event has fired
    ASSERT_EQ(gEvents, std::vector<std::string>{"A"});
    Time::SetTimeScale(0);
    // At normal speed this would be 5 s, more than twelve loops of the walk.
    Step(100, 0.05f);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_EQ(gEvents, std::vector<std::string>{"A"});
    Time::SetTimeScale(1);
    Step(4, 0.05f);  // 0.35 s
    // Frame 3 shows from 0.3 to 0.4 s, so 0.35 s stands clear of both edges.
    EXPECT_EQ(anim->currentFrame(), 3);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AnimatorTest, ChoosingTheSameClipAgainKeepsPlayingWithoutRefiring) {
    anim->SetBool("walking", true);
    // If setting the bool again restarted the clip, no pass would get beyond 0.05 s, and frame 1
    // with its event would never be reached.
    for (int i = 0; i < 7; ++i) {  // 0.35 s, the bool set again every frame
        anim->SetBool("walking", true);
        Step(1, 0.05f);
    }
    EXPECT_EQ(anim->currentFrame(), 3);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A", "B"}));
    // A different clip starts at its first frame; coming back restarts the walk and its events.
    anim->SetBool("walking", false);
    Step(1, 0.05f);
    EXPECT_EQ(anim->currentClip()->name, "idle");
    EXPECT_EQ(sr->sprite, S(0));
    anim->SetBool("walking", true);
    // The short step enters the walk while it is still on frame 0. The next one carries it past
    // 0.1 s into frame 1, which sends one more A but not yet a B.
    Step(1, 0.01f);
    EXPECT_EQ(anim->currentClip()->name, "walk");
    EXPECT_EQ(anim->currentFrame(), 0);
    Step(1, 0.1f);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(AnimatorTest, ATriggerPlaysItsClipOnceThenTheBoolsDecide) {
    // Walking stays true throughout, so this also shows that a trigger goes before a bool rule
    // that holds.
    anim->SetBool("walking", true);
    Step(1, 0.05f);
    anim->SetTrigger("shoot");
    Step(1, 0.01f);
    EXPECT_EQ(anim->currentClip()->name, "shoot");
    EXPECT_EQ(sr->sprite, S(5));
    // Together with the 0.01 s above this is 0.21 s, within the third of three frames. The next
    // 0.1 s passes the clip's end at 0.3 s, and the walk takes over.
    Step(2, 0.1f);  // its last frame shows
    EXPECT_EQ(sr->sprite, S(7));
    Step(1, 0.1f);
    EXPECT_EQ(anim->currentClip()->name, "walk");
    Step(10, 0.1f);  // the trigger is spent
    EXPECT_EQ(anim->currentClip()->name, "walk");
}

TEST_F(AnimatorTest, ANonLoopingBoolClipHoldsItsLastFrame) {
    // The same clip that ends by itself after a trigger now hangs on a bool. It lasts 0.3 s, and
    // after 3 s it must still be the current clip, as the bool still holds.
    anim->boolRules = {{"aiming", "shoot"}};
    anim->SetBool("aiming", true);
    Step(30, 0.1f);
    EXPECT_EQ(anim->currentClip()->name, "shoot");
    EXPECT_EQ(anim->currentFrame(), 2);
    EXPECT_EQ(sr->sprite, S(7));
}

TEST_F(AnimatorTest, ANameAndItsInternedParameterAreOneParameterInEveryCopy) {
    static const AnimatorParameter walking("walking");
    EXPECT_EQ(walking.name(), "walking");
    EXPECT_EQ(walking, AnimatorParameter(std::string("walking")));
    // Set through the interned parameter and read back by plain text, both ways must reach the
    // same value.
    anim->SetBool(walking, true);
    EXPECT_TRUE(anim->GetBool("walking"));
    EXPECT_FALSE(anim->GetBool("walk")) << "a clip's name is not a parameter";
    Step(1, 0.01f);
    EXPECT_EQ(anim->currentClip()->name, "walk");
    anim->SetBool("walking", false);
    Step(1, 0.01f);
    EXPECT_EQ(anim->currentClip()->name, "idle");
    // A copy starts from the original's parameters and then plays by its own.
    auto* copy = scene->Instantiate(anim->gameObject())->GetComponent<Animator>();
    // The copy was made while walking was false, so its walk can come from this call alone, and
    // the original must stay idle.
    copy->SetBool(walking, true);
    Step(1, 0.01f);
    EXPECT_EQ(copy->currentClip()->name, "walk");
    EXPECT_EQ(anim->currentClip()->name, "idle");
    EXPECT_FALSE(anim->GetBool(walking));
}

TEST_F(AnimatorTest, SpeedScalesTheClipTime) {
    anim->speed = 2;
    anim->SetBool("walking", true);
    Step(1, 0.01f);
    Step(1, 0.1f);  // 0.2 s of clip time
    // At normal speed the clip would be at about 0.1 s and show frame 1.
    EXPECT_EQ(anim->currentFrame(), 2);
}

}  // namespace
