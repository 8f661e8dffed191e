// Movement: a player soldier's walk to the right, its waiting in trenches and its retreat to the left.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class Shooting;
class FlamethrowerShooting;
class MortarShootingPlayer;

class Movement : public Behaviour<Movement> {
public:
    float minMoveSpeed = 1;
    float maxMoveSpeed = 1;
    Ref<Animator> myAnimator;
    float moveSpeed = 0;
    bool insideTrench = false;
    Ref<Shooting> shootingScript;
    // The weapons of flamethrower troops and mortar teams, taken by the unit's tag.
    Ref<FlamethrowerShooting> flameThrowerShootingScript;
    Ref<MortarShootingPlayer> mortarShootingPlayerScript;
    bool soldierRetreatFromTrench = false;
    bool soldierInBattlefield = false;
    Ref<GameObject> Trench;  // the last player trench entered
    // How far past a trench's edge a soldier may walk before it settles (world units), so that a squad
    // spreads along the trench instead of queueing at its edge.
    float trenchSpread = 2.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool WeaponIsShooting() const;
    void Face(bool left);
    Ref<SpriteRenderer> spriteRenderer_;
    float settleLeft_ = 0;  // world units still to walk into the trench just entered
};

// Sets exactly one of the three infantry animator states (idle, running, shooting).
void SetInfantryAnimation(Animator* animator, const std::string& state);
