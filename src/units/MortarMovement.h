// MortarMovement: an enemy mortar team's walk to the left, its halt while it fires and its wait in a trench.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class MortarShooting;

class MortarMovement : public Behaviour<MortarMovement> {
public:
    float minMoveSpeed = 0.5f;
    float maxMoveSpeed = 0.7f;
    Ref<Animator> myAnimator;
    float moveSpeed = 0;
    bool insideTrench = false;
    Ref<MortarShooting> shootingScript;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};
