// Builds what the editor battlefield needs to place objects: the template of every placeable object and
// its ghost (filling the editor's template table by index), the edge zones of the camera and the build
// menu with a button per object; and the battle screen's cinematic-mode button.
#pragma once
#include "platform/GameObject.h"
#include "scenes/LevelDesc.h"

class Scene;
class UnitTemplates;

// hud: the battle screen's canvas; the build menu goes on the editor's design canvas ("DesignCanvas")
// when the scene has one, else on hud.
void BuildEditorPlacement(Scene& scene, UnitTemplates& lib, const LevelDesc& level, Transform* hud);

// Names of the objects the build menu is made of, for the code and scenario scripts that look for them.
namespace PlacementObjects {
inline constexpr const char* DesignCanvas = "DesignCanvas";
inline constexpr const char* BuildMenu = "BuildMenu";
inline constexpr const char* BuildMenuButton = "BuildMenuButton";
inline constexpr const char* SaveLoadManager = "SaveLoadManager";
// An object's button is "ObjectButton" followed by the object's name ("ObjectButtonEnemyTrenchCustomLevel").
inline constexpr const char* ObjectButtonPrefix = "ObjectButton";
inline constexpr const char* GhostYes = "GhostYesButton";
inline constexpr const char* GhostNo = "GhostNoButton";
inline constexpr const char* CinematicModeButton = "CinematicModeButton";
}  // namespace PlacementObjects
