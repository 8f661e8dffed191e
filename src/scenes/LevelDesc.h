// The description of one battle scene, read from data/levels.json: map, armies, funds, buttons, trenches.
#pragma once
#include <string>
#include <vector>

struct BuyButtonDesc {
    int kind = 0;                // unit kind (0 rifleman .. 6 gas)
    std::string name;            // object name; "Gas", "Artillery" and "Sentry" select special handling
    int unitIdentification = 0;  // index into the spawner's units array
    int amountOfUnitsToSpawn = 1;
    int unitPrice = 0;
    bool includeUnit = true;
    std::string unitNameSaved;  // preference key of the unit's announcement
    std::string operation =
        "SpawnUnit";  // SpawnUnit, SpawnTankUnit, SpawnEliteUnit, SpawnArtilleryStrike, ...
};

// One trench and the values its component is designed with. "player" is a trench with the full set of
// controls (the one nearest the player's end has no retreat), "forward" one with only attack and lock,
// "enemy" one the enemy holds and attacks from.
struct TrenchDesc {
    float x = 0;
    std::string owner = "player";  // "player", "forward", "enemy"
    // Player and forward trenches: the roster that draws the enemy's artillery (when the level has it),
    // and that artillery's cool-down in seconds.
    int playerSoldiersInTrenchBeforeEnemyAttack = 8;
    float fireRate = 120;
    // Enemy trenches: how many gather before they all go forward.
    int enemiesInTrenchBeforeAttack = 4;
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
};

// Where the enemy's units appear: the height bands of foot soldiers and of tanks.
struct EnemySpawnerDesc {
    float maxY = 0.9f, minY = -1.9f;
    float tankMaxY = 0.2f, tankMinY = -1.0f;
};

struct EnemyPlacement {
    int kind = 0;  // 0 rifleman, 1 assault, 2 machine gunner, 3 special
    float x = 0, y = 0;
};

struct LevelDesc {
    int sceneIndex = -1;
    std::string name;
    std::string campaign;                // "British", "German", ...
    int mapType = 0;                     // 0 mud, 1 grass, 2 snow, 3 desert
    float length = 40;                   // world units from the player's end (x = -8) to the win trigger
    int weather = 0;                     // 0 sunny, 1 rain, 2 sandstorm, 3 snowstorm, 4 snow
    std::string playerArmy = "british";  // art and unit-table keys
    std::string enemyArmy = "german";
    int playerCountry = 0;  // PlayerCountry
    int enemyCountry = 0;   // EnemyCountry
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
    std::vector<BuyButtonDesc> buttons;
    std::vector<TrenchDesc> trenches;
    std::vector<EnemyPlacement> enemies;
    // The enemy's reinforcements: one loop per listed kind; a kind not listed never comes.
    std::vector<EnemyWaveDesc> enemyWaves;
    EnemySpawnerDesc enemySpawner;
};

// Every level of data/levels.json, loaded once. Unknown scene indices give nullptr.
const LevelDesc* FindLevel(int sceneIndex);
const std::vector<LevelDesc>& AllLevels();

// The description a battle scene is built from: its entry in the data, or a plain layout of its campaign
// when the data has none (a missing or damaged file never keeps a battle from opening).
LevelDesc LevelForScene(int sceneIndex);

// Reads levels from JSON text: campaign defaults, then each level's own values. Entries and fields of
// the wrong shape are skipped. False (with a reason) when the text is not a level file at all.
bool ParseLevels(const std::string& jsonText, std::vector<LevelDesc>& out, std::string& error);
// The folder of the content files: $FIRESTEP_DATA when set, else the one the build names.
std::string DataDirectory();
// Drops the loaded levels so that the next look-up reads the file again (tests).
void ReloadLevels();
