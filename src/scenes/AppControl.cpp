// The quit request read by the application loop, and the game's answer to the window being left.
#include "scenes/AppControl.h"

#include "ads/TimeTrackedAd.h"
#include "battle/GameManager.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/backend/Backend.h"
#include "stats/GameStatistics.h"

namespace {
bool gQuit = false;
bool gFullscreenRequest = false;
bool gFullscreen = false;
[[maybe_unused]] const bool kResetRegistered = ProcessState::Register("quit request", [] {
    gQuit = false;
    gFullscreenRequest = false;
    gFullscreen = false;
});
}  // namespace

bool QuitRequested() {
    return gQuit;
}
void RequestQuit() {
    gQuit = true;
}
bool QuitAvailable() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}
void RequestFullscreenToggle() {
    gFullscreenRequest = true;
}
bool TakeFullscreenRequest() {
    bool r = gFullscreenRequest;
    gFullscreenRequest = false;
    return r;
}
void SetFullscreenState(bool on) {
    gFullscreen = on;
}
bool FullscreenState() {
    return gFullscreen;
}

namespace {
void PauseTheBattle() {
    if (Scene* s = SceneManager::GetActiveScene())
        if (auto* gm = s->FindObjectOfType<GameManager>()) gm->PauseWhenLeft();
}

// A timer that must outlast the process is saved whenever the process may end without being told.
TimeTrackedAd* TimedReward() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindObjectOfType<TimeTrackedAd>() : nullptr;
}
}  // namespace

void FollowTheWindow() {
    Backend::SetFocusListener([](bool focused) {
        if (TimeTrackedAd* t = TimedReward()) t->OnApplicationFocus(focused);
        if (!focused) PauseTheBattle();
    });
    Backend::SetPauseListener([](bool paused) {
        if (TimeTrackedAd* t = TimedReward()) t->OnApplicationPause(paused);
        Time::SetInBackground(paused);
        if (!paused) return;
        GameStatistics::SaveTimePlayed();
        PauseTheBattle();
    });
}
