// Every scene of the game by build index: campaign battles from the level data, the special battles, and
// the menu screens.
#include "scenes/SceneRegistry.h"

#include <array>
#include <string>

#include "battle/Vocabulary.h"
#include "platform/SceneManager.h"
#include "scenes/BattleScene.h"
#include "scenes/EditorScenes.h"
#include "scenes/LevelDesc.h"
#include "scenes/MenuScenes.h"
#include "scenes/OnlineScenes.h"
#include "scenes/SurvivalMenu.h"
#include "scenes/SurvivalScene.h"

namespace {
// Ties each build index to a scene name and a builder function. Nothing is built here:
// SceneManager keeps the functions, and each fills the scene it is handed. Campaign scenes come
// from a table, the others are listed singly.
const char* kComingSoon = "This screen is being built.";

// Captures the index alone; the level is looked up when the scene is built, not at registration.
void RegisterBattle(int index, const std::string& name) {
    SceneManager::Register(index, name, [index](Scene& s) { BuildBattleScene(s, LevelForScene(index)); });
}

// The title is captured by value because the builder runs after this parameter is gone.
void RegisterScreen(int index, const std::string& name, const std::string& title) {
    SceneManager::Register(index, name, [title](Scene& s) { BuildInterimScreen(s, title, kComingSoon); });
}
}  // namespace

void RegisterAllScenes() {
    SceneManager::Register(Scenes::MainMenu, "MainMenu", BuildMainMenu);

    for (const CampaignInfo& c : kCampaigns) {
        std::string campaign = c.name;
        // Captures the table entry by reference, which works because kCampaigns outlives the loop;
        // a loop over copies would leave it dangling.
        SceneManager::Register(c.levelSelectionScene, campaign + "LevelSelection",
                               [&c](Scene& s) { BuildLevelSelection(s, c); });
        // Both ends are included and names restart at 1: levels 10 to 12 would become Level1 to
        // Level3 after the campaign's name.
        for (int i = c.firstLevel; i <= c.lastLevel; ++i)
            RegisterBattle(i, campaign + "Level" + std::to_string(i - c.firstLevel + 1));
    }

    RegisterBattle(Scenes::PreferenceBattle, "PreferenceBattle");
    SceneManager::Register(Scenes::EditorSetup, "EditorSetup", BuildEditorSetup);
    SceneManager::Register(Scenes::EditorOptions, "EditorOptions", BuildEditorOptions);
    SceneManager::Register(Scenes::EditorBattlefield, "EditorBattlefield", BuildEditorBattlefield);
    SceneManager::Register(Scenes::OnlineLevelsMenu, "OnlineLevels", BuildOnlineLevels);
    SceneManager::Register(Scenes::CampaignSelection, "CampaignSelection", BuildCampaignSelection);
    SceneManager::Register(Scenes::SurvivalMenu, "SurvivalMenu", BuildSurvivalMenu);
    SceneManager::Register(Scenes::Survival, "Survival", BuildSurvival);
    SceneManager::Register(Scenes::Settings, "Settings", BuildSettings);
    // The other menu screens of the game, named when their menus are built.
    for (int i : std::array{60, 88, 115, 116, 117, 118, 171})
        RegisterScreen(i, "Menu" + std::to_string(i), "Menu");
}
