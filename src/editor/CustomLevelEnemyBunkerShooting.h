// CustomLevelEnemyBunkerShooting: an enemy bunker placed in the editor: it fires to the left at player units
// and bunkers, silent until Play.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

class CustomLevelManager;
class GameManager;

class CustomLevelEnemyBunkerShooting : public Behaviour<CustomLevelEnemyBunkerShooting> {
public:
    float fireRate = 0.2f;  // seconds between bursts
    float nextFire = 0;     // game time before which the bunker cannot fire again
    Ref<Transform> shootOffset;
    int damage = 10;
    bool isShooting = false;
    float minShootDist = 6;
    float maxShootDist = 6;
    float shootDist = 0;                      // drawn at start, world units
    Ref<GameObject> bulletParticleSystem;     // shown while firing
    Ref<GameObject> machinegunFireAnimation;  // shown while a target is seen
    Ref<CustomLevelManager> customLevelManager;
    Ref<GameManager> gameManager;

    void Shoot();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int mask_ = 0;
};
