// MeleeAttack: an assault soldier who charges the first target he sees with a war cry and strikes it hand
// to hand.
#pragma once
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/Math.h"
#include "platform/Render.h"

class Collider2D;

class MeleeAttack : public Behaviour<MeleeAttack> {
public:
    // This frame's sight ray. Held by weak references: the blow may land a frame after the ray, when
    // what it saw may have been removed.
    struct SightHit {
        Ref<Collider2D> collider;
        Vector2 point;
        Ref<Transform> transform;
    };

    int layerMaskTarget = 0;
    Vector2 direction{1, 0};
    std::string layerMaskTargetName = "Enemy";
    Ref<Animator> animator;
    SightHit hit;
    int damage = 40;
    float moveSpeed = 1;
    float chargeSpeed = 2;
    float originalMoveSpeed = 0;
    bool screamStarted = false;
    Ref<AudioSource> audioSource;

    // The blow, sent by the attack animation at the moment of impact: direct damage to what the sight
    // ray holds.
    void GiveDamage();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine WarCry();
};
