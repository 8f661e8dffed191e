// GasDeathFade: the gassed corpse, with its choking cry, lying a while, fading and removing itself.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class AudioManager;

class GasDeathFade : public Behaviour<GasDeathFade> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    float startTime = 0;     // seconds faded so far
    float timeDuration = 2;  // seconds of the fade
    Ref<AudioManager> audioManager;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine WaitThenFade();
    bool fading_ = false;
};
