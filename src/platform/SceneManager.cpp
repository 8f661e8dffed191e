// Scene registry and scene changes.
#include "platform/SceneManager.h"

#include <algorithm>

#include "platform/Log.h"

namespace {
// Keeps one process-wide State, reached through S(), that holds the scene builders, the active
// scene and the change that is waiting. LoadScene and a finished background load merely store an
// index in pending; ProcessPendingChange later hands it to Switch, which builds the new scene,
// carries the kept objects over, destroys the old scene, wakes the new one and tells the
// listeners. LoadSceneImmediate calls Switch directly. AdvanceLoads has to run before
// ProcessPendingChange for a finished load to open in the same frame.
struct Entry {
    std::string name;
    SceneBuilder builder;
};
struct State {
    std::map<int, Entry> registry;
    std::unique_ptr<Scene> active;
    int pending = -1;
    std::vector<std::shared_ptr<AsyncOperation>> loads;
    std::vector<std::pair<int, SceneManager::Listener>> listeners;
    int nextListener = 1;
    std::vector<Ref<GameObject>> kept;
};
State& S() {
    static State s;
    return s;
}

// Builds scene index; the previous scene's kept objects move in before it wakes.
void Switch(int index) {
    State& s = S();
    auto it = s.registry.find(index);
    if (it == s.registry.end()) {
        Log::Warn("scene {} is not registered; staying in the current scene", index);
        return;
    }
    auto next = std::make_unique<Scene>(index, it->second.name);
    // The old scene is still the active one while the builder runs, so GetActiveScene does not
    // return next yet.
    it->second.builder(*next);
    int oldIndex = s.active ? s.active->buildIndex() : -1;
    std::unique_ptr<Scene> old = std::move(s.active);
    if (old) {
        CompactRefs(s.kept);
        for (auto& k : s.kept)
            if (k->scene() == old.get()) old->MoveObjectTo(k.get(), *next);
    }
    s.active = std::move(next);
    // The old scene goes after its kept objects have moved out and before Activate wakes the new
    // ones.
    old.reset();
    s.active->Activate();
    // Listeners run from a copy, because one that subscribes or unsubscribes would otherwise
    // change the vector under the loop.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(oldIndex, index);
}
}  // namespace

void SceneManager::Register(int buildIndex, const std::string& name, SceneBuilder builder) {
    S().registry[buildIndex] = {name, std::move(builder)};
}
bool SceneManager::IsRegistered(int i) {
    return S().registry.count(i) != 0;
}
std::string SceneManager::NameOf(int i) {
    auto it = S().registry.find(i);
    return it == S().registry.end() ? std::string() : it->second.name;
}
std::vector<int> SceneManager::RegisteredIndices() {
    std::vector<int> out;
    for (auto& [i, e] : S().registry) out.push_back(i);
    return out;
}
void SceneManager::ClearRegistry() {
    S().registry.clear();
}

void SceneManager::LoadScene(int buildIndex) {
    S().pending = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = buildIndex;
    S().loads.push_back(op);
    return op;
}

Scene* SceneManager::LoadSceneImmediate(int buildIndex) {
    S().pending = -1;
    Switch(buildIndex);
    return S().active.get();
}

Scene* SceneManager::GetActiveScene() {
    return S().active.get();
}
int SceneManager::activeSceneIndex() {
    return S().active ? S().active->buildIndex() : -1;
}
std::string SceneManager::activeSceneName() {
    return S().active ? S().active->name() : std::string();
}

int SceneManager::SubscribeActiveSceneChanged(Listener l) {
    int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(l));
    return id;
}
void SceneManager::Unsubscribe(int id) {
    std::erase_if(S().listeners, [id](auto& p) { return p.first == id; });
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj->transform()->root()->gameObject();
    for (auto& k : S().kept)
        if (k.get() == root) return;
    S().kept.emplace_back(root);
}

void SceneManager::AdvanceLoads() {
    // The load itself is quick; the progress walks up over a few frames so that a loading bar can be
    // seen, and holds at 0.9 until activation is allowed.
    for (auto& op : S().loads) {
        if (op->isDone) continue;
        // Three calls take progress from 0 through 0.3 and 0.6 to 0.9, and the third finishes the
        // load if activation is allowed.
        op->progress = std::min(0.9f, op->progress + 0.3f);
        if (op->progress >= 0.9f && op->allowSceneActivation) {
            op->progress = 1;
            op->isDone = true;
            // If two loads finish in one call, the later in the list overwrites the pending index.
            S().pending = op->sceneIndex;
        }
    }
    std::erase_if(S().loads, [](auto& op) { return op->isDone; });
}

bool SceneManager::ProcessPendingChange() {
    int p = S().pending;
    if (p < 0) return false;
    // Cleared before Switch, so a LoadScene made by a waking object or a listener stays for the
    // next call.
    S().pending = -1;
    Switch(p);
    return true;
}

void SceneManager::Shutdown() {
    State& s = S();
    s.active.reset();
    s.pending = -1;
    s.loads.clear();
    s.listeners.clear();
    s.kept.clear();
}
