// TargetSpriteFade: the fire-support target marker, shown a moment, faded out and removed.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class TargetSpriteFade : public Behaviour<TargetSpriteFade> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    float startTime = 0;     // seconds faded so far
    float timeDuration = 2;  // seconds of the fade

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine WaitThenFade();
    bool fading_ = false;
};
