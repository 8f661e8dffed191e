// The frame loop: one call runs every phase of a frame in the order the game relies on.
#pragma once
#include <functional>
#include <vector>

class Engine {
public:
    // input (already fed) -> physics steps -> UI pointer routing -> the ad network's events -> updates ->
    // routines -> late updates
    // -> render -> end-of-frame waits and removals -> scene change -> preferences flush.
    // A fixed-step frame: dt seconds of game and of real time.
    static void Frame(float dt) { Frame(dt, dt); }
    // A measured frame: gameDt is the frame's capped share of game time, realDt the real time it took.
    static void Frame(float gameDt, double realDt);
    // Called between late updates and end-of-frame waits with the active scene ready to draw.
    static void SetRenderHook(std::function<void()> hook);
    // Called once after a frame ends (scenario runners, screenshots).
    static void AddPostFrameHook(std::function<void()> hook);
    static void ClearHooks();
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
};
