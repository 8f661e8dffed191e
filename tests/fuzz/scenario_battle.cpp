// Fuzz target: a fuzzed scenario script run against a live battle scene for a bounded number of frames.
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/Scenario.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/MenuBattle.h"
#include "scenes/SceneRegistry.h"

namespace {
constexpr int kBattleScene = 1;
constexpr int kMaxFrames = 240;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    // These verbs write files at paths the script names; a fuzzer must not scatter files over the disk.
    for (const char* writer : {"dump", "screenshot"})
        if (text.find(writer) != std::string::npos) return 0;
    ScenarioRunner runner;
    if (!runner.LoadText(text, "fuzz.txt")) return 0;
    fuzz::FreshGame();
    // The menu's battle reads nothing of the script, and building it again for every menu a script opens
    // would take most of the run; the menu's screens, which a script drives, are all still built.
    MenuBattle::enabled = false;
    static const bool registered = [] {
        RegisterAllScenes();
        return true;
    }();
    (void)registered;
    std::ostringstream sink;
    runner.SetOutput(&sink);
    SceneManager::LoadSceneImmediate(kBattleScene);
    auto status = runner.Tick();
    for (int frame = 0; frame < kMaxFrames && status == ScenarioRunner::Status::Running; ++frame) {
        Input::BeginFrame();
        runner.BeforeFrame();
        Engine::Frame(Engine::kHeadlessFrameTime);
        status = runner.Tick();
    }
    SceneManager::Shutdown();
    return 0;
}
