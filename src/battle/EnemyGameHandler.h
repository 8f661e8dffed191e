// EnemyGameHandler: the enemy's reinforcements in a campaign battle, one endless wave loop per unit kind.
#pragma once
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class EnemyGameHandler : public Behaviour<EnemyGameHandler> {
public:
    static constexpr int kKinds = 5;  // rifleman, assault, machine gunner, special unit, tank
    std::array<Ref<GameObject>, kKinds> enemySoldiers;
    std::array<int, kKinds> timeBeforeFirstSpawn{};  // seconds
    std::array<float, kKinds> spawnRate{};           // seconds between two waves
    std::array<int, kKinds> soldiersToSpawnPerWaveMin{};
    std::array<int, kKinds> soldiersToSpawnPerWaveMax{};  // exclusive
    std::array<bool, kKinds> includeSoldier{};
    float maxY = 0.9f, minY = -1.9f;
    float tankMaxY = 0.2f, tankMinY = -1.0f;
    std::array<std::string, kKinds> unitsName;  // scene 28: preference keys that switch the kinds on

    void Start() override;

private:
    Routine WaveLoop(int kind);
};
