// CustomLevelBase: a base the player places for either side: inert while the level is designed, it fights
// with the tank parts from Play on, and Health never removes it.
#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"

class CustomLevelManager;
class TankShooting;
class EnemyTankShooting;
class TankDamage;

class CustomLevelBase : public Behaviour<CustomLevelBase> {
public:
    Ref<CustomLevelManager> _customLevelManager;
    Ref<TankShooting> _tankShooting;            // the player side's shooting part
    Ref<EnemyTankShooting> _enemyTankShooting;  // the enemy side's
    Ref<TankDamage> _tankDamage;
    Ref<GameObject> _tankCannonFireAnimation;
    Ref<GameObject> _machinegunFire;

    void _customLevelManager_OnPlayButtonClicked();

    void Awake() override;
    void OnDestroy() override;

private:
    Runtime<uint64_t> subscription_;
};
