// EnemyShooting: an enemy soldier's leftward sight ray, fire cadence and its hold-fire approach zone.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/Transform.h"

class AudioManager;

class EnemyShooting : public Behaviour<EnemyShooting> {
public:
    float fireRate = 1;
    float nextFire = 0;
    Ref<Transform> shootOffset;
    int damage = 10;
    bool isShooting = false;
    float minShootDist = 4;
    float maxShootDist = 4;
    float shootDist = 0;
    Ref<Animator> myAnimator;
    Ref<ParticleSystem> bulletPS;
    Ref<AudioManager> audioManager;
    int audioclipIndexNumber = 0;
    bool closeToTrenchEnemy = false;  // in the approach zone of its own trench: holds fire

    void Shoot();
    // Called by the shooting animation at each visible shot.
    void BulletPS();
    // The sniper works his bolt a moment after each shot.
    void WorkTheBolt();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    static bool IsTarget(const std::string& tag);

private:
    Vector2 Muzzle() const;
    int playerMask_ = 0;
};
