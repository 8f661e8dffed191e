// Fuzz target: a battle built from fuzzed level data, run for 90 frames while every buy button is pressed.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "battle/SoldierSpawner.h"
#include "battle/UnitID.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"

namespace {
constexpr int kSceneIndex = 990;
constexpr int kFrames = 90;
constexpr int kPressEvery = 10;  // frames
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<LevelDesc> levels;
    std::string error;
    if (!ParseLevels(fuzz::Text(data, size), levels, error) || levels.empty()) return 0;
    fuzz::FreshGame();
    const LevelDesc level = levels.front();
    SceneManager::Register(kSceneIndex, "FuzzBattle", [&level](Scene& s) { BuildBattleScene(s, level); });
    Scene* scene = SceneManager::LoadSceneImmediate(kSceneIndex);
    for (int frame = 0; frame < kFrames && scene; frame += kPressEvery) {
        // Every buy button, as a player pressing them all would; the others would pause or leave.
        for (UnitID* id : scene->FindObjectsOfType<UnitID>())
            if (Button* b = id->GetComponent<Button>()) b->Click();
        fuzz::Frames(kPressEvery);
        scene = SceneManager::GetActiveScene();
    }
    SceneManager::Shutdown();
    return 0;
}
