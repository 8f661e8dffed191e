// Scene registry by build index, scene changes at the end of the frame, background loads, kept objects.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Scene.h"

using SceneBuilder = std::function<void(Scene&)>;

// A load started in the background; the new scene replaces the active one at the end of the frame once
// it is loaded and allowSceneActivation is true. progress runs 0..0.9 while loading and stops at 0.9
// until activation is allowed, then becomes 1.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    int sceneIndex = -1;
};

class SceneManager {
public:
    static void Register(int buildIndex, const std::string& name, SceneBuilder builder);
    static bool IsRegistered(int buildIndex);
    static std::string NameOf(int buildIndex);
    static std::vector<int> RegisteredIndices();
    static void ClearRegistry();

    // Opens the scene at the end of this frame (the last request of a frame wins).
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Builds and activates at once (startup, tests).
    static Scene* LoadSceneImmediate(int buildIndex);

    static Scene* GetActiveScene();
    static int activeSceneIndex();
    static std::string activeSceneName();

    // Called after a new scene became active (its objects are awake), with the old and new build index.
    using Listener = std::function<void(int oldIndex, int newIndex)>;
    static int SubscribeActiveSceneChanged(Listener l);
    static void Unsubscribe(int id);

    // The root object moves into every later scene instead of being removed.
    static void DontDestroyOnLoad(GameObject* obj);

    // --- engine side: performs a pending change; returns true when the scene changed.
    static bool ProcessPendingChange();
    static void AdvanceLoads();
    static void Shutdown();
};
