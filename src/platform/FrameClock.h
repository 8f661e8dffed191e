// The frame loop's clock in a window: each frame's real time from the monotonic clock, and its capped
// share of game time.
#pragma once
#include <chrono>

class FrameClock {
public:
    struct Lap {
        float game = 0;   // seconds of unscaled game time, at most Time::kMaxFrameTime
        double real = 0;  // seconds of real time, uncapped
    };
    FrameClock() : last_(std::chrono::steady_clock::now()) {}
    // The time since the previous lap (or since the clock was made).
    Lap Next();

private:
    std::chrono::steady_clock::time_point last_;
};
