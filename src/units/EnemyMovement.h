// EnemyMovement: an enemy soldier's walk to the left and its waiting in the enemy's trenches.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class EnemyShooting;
class MortarShooting;
class FlamethrowerShootingEnemy;

class EnemyMovement : public Behaviour<EnemyMovement> {
public:
    float minMoveSpeed = 1;
    float maxMoveSpeed = 1;
    Ref<Animator> myAnimator;
    float moveSpeed = 0;
    bool insideTrench = false;
    Ref<EnemyShooting> shootingScript;
    // The weapons of enemy mortar teams and flamethrower troops, taken by the unit's tag.
    Ref<MortarShooting> mortarShootingScript;
    Ref<FlamethrowerShootingEnemy> flameThrowerShootingScript;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool WeaponIsShooting() const;
};
