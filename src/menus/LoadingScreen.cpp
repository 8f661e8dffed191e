// The background load: activation is held back until the load reports that all but activating is done,
// so the bar can be seen filling instead of the menu freezing.
#include "menus/LoadingScreen.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace {
constexpr float kLoadedProgress = 0.9f;  // what a load reports when it waits only for activation
}

float LoadingScreen::BarFill(float progress) {
    return std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
}

void LoadingScreen::OnEnable() {
    if (loadingBar) loadingBar->fillAmount = 0;
}

void LoadingScreen::LoadLevel(int level) {
    if (operation) return;  // a second tap while loading would start a second load
    gameObject()->SetActive(true);
    levelToLoad = level;
    StartCoroutine(LoadAsynchronously());
}

Routine LoadingScreen::LoadAsynchronously() {
    operation = SceneManager::LoadSceneAsync(levelToLoad);
    operation->allowSceneActivation = false;
    while (!operation->isDone) {
        if (loadingBar) loadingBar->fillAmount = BarFill(operation->progress);
        if (operation->progress >= kLoadedProgress) operation->allowSceneActivation = true;
        co_await NextFrame();
    }
}
