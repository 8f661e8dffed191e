// TankMovement: the player's tank rolls right over trenches and halts only to fight.
#pragma once
#include "platform/Component.h"

class TankShooting;

class TankMovement : public Behaviour<TankMovement> {
public:
    float minMoveSpeed = 0.5f;  // world units per second
    float maxMoveSpeed = 0.5f;
    float moveSpeed = 0;  // drawn when the tank starts
    Ref<TankShooting> tankShootingScript;

    void Awake() override;
    void Start() override;
    void Update() override;
};
