// GhostHalloweenMovement: a ghost of the seasonal menu that drifts from one random spot to the next.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class GhostHalloweenMovement : public Behaviour<GhostHalloweenMovement> {
public:
    float _speed = 0.25f;  // world units per second
    Vector2 _currentTargetPosition;

    void GetNewTargetPosition();

    void Start() override;
    void Update() override;
};
