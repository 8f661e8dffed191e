// LoadingScreen: opens a scene in the background behind a progress bar, the new scene replacing the
// menu once it is fully loaded.
#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

class LoadingScreen : public Behaviour<LoadingScreen> {
public:
    Ref<Image> loadingBar;  // filled horizontally
    int levelToLoad = -1;
    std::shared_ptr<AsyncOperation> operation;  // the pending load

    // The bar's fill for a load's progress: the load runs to 0.9 and then waits for its activation.
    static float BarFill(float progress);

    // Shows the loading screen (the object this sits on) and loads scene level in the background.
    void LoadLevel(int level);

    void OnEnable() override;

private:
    Routine LoadAsynchronously();
};
