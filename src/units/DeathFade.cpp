// DeathFade: a corpse's death cry, its time fully visible, its fade and its removal.
#include "units/DeathFade.h"

#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Fade.h"

namespace {
constexpr float kRemoveAfterFadeBegins = 2.0f;  // seconds
constexpr int kFirstCry = 0;                    // death cries drawn from this index up to the next one
constexpr int kLastCry = 1;
}  // namespace

void DeathFade::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void DeathFade::Start() {
    if (audioManager) audioManager->PlayDeathSound(Random::Range(kFirstCry, kLastCry + 1));
    StartCoroutine(WaitThenFade());
}

Routine DeathFade::WaitThenFade() {
    co_await WaitForSeconds(timeBeforeFade);
    fading_ = true;
    scene()->Destroy(gameObject(), kRemoveAfterFadeBegins);
}

void DeathFade::Update() {
    if (fading_) FadeStep(startTime, timeDuration, spriteRenderer.get());
}
