// The frame loop: one call runs every phase of a frame in the order the game relies on.
#pragma once
#include <functional>
#include <vector>

class Engine {
public:
    // input (already fed) -> physics steps -> UI pointer routing -> updates -> routines -> late updates
    // -> render -> end-of-frame waits and removals -> scene change -> preferences flush.
    static void Frame(float realDt);
    // Called between late updates and end-of-frame waits with the active scene ready to draw.
    static void SetRenderHook(std::function<void()> hook);
    // Called once after a frame ends (scenario runners, screenshots).
    static void AddPostFrameHook(std::function<void()> hook);
    static void ClearHooks();
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
};
