// Shooting: a player soldier's sight ray, its fire cadence and the shot that hurts the first enemy in line.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/Transform.h"

class AudioManager;
class Movement;

class Shooting : public Behaviour<Shooting> {
public:
    float fireRate = 1;  // seconds between shots
    float nextFire = 0;  // game time before which the unit cannot fire again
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
    Ref<Movement> movement;
    int Enemy = 0;  // layer mask of "Enemy"
    bool closeToTrenchPlayer = false;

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

    // Whether a collider with this tag is something the player's rifles shoot at.
    static bool IsTarget(const std::string& tag);

private:
    Vector2 Muzzle() const;
};
