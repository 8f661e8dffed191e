// DeathFade: the corpse that stays a while, fades out and removes itself, with a death cry at its start.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class AudioManager;

class DeathFade : public Behaviour<DeathFade> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    float startTime = 0;       // seconds faded so far
    float timeDuration = 2;    // seconds of the fade
    float timeBeforeFade = 0;  // seconds fully visible
    Ref<AudioManager> audioManager;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine WaitThenFade();
    bool fading_ = false;
};
