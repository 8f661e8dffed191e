// The description of one battle scene, read from data/levels.json: map, armies, funds, buttons, trenches.
//
// The file holds "campaigns" (name -> the values every level of that campaign starts from, buttons
// included) and "levels" (each with its "scene"; the campaign is the scene's own unless "campaign" names
// another). A level gives only what differs: its "buttons" are either a whole list or an object that
// changes the campaign's buttons by name ({"Tank": {"includeUnit": false}}). What each entry may hold is
// its field table (scenes/LevelFields.h); keys starting with "_" are notes. Map types, weather and
// countries are written as their numbers, trench owners and spawner operations by name.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/Vocabulary.h"

enum class TrenchOwner : int { Player, Forward, Enemy };

// The spawner operation a buy button calls, by the operation's own name.
enum class SpawnOperation : int {
    SpawnUnit,
    SpawnTankUnit,
    SpawnEliteUnit,
    SpawnArtilleryStrike,
    SpawnRussianArtilleryAttack,
    SpawnGasAttack,
    ActivateBuyUnitObject,
};

struct BuyButtonDesc {
    int kind = 0;                // unit kind (0 rifleman .. 6 gas)
    std::string name;            // object name; "Gas", "Artillery" and "Sentry" select special handling
    int unitIdentification = 0;  // index into the spawner's units array
    int amountOfUnitsToSpawn = 1;
    int unitPrice = 0;
    bool includeUnit = true;
    std::string unitNameSaved;  // preference key of the unit's announcement
    SpawnOperation operation = SpawnOperation::SpawnUnit;
    bool operator==(const BuyButtonDesc&) const = default;
};

// One trench and the values its component is designed with. "player" is a trench with the full set of
// controls (the one nearest the player's end has no retreat), "forward" one with only attack and lock,
// "enemy" one the enemy holds and attacks from.
struct TrenchDesc {
    float x = 0;
    TrenchOwner owner = TrenchOwner::Player;
    // Player and forward trenches: the roster that draws the enemy's artillery (when the level has it),
    // and that artillery's cool-down in seconds.
    int playerSoldiersInTrenchBeforeEnemyAttack = 8;
    float fireRate = 120;
    // Enemy trenches: how many gather before they all go forward.
    int enemiesInTrenchBeforeAttack = 4;
    bool operator==(const TrenchDesc&) const = default;
};

// The wave loop of one enemy unit kind (0 rifleman .. 4 tank).
struct EnemyWaveDesc {
    int kind = 0;
    int timeBeforeFirstSpawn = 10;  // seconds
    float spawnRate = 20;           // seconds between two waves
    int soldiersToSpawnPerWaveMin = 1;
    int soldiersToSpawnPerWaveMax = 2;  // exclusive; equal to the minimum gives waves of the minimum
    bool includeSoldier = true;
    std::string unitsName;  // scene 28: the preference key that switches the kind on
    // Scene 28: the key is written on (1) when the battle opens and the player has never set it, so that
    // a first battle there has an enemy.
    bool unitsNameOnAtFirst = false;
    bool operator==(const EnemyWaveDesc&) const = default;
};

// Where the enemy's units appear: the height bands of foot soldiers and of tanks.
struct EnemySpawnerDesc {
    float maxY = 0.9f, minY = -1.9f;
    float tankMaxY = 0.2f, tankMinY = -1.0f;
    bool operator==(const EnemySpawnerDesc&) const = default;
};

struct EnemyPlacement {
    int kind = 0;  // 0 rifleman, 1 assault, 2 machine gunner, 3 special
    float x = 0, y = 0;
    bool operator==(const EnemyPlacement&) const = default;
};

// A bunker standing on the battlefield when the battle opens, the enemy's or the player's, of that
// side's army; its foot at (x, y).
struct BunkerPlacement {
    Side owner = Side::Enemy;
    float x = 0, y = 0;
    bool operator==(const BunkerPlacement&) const = default;
};

struct LevelDesc {
    int sceneIndex = -1;
    std::string name;
    std::string campaign;  // "British", "German", ...; names the campaign defaults the level starts from
    MapType mapType = MapType::Mud;
    float length = 40;  // world units from the player's end (x = -8) to the win trigger
    Weather weather = Weather::Sunny;
    std::string playerArmy = "british";  // art and unit-table keys
    std::string enemyArmy = "german";
    PlayerCountry playerCountry = PlayerCountry::Britian;
    EnemyCountry enemyCountry = EnemyCountry::Germany;
    int startFunds = 50;
    int fundsRate = 5;
    float fundsRepeat = 2;
    int artilleryPrice = 100;
    int gasPrice = 150;
    bool enemyArtilleryActivated = false;
    bool unlockNewUnit = false;
    std::string unitUnlockedName;
    std::string unlockedUnitText;
    std::string unlockedUnitSprite;  // the picture of the announcement ("soldier/british/assault/idle/0")
    int tutorial = 0;                // 0 none, 1 the first battle tutorial, 2 the second
    std::vector<BuyButtonDesc> buttons;
    std::vector<TrenchDesc> trenches;
    std::vector<EnemyPlacement> enemies;
    std::vector<BunkerPlacement> bunkers;
    // The enemy's reinforcements: one loop per listed kind; a kind not listed never comes.
    std::vector<EnemyWaveDesc> enemyWaves;
    EnemySpawnerDesc enemySpawner;
    bool operator==(const LevelDesc&) const = default;
};

// The names the data uses for each value.
std::string_view NameOf(TrenchOwner owner);
std::string_view NameOf(SpawnOperation operation);

// Every level of data/levels.json, loaded once. Unknown scene indices give nullptr.
const LevelDesc* FindLevel(int sceneIndex);
const std::vector<LevelDesc>& AllLevels();

// The description a battle scene is built from: its entry in the data, or a plain layout of its campaign
// when the data has none (a missing or damaged file never keeps a battle from opening).
LevelDesc LevelForScene(int sceneIndex);

// A level file as read: each campaign's defaults (a level of their own, holding only what the campaign
// block sets), then the levels.
struct LevelFile {
    std::vector<std::pair<std::string, LevelDesc>> campaigns;
    std::vector<LevelDesc> levels;
};

// Reads levels from JSON text: campaign defaults, then each level's own values. A value of the wrong
// shape or an unknown name is not taken, and a line naming source, the entry and the field goes to
// problems; a trench, button or enemy with an unknown value is left out. False (with a reason) when the
// text is not a level file at all.
bool ParseLevelFile(const std::string& jsonText, LevelFile& out, std::string& error,
                    std::vector<std::string>* problems = nullptr, const std::string& source = "levels.json");
bool ParseLevels(const std::string& jsonText, std::vector<LevelDesc>& out, std::string& error,
                 std::vector<std::string>* problems = nullptr, const std::string& source = "levels.json");
// A level as its campaign's defaults make it before its own entry is read.
LevelDesc LevelBase(const LevelFile& file, int sceneIndex, const std::string& campaign);
// The file as JSON text: campaign blocks, then each level as what differs from its campaign.
std::string WriteLevelFile(const LevelFile& file);

// The folder of the content files: $FIRESTEP_DATA when set, else the one the build names.
std::string DataDirectory();
// Drops the loaded levels so that the next look-up reads the file again (tests).
void ReloadLevels();
