// SentryMovement: the sentry walks to the right until its gun halts it; it pays no heed to trenches.
#pragma once
#include "platform/Component.h"

class SentryShooting;

class SentryMovement : public Behaviour<SentryMovement> {
public:
    float minMoveSpeed = 0.5f;
    float maxMoveSpeed = 0.5f;
    float moveSpeed = 0;  // world units per second, drawn at start
    Ref<SentryShooting> sentryShootingScript;

    void Awake() override;
    void Start() override;
    void Update() override;
};
