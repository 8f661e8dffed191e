// The survival scene (173): the battle builder's scene with the wave director, its enemy templates of both
// alliances, the loss and end-of-map triggers and the survival screens.
//
// Screen parts other survival screens build into (names of data/ui/survival_hud.json, found with
// SurvivalScreens or by name):
//   BetweenWavesPanel  the shop interface, shown between waves (the start-wave button, the wave-cleared
//                      message and the buy bar, moved here from the battle canvas); build the shop, its
//                      purchase marker and placeable objects into it
//   GamePanel          the battle interface, shown while a wave runs (double speed); build the weapon
//                      menu, scope and ammunition into it
//   SurvivalHud        always shown over both: the wave counter, the best wave and the country's flag;
//                      the ad button and the timed reward go here
//   MenuCanvas         (the battle's) holds the loss screen LostSurvivalGameMenu with RetryWavePanel, and
//                      the run-won screen YouWonMenu; popups go here, above everything
// Exactly one of BetweenWavesPanel and GamePanel is shown at a time; the director switches them.
#pragma once
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "scenes/LevelDesc.h"

class EnemyCollisionWinSurvival;
class GameManager;
class SurvivalEnemyGameHandler;
class UnitTemplates;

// The director's values of data/survival.json.
struct SurvivalSettings {
    int maxWaves = 50;
    int moneyPerWave = 150;
    float unitMaxY = 0.3f, unitMinY = -1.9f;
    float vehicleMaxY = -0.4f, vehicleMinY = -1.5f;
    // Per alliance (index = SurvivalEnemyGameHandler::enemyFactionToSpawn), per kind, the enemy armies.
    struct Alliance {
        std::string allianceName;
        std::vector<std::string> riflemen, assault, machinegunner, specialman, lightVehicle, tank;
    };
    std::vector<Alliance> alliances;
};

// Reads a settings file; false with the reason (the file and the field) when it cannot be used, and then
// out is left as it was.
bool ReadSurvivalSettings(const std::string& path, SurvivalSettings& out, std::string& error);
// The shipped settings, read once; a missing or damaged file gives the built-in ones and a log line.
const SurvivalSettings& SurvivalData();

// The survival battle's description: the level entry of scene 173 with the chosen country's army and the
// enemy alliance's first army on the flags.
LevelDesc SurvivalLevel();

// The parts of the built scene that the survival screens hang on.
struct SurvivalScreens {
    SurvivalEnemyGameHandler* director = nullptr;
    EnemyCollisionWinSurvival* loss = nullptr;
    GameManager* gameManager = nullptr;
    GameObject* betweenWavesPanel = nullptr;
    GameObject* gamePanel = nullptr;
    GameObject* hud = nullptr;
    GameObject* menuCanvas = nullptr;
};

// Builds the survival scene.
void BuildSurvival(Scene& s);
// Called by the battle builder's unit side for scene 173: the director at the spawn point with the enemy
// templates of both alliances.
void BuildSurvivalUnits(Scene& s, UnitTemplates& lib, float spawnX);

namespace SurvivalObjects {
inline constexpr const char* Director = "SurvivalEnemyGameHandler";
inline constexpr const char* LossTrigger = "EnemyCollisionWinSurvival";
inline constexpr const char* EndOfMap = "SurvivalEndOfMap";
inline constexpr const char* BetweenWavesPanel = "BetweenWavesPanel";
inline constexpr const char* GamePanel = "GamePanel";
inline constexpr const char* Hud = "SurvivalHud";
inline constexpr const char* StartWaveButton = "StartWaveButton";
inline constexpr const char* LostMenu = "LostSurvivalGameMenu";
inline constexpr const char* RetryWavePanel = "RetryWavePanel";
inline constexpr const char* WonMenu = "YouWonMenu";
}  // namespace SurvivalObjects
