// Timed routines, repeating calls and random draws under time scales 0, 1 and 2.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "platform/FrameClock.h"

namespace {

class Waiter : public Behaviour<Waiter> {
public:
    std::vector<float> marks;  // game times at which the routine moved on
    int ticks = 0;
    Routine WaitTwice(float s) {
        co_await WaitForSeconds(s);
        marks.push_back(Time::time());
        co_await WaitForSeconds(s);
        marks.push_back(Time::time());
    }
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        ++ticks;
    }
    Routine Parent() {
        co_await Child(2);
        marks.push_back(Time::time());
        // Many children that finish without waiting must not grow the stack.
        for (int i = 0; i < 20000; ++i) co_await Child(0);
        marks.push_back(Time::time());
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back(Time::realtimeSinceStartup());
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        ++ticks;
    }
    void Tick() { ++ticks; }
};

class TimeTest : public SceneFixture {
protected:
    Waiter* w = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        w = Make("W")->AddComponent<Waiter>();
        Step();
    }
};

TEST_F(TimeTest, WaitsFollowTheTimeScale) {
    struct Case {
        float scale, realSeconds;
        size_t marksExpected;
    };
    for (Case c : {Case{1, 2.1f, 2}, Case{2, 1.05f, 2}, Case{2, 0.6f, 1}, Case{0, 10, 0}}) {
        SCOPED_TRACE(c.scale);
        w->marks.clear();
        w->StopAllCoroutines();
        Time::SetTimeScale(c.scale);
        w->StartCoroutine(w->WaitTwice(1.0f));
        StepSeconds(c.realSeconds);
        EXPECT_EQ(w->marks.size(), c.marksExpected);
        for (size_t i = 0; i < w->marks.size(); ++i) EXPECT_NEAR(w->marks[i] - w->marks[0], float(i), 0.05f);
    }
}

TEST_F(TimeTest, TimeScaleZeroStillRunsFramesButFreezesGameTimeAndPhysicsSteps) {
    Time::SetTimeScale(0);
    float before = Time::time();
    uint64_t frames = Time::frameCount();
    EXPECT_EQ(Time::BeginFrame(1.0f / 60), 0) << "no physics steps while frozen";
    Step(10);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::frameCount(), frames + 11);
    EXPECT_GT(Time::realtimeSinceStartup(), 0.1f);
}

TEST_F(TimeTest, ChildRoutinesResumeTheParentAndDeepChainsAreSafe) {
    w->StartCoroutine(w->Parent());
    Step(1);
    EXPECT_EQ(w->ticks, 0);
    Step(2);
    EXPECT_EQ(w->ticks, 20001);
    EXPECT_EQ(w->marks.size(), 2u);
}

TEST_F(TimeTest, RealtimeWaitIgnoresTheTimeScale) {
    Time::SetTimeScale(0);
    w->StartCoroutine(w->Realtime(0.5f));
    StepSeconds(0.45f);
    EXPECT_TRUE(w->marks.empty());
    StepSeconds(0.1f);
    EXPECT_EQ(w->marks.size(), 1u);
}

// The window's loop measures a frame that took half a second on the monotonic clock: real time takes all
// of it, game time only its capped share.
TEST_F(TimeTest, AFrameOfHalfASecondCountsInFullInRealTimeAndCappedInGameTime) {
    double real0 = Time::realtimeAsDouble(), played0 = Time::playedRealtime();
    float game0 = Time::time();
    FrameClock clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    FrameClock::Lap lap = clock.Next();
    EXPECT_GE(lap.real, 0.5);
    EXPECT_FLOAT_EQ(lap.game, Time::kMaxFrameTime);
    Engine::Frame(lap.game, lap.real);
    EXPECT_GE(Time::realtimeAsDouble() - real0, 0.5);
    EXPECT_GE(Time::playedRealtime() - played0, 0.5);
    EXPECT_NEAR(Time::time() - game0, Time::kMaxFrameTime, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaxFrameTime);
}

