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
    static float realtimeSinceStartup() { return float(realtime_); }
    static double realtimeAsDouble() { return realtime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static uint64_t frameCount() { return frameCount_; }

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // --- engine side.
    static void Reset();
    // Starts a frame that took realDt seconds of real time; returns the number of fixed steps due.
    static int BeginFrame(float realDt);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline double time_ = 0, frameTime_ = 0, fixedTime_ = 0, realtime_ = 0, fixedAccumulator_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, frameDelta_ = 0, timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
};
