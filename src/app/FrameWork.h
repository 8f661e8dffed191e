// FrameWork: how long the game's own work of each frame takes, apart from drawing, for a person to compare.
#pragma once
#include <chrono>
#include <vector>

// Measures every frame when FIRESTEP_FRAME_WORK is set in the environment and prints the figures once the
// run ends; otherwise does nothing. The game's work is the engine's frame less the time spent drawing it.
class FrameWork {
public:
    FrameWork();
    void Begin();
    void End();
    void BeginDraw();
    void EndDraw();
    void Report() const;

private:
    using Clock = std::chrono::steady_clock;
    bool on_ = false;
    Clock::time_point frameStart_, drawStart_;
    double drawing_ = 0;  // ms drawn in the current frame
    std::vector<double> game_, draw_;
};
