// ScaleEffect: a gentle pulse of an object's size.
#pragma once
#include "platform/Component.h"

class ScaleEffect : public Behaviour<ScaleEffect> {
public:
    float scalingTime = 0.25f;
    float scalingSpeed = 0.25f;
    float targetScale = 1.5f;
    float length = 0.25f;

    void Update() override;
};
