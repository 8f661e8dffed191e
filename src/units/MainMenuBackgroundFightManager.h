// MainMenuBackgroundFightManager: the endless battle behind the main menu: the map type shown in turn, the
// pair of armies and the weather that go with it, and eight spawning routines of both sides.
#pragma once
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

class AudioManager;

class MainMenuBackgroundFightManager : public Behaviour<MainMenuBackgroundFightManager> {
public:
    // Player-side templates by PlayerCountry, enemy-side ones by EnemyCountry.
    RefList<GameObject> alliedRiflemen, alliedAssault, alliedMachinegunner, alliedSpecialman, alliedVehicles;
    RefList<GameObject> enemyRiflemen, enemyAssault, enemyMachinegunner, enemySpecialman, enemyVehicles;
    Ref<Transform> enemySpawnPos, playerSpawnPos;
    RefList<GameObject> mapTypes;      // one scenery set per map type, all hidden at first
    RefList<GameObject> weatherTypes;  // hidden at first
    // Where the tanks' guns, engines and wrecks send their sounds: banks at volume 0.
    Ref<AudioManager> silentAudio;

    int _mapType = 0;
    int _playerCountry = 0;
    int _enemyCountry = 0;
    std::string _mapTypeKey = "MapTypeKey";
    float _maxY = 0.9f, _minY = -2.9f;

    // One row of the armies table: the two countries and the weather effect of a map type.
    struct Armies {
        int playerCountry;
        int enemyCountry;
        int weather;  // index into weatherTypes
    };
    static constexpr int kArmiesRows = 8;
    static const std::array<Armies, kArmiesRows>& ArmiesTable();
    // The map type that follows the stored one, for a manager with mapTypeCount scenery sets.
    static int NextMapType(int stored, int mapTypeCount);

    void Awake() override;
    void Start() override;

    // Mutes a spawned tank and hides its health bar; other units are left alone.
    void MakeSilentAndBarless(GameObject* unit) const;

private:
    Routine Spawning(bool enemy, GameObject* unit, float pause, int fewest, int most, float firstWave,
                     float minY, float maxY);
};
