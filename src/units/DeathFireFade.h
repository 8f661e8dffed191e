// DeathFireFade: the charred corpse a burning soldier leaves; it lies a while, darkens to soot as it
// fades, and removes itself. It makes no sound: the scream was the burning soldier's.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class DeathFireFade : public Behaviour<DeathFireFade> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    float startTime = 0;       // seconds faded so far
    float timeDuration = 2;    // seconds of the fade
    float timeBeforeFade = 0;  // seconds fully visible

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine WaitThenFade();
    bool fading_ = false;
};