// Real time counts every second; play leaves out a process that was suspended and a game in the
// background.
TEST_F(TimeTest, PlayedTimeLeavesOutSuspensionsAndTheBackground) {
    struct Case {
        double realDt;
        bool background;
        double played;  // what the frame adds to the time played
    };
    const Case cases[] = {
        {0.5, false, 0.5},                                  // a slow frame is play
        {Time::kSuspendedGap, false, Time::kSuspendedGap},  // the longest gap still taken as a slow frame
        {30, false, Time::kMaxFrameTime},                   // suspended: only the frame's capped share counts
        {0.5, true, 0},                                     // minimised or behind another app
        {30, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realDt);
        SCOPED_TRACE(c.background);
        Time::SetInBackground(c.background);
        double real0 = Time::realtimeAsDouble(), played0 = Time::playedRealtime();
        Engine::Frame(Time::kMaxFrameTime, c.realDt);
        EXPECT_NEAR(Time::realtimeAsDouble() - real0, c.realDt, 1e-6);
        EXPECT_NEAR(Time::playedRealtime() - played0, c.played, 1e-6);
    }
    Time::SetInBackground(false);
}

TEST_F(TimeTest, EndOfFrameWaitResumesInTheSameFrame) {
    w->StartCoroutine(w->EndOfFrame());
    Step(1);
    EXPECT_EQ(w->ticks, 1);
}

TEST_F(TimeTest, RoutinesStopWhenTheOwnerIsDisabledOrRemoved) {
    w->StartCoroutine(w->WaitTwice(0.5f));
    w->SetEnabled(false);
    StepSeconds(2);
    EXPECT_TRUE(w->marks.empty());
    w->SetEnabled(true);
    w->StartCoroutine(w->WaitTwice(0.5f));
    w->gameObject()->SetActive(false);
    StepSeconds(2);
    EXPECT_TRUE(w->marks.empty());
    w->gameObject()->SetActive(true);
    w->StartCoroutine(w->WaitTwice(0.5f));
    scene->Destroy(w->gameObject());
    Step(1);
    EXPECT_EQ(scene->scheduler().Count(), 0u);
    StepSeconds(2);  // nothing resumes into a removed component
}

TEST_F(TimeTest, StopOneRoutineLeavesTheOthers) {
    Coroutine a = w->StartCoroutine(w->WaitTwice(0.5f));
    w->StartCoroutine(w->Child(3));
    w->StopCoroutine(a);
    StepSeconds(1.2f);
    EXPECT_TRUE(w->marks.empty());
    EXPECT_EQ(w->ticks, 1);
}

TEST_F(TimeTest, RepeatingCallsRunOnScaledTimeAndCancel) {
    w->InvokeRepeating(&Waiter::Tick, 1.0f, 1.0f);
    StepSeconds(0.95f);
    EXPECT_EQ(w->ticks, 0) << "the first call waits the delay";
    StepSeconds(0.1f);
    EXPECT_EQ(w->ticks, 1);
    Time::SetTimeScale(0);
    StepSeconds(5);
    EXPECT_EQ(w->ticks, 1) << "nothing is paid during a pause";
    Time::SetTimeScale(1);
    StepSeconds(2);
    EXPECT_EQ(w->ticks, 3);
    // Two schedules of the same call double the rate; one cancel ends both.
    w->InvokeRepeating(&Waiter::Tick, 0.5f, 1.0f);
    StepSeconds(1.01f);
    EXPECT_EQ(w->ticks, 5);
    EXPECT_TRUE(w->IsInvoking(&Waiter::Tick));
    w->CancelInvoke(&Waiter::Tick);
    StepSeconds(3);
    EXPECT_EQ(w->ticks, 5);
    EXPECT_FALSE(w->IsInvoking());
    w->Invoke(&Waiter::Tick, 0.5f);
    StepSeconds(3);
    EXPECT_EQ(w->ticks, 6) << "a single call runs once";
}

TEST(RandomTest, DrawRules) {
    Random::InitState(7);
    std::set<int> ints;
    bool lowFloat = false, highFloat = false;
    for (int i = 0; i < 200000; ++i) {
        int v = Random::Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8) << "the upper bound never comes up";
        ints.insert(v);
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lowFloat |= f == 0.0f;
        highFloat |= f == 1.0f;
        ASSERT_EQ(Random::Range(4, 4), 4);
        float g = Random::Range(-1.9f, 0.9f);
        ASSERT_TRUE(g >= -1.9f && g <= 0.9f);
    }
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6, 7}));
    // 2^16 + 1 steps: over many draws both bounds show up (each about once in 65,537 draws).
    for (int i = 0; i < 3000000 && !(lowFloat && highFloat); ++i) {
        float f = Random::value();
        lowFloat |= f == 0.0f;
        highFloat |= f == 1.0f;
    }
    EXPECT_TRUE(lowFloat && highFloat) << "either bound may be drawn";
    Random::InitState(99);
    int a = Random::Range(0, 1000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), a) << "a seed repeats the draws";
}

}  // namespace
