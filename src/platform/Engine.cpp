// The frame loop.
#include "platform/Engine.h"

#include "platform/Audio.h"
#include "platform/BackHandler.h"
#include "platform/RewardedAds.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
std::function<void()> gRender;
// Run in the order they were added; ClearHooks drops them together with the render hook.
std::vector<std::function<void()>> gPost;
}  // namespace

void Engine::SetRenderHook(std::function<void()> hook) {
    gRender = std::move(hook);
}
void Engine::AddPostFrameHook(std::function<void()> hook) {
    gPost.push_back(std::move(hook));
}
void Engine::ClearHooks() {
    gRender = nullptr;
    gPost.clear();
}

void Engine::Frame(float gameDt, double realDt) {
    int steps = Time::BeginFrame(gameDt, realDt);
    // Without an active scene the phases, the input routing and rendering are skipped, but loading
    // and the scene change below still run, so a first scene can arrive.
    if (Scene* s = SceneManager::GetActiveScene()) {
        // The count comes from Time and may differ between frames; with 0 steps the frame goes
        // straight to the UI.
        for (int i = 0; i < steps; ++i) {
            Time::BeginFixedStep();
            s->FixedStep();
            Time::EndFixedStep();
        }
        EventSystem::Process();
        BackHandler::Process();
        AdSdk::Pump();
        s->UpdatePhase();
        s->RoutinePhase();
        s->LatePhase();
        if (gRender) gRender();
        s->EndOfFramePhase();
    }
    Audio::backend().Update(gameDt);
    SceneManager::AdvanceLoads();
    // The change comes after the last use of s, so no phase above runs on a scene that has been
    // replaced.
    SceneManager::ProcessPendingChange();
    PlayerPrefs::Flush();
    for (size_t i = 0; i < gPost.size(); ++i) gPost[i]();
}
