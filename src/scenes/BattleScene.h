// The battle builder: one battle scene (campaign level, scene 28, editor battlefield, survival) from its
// level description.
#pragma once
#include <string>

#include "platform/Scene.h"
#include "scenes/LevelDesc.h"

class Camera;
class SpriteRenderer;

void BuildBattleScene(Scene& s, const LevelDesc& level);
// A quiet battlefield of the map type behind a menu screen: camera, sky, hills, ground and two trenches.
void BuildBackdrop(Scene& s, MapType mapType);
// The menu battle's parts: a still camera on the middle of a field from left to right (world x), the
// scenery of one map type under a group of its own with the two
// armies' flags, and one weather effect (nullptr for sunny weather), so that the builder shows one of each.
Camera* BuildMenuBattleCamera(Scene& s, float left, float right);
GameObject* BuildSceneryGroup(Scene& s, Camera* cam, MapType mapType, float left, float right,
                              const std::string& playerArmy, const std::string& enemyArmy,
                              const std::string& name);
GameObject* BuildWeatherEffect(Scene& s, Camera* cam, Weather weather, const std::string& name);
// A trench as the battlefield shows it, its surface line at the ground's, centred on x: the cut through the
// walking band with its duckboards, the parapet towards the enemy, sandbags (a player's) or wire (the
// enemy's) in front. Built under parent, with world positions.
SpriteRenderer* BuildTrenchPicture(Scene& s, Transform* parent, const std::string& name, float x,
                                   MapType look, bool enemy);
// The editor battlefield's description from the process-wide level settings.
LevelDesc EditorBattlefieldLevel();

// Names of the objects that other code and scenario scripts look for.
namespace BattleObjects {
inline constexpr const char* Controller = "GameController";
inline constexpr const char* Canvas = "Canvas";
inline constexpr const char* MenuCanvas = "MenuCanvas";
inline constexpr const char* FundsText = "FundsText";
inline constexpr const char* PauseMenu = "PauseMenu";
inline constexpr const char* NextLevelMenu = "NextLevelMenu";
inline constexpr const char* StatisticsPanel = "BattleStatisticsPanel";
inline constexpr const char* LostGameMenu = "LostGameMenu";
inline constexpr const char* DefeatTrigger = "EnemyCollisionWin";
inline constexpr const char* UnlockedUnitUI = "UnlockedUnitUI";
inline constexpr const char* UnlockedUnitButton = "UnlockedUnitButton";
}  // namespace BattleObjects
