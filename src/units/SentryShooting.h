// SentryShooting: the sentry's machine gun: it fires at enemies ahead while walking on, and halts the
// sentry once the target is close.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Transform.h"

class SentryShooting : public Behaviour<SentryShooting> {
public:
    float fireRate = 0.2f;  // seconds between bursts
    float nextFire = 0;     // game time before which the sentry cannot fire again
    Ref<Transform> shootOffset;
    int damage = 10;
    bool isShooting = false;  // halted and firing; read by SentryMovement
    float minShootDist = 6;
    float maxShootDist = 6;
    float shootDist = 0;  // drawn at start, world units
    Ref<Animator> myAnimator;
    Ref<GameObject> bulletPS;
    Ref<GameObject> bulletShellsPS;
    Ref<GameObject> machinegunFireSound;
    float maxDistanceToEnemy = 3;  // world units: the sentry stops walking this close to its target

    void Shoot();

    void Start() override;
    void Update() override;

private:
    void Animate(bool walking, bool shooting, bool shootingAndWalking);
    int mask_ = 0;
};
