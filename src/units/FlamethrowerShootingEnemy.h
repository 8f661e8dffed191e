// FlamethrowerShootingEnemy: an enemy flamethrower's sight ray along its own x axis (its template faces it
// left) and its flame with the fire area that sets player units burning.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Transform.h"

class FlamethrowerShootingEnemy : public Behaviour<FlamethrowerShootingEnemy> {
public:
    Ref<Transform> shootOffset;  // where the sight ray starts
    bool isShooting = false;     // read by the movement component: the unit stands while it flames
    float minShootDist = 2;
    float maxShootDist = 2;
    float shootDist = 0;  // drawn at start, world units
    Ref<Animator> myAnimator;
    Ref<GameObject> flameThrowerDamageEffectAndSound;  // the fire area, shown while flaming
    Ref<ParticleSystem> flameThrowerPS;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int mask_ = 0;
};
