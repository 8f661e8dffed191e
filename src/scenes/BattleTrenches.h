// Builds the trench side of a battle scene: each trench's occupancy area and component with its floating
// controls and retreat triggers, the enemy's trenches, and the enemy's wave spawner.
#pragma once
#include "platform/GameObject.h"
#include "scenes/LevelDesc.h"

class Scene;
class UnitTemplates;

// Names of the trench controls, followed by the trench's number in the level ("TrenchAttackButton1").
namespace TrenchObjects {
inline constexpr const char* Attack = "TrenchAttackButton";
inline constexpr const char* AttackMenu = "TrenchAttackMenuButton";
inline constexpr const char* Lock = "TrenchLockButton";
inline constexpr const char* Retreat = "TrenchRetreatButton";
inline constexpr const char* RetreatFromBattlefield = "TrenchRetreatFromBattlefieldButton";
// One per soldier type: "TrenchAttackRiflemen1" ... "TrenchAttackSpecial1".
inline constexpr const char* Category[4] = {"TrenchAttackRiflemen", "TrenchAttackAssault",
                                            "TrenchAttackMachinegunners", "TrenchAttackSpecial"};
inline constexpr const char* Controls = "TrenchControls";
inline constexpr const char* EnemySpawner = "EnemyGameHandler";
}  // namespace TrenchObjects

// The x range a trench of the level is drawn over, centred on its x.
float TrenchDrawnWidth(MapType mapType);

// canvas: the battle screen's canvas (the controls go on it; nullptr builds trenches without controls).
void BuildTrenches(Scene& scene, Transform* canvas, const LevelDesc& level);
// One trench of the level, numbered n; first: the player trench nearest the player's end (no retreat).
// shell: the enemy's shell on a crowded trench (BuildEnemyShellTemplate).
void BuildTrench(Scene& scene, Transform* canvas, const LevelDesc& level, const TrenchDesc& trench, int n,
                 bool first, GameObject* shell);
GameObject* BuildEnemyShellTemplate(Scene& scene);
// The enemy's spawner at the far end, its templates from lib.
void BuildEnemySpawner(Scene& scene, UnitTemplates& lib, const LevelDesc& level, const std::string& enemyArmy,
                       float farEndX);
