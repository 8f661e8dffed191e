// EnemyTankMovement: the enemy's tank rolls left over trenches and halts only to fight.
#pragma once
#include "platform/Component.h"

class EnemyTankShooting;

class EnemyTankMovement : public Behaviour<EnemyTankMovement> {
public:
    float minMoveSpeed = 0.5f;  // world units per second
    float maxMoveSpeed = 0.5f;
    float moveSpeed = 0;  // drawn when the tank starts
    Ref<EnemyTankShooting> enemyTankShootingScript;

    void Awake() override;
    void Start() override;
    void Update() override;
};
