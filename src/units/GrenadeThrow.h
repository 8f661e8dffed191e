// GrenadeThrow: a soldier who throws a grenade at an interval drawn once, whatever is in front of him.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class GrenadeThrow : public Behaviour<GrenadeThrow> {
public:
    Ref<Animator> myAnimator;
    Ref<GameObject> grenade;  // template of the thrown grenade
    Ref<Transform> grenadeSpawnPoint;
    float grenadeThrowMinSec = 3;  // seconds
    float grenadeThrowMaxSec = 6;

    // Starts the throwing animation; called at the unit's interval.
    void ThrowGrenade();
    // Lets go of the grenade, sent by the throwing animation at the moment of release.
    void SpawnGrenade();

    void Awake() override;
    void Start() override;
};
