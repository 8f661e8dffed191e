// Game time under a global time scale, frame time, the fixed physics step and real time.
#pragma once
#include <cstdint>

// Process-wide, like the clock it models. The engine loop advances it; nothing in the game reads the
// wall clock for game logic.
class Time {
public:
    static float time() { return float(time_); }  // scaled seconds since start (fixed time in FixedUpdate)
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return deltaTime_; }  // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return kFixedStep; }
    // Real seconds since start, every one of them: a long frame counts in full.
    static float realtimeSinceStartup() { return float(realtime_); }
    static double realtimeAsDouble() { return realtime_; }
    // The part of real time the game was being played: in the foreground and not suspended.
    static double playedRealtime() { return played_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static uint64_t frameCount() { return frameCount_; }

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    // A frame's share of game time is capped at this many seconds, so a stall cannot fast-forward a battle.
    static constexpr float kMaxFrameTime = 0.1f;
    // Real seconds between two frames beyond which the process was suspended (stopped, frozen by the
    // system) rather than slow: such a gap is not play.
    static constexpr double kSuspendedGap = 5.0;

    // --- engine side.
    static void Reset();
    // Starts a frame of gameDt seconds of unscaled game time (already capped by the loop) that took
    // realDt seconds of real time; returns the number of fixed steps due. A fixed-step run passes the
    // same value for both.
    static int BeginFrame(float gameDt, double realDt);
    static int BeginFrame(float dt) { return BeginFrame(dt, dt); }
    // Time in the background (minimised, another app in front) is not play; the backend says when.
    static void SetInBackground(bool background) { background_ = background; }
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline double time_ = 0, frameTime_ = 0, fixedTime_ = 0, realtime_ = 0, played_ = 0,
                         fixedAccumulator_ = 0;
    static inline bool background_ = false;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, frameDelta_ = 0, timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
};
