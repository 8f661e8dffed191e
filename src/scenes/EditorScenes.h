// The level editor's scenes: the two set-up screens (countries and map type; money, difficulty, length,
// weather and the units that take part) and the editor battlefield with its design and battle modes.
#pragma once
#include <string>

#include "platform/Scene.h"

struct LevelDesc;
class UnitTemplates;

void BuildEditorSetup(Scene& s);        // scene 29
void BuildEditorOptions(Scene& s);      // scene 30
void BuildEditorBattlefield(Scene& s);  // scene 31

// The editor battlefield's own units, called by the battle builder with its templates: the custom-level
// enemy with its difficulty table, and both armies' editor bunkers and bases (scenes/EditorTemplates.h).
void BuildEditorBattlefieldUnits(Scene& s, UnitTemplates& lib, const LevelDesc& level,
                                 const std::string& enemyArmy);

namespace EditorObjects {
inline constexpr const char* DesignCanvas = "DesignCanvas";
// The design canvas's places for the build menu and for the save, load and export buttons.
inline constexpr const char* BuildMenuAnchor = "BuildMenuAnchor";
inline constexpr const char* SaveLoadAnchor = "SaveLoadAnchor";
// The canvas above the design canvas that holds the editor's pause menu and dialogs.
inline constexpr const char* DesignMenuCanvas = "DesignMenuCanvas";
inline constexpr const char* PauseMenu = "EditorPauseMenu";
inline constexpr const char* PlayButton = "PlayButton";
inline constexpr const char* EnemySpawner = "CustomLevelEnemyGameHandler";
inline constexpr const char* StartMoneyField = "StartMoneyField";
}  // namespace EditorObjects
