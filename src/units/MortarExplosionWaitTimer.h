// MortarExplosionWaitTimer: the strike marker of a mortar shell; the shell lands on it a moment later.
#pragma once
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"

class MortarExplosionWaitTimer : public Behaviour<MortarExplosionWaitTimer> {
public:
    float waitTimeMin = 0.4f;  // seconds
    float waitTimeMax = 0.8f;
    Ref<GameObject> MortarExplosion;

    void Start() override;

private:
    Routine Land();
};
