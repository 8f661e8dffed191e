// CustomLevelEnemyGameHandler: the enemy of a custom level: from Play on, endless waves of every allowed
// enemy kind, timed and sized by the level's difficulty.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class CustomLevelManager;

class CustomLevelEnemyGameHandler : public Behaviour<CustomLevelEnemyGameHandler> {
public:
    static constexpr int kKinds = 5;  // rifleman, assault, machine gunner, special unit, tank

    // One record per difficulty; the arrays are indexed by unit kind.
    struct Difficulty {
        std::string levelDifficulty;
        // Five templates per enemy country: element country x 5 + kind.
        RefList<GameObject> enemySoldiers;
        std::vector<int> timeBeforeFirstSpawn;       // whole seconds from Play to a kind's first wave
        std::vector<float> spawnRate;                // seconds of pause after each wave
        std::vector<int> soldiersToSpawnPerWaveMin;  // inclusive
        std::vector<int> soldiersToSpawnPerWaveMax;  // exclusive
        std::vector<std::string> unitsName;
    };

    float maxY = 0.9f, minY = -1.9f;
    float tankMaxY = 0.2f, tankMinY = -1.0f;
    Ref<CustomLevelManager> customLevelManager;
    std::vector<Difficulty> levelDifficulty;  // 0 Easy to 3 Insane
    int choosenEnemyCountry = 0;
    int choosenDifficulty = 0;

    // Starts one routine per allowed kind; called once, by Play.
    void StartSpawningEnemies();
    // Spawns one kind for as long as the scene lives.
    Routine SpawnEnemySoldier(Ref<GameObject> soldierToSpawn, float spawnRate, int soldiersToSpawnMin,
                              int soldiersToSpawnMax, int timeBeforeFirstSpawn, float maxY, float minY);

    void Awake() override;
};
