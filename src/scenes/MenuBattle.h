// The battle behind the main menu: scenery of every menu map type, the weather effects, both sides'
// templates of every country and the manager that picks what this visit shows and spawns the waves.
#pragma once
#include <array>

#include "battle/Vocabulary.h"
#include "platform/Scene.h"

class MainMenuBackgroundFightManager;

namespace MenuBattle {
constexpr int kMapTypeCount = 8;
// The ground each menu map type is drawn with, and the weather of each weather slot of the armies table.
inline constexpr std::array<MapType, kMapTypeCount> kTerrain = {
    MapType::Mud,  MapType::Grass, MapType::Snow,  MapType::Desert,
    MapType::Snow, MapType::Grass, MapType::Grass, MapType::Snow};
inline constexpr std::array<Weather, 4> kWeather = {Weather::Rain, Weather::Snow, Weather::Sandstorm,
                                                    Weather::Snowstorm};
constexpr float kPlayerSpawnX = -10.5f;  // world x, just beyond the left edge of the view
constexpr float kEnemySpawnX = 10.5f;
inline constexpr const char* ManagerName = "MainMenuBackgroundFightManager";
// Whether the main menu gets its battle (on unless switched off; the reset of process-wide state puts it
// back on). The fuzzing of scripts switches it off: a script that opens the menu again and again would
// otherwise spend most of its run building the eight sceneries and every country's templates, none of
// which reads the script, and so try far fewer scripts.
extern bool enabled;
}  // namespace MenuBattle

// Builds the camera, the scenery and the manager into the scene; call it first, before the menu's own
// screens, so that they draw over it. The manager starts spawning when the scene starts. While
// `MenuBattle::enabled` is off it builds the camera alone and returns null.
MainMenuBackgroundFightManager* BuildMenuBattle(Scene& s);
