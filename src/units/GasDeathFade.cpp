// GasDeathFade: a choking cry, seven seconds in full view, a two-second fade, and the corpse is gone.
#include "units/GasDeathFade.h"

#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Fade.h"

namespace {
constexpr float kTimeBeforeFade = 7.0f;  // seconds fully visible
constexpr float kRemoveAfter = 9.0f;     // seconds after it started: the wait and the fade
constexpr int kFirstCry = 3;             // choking cries drawn from this index up to the next one
constexpr int kLastCry = 5;
}  // namespace

void GasDeathFade::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void GasDeathFade::Start() {
    if (audioManager) audioManager->PlayDeathSound(Random::Range(kFirstCry, kLastCry + 1));
    scene()->Destroy(gameObject(), kRemoveAfter);
    StartCoroutine(WaitThenFade());
}

Routine GasDeathFade::WaitThenFade() {
    co_await WaitForSeconds(kTimeBeforeFade);
    fading_ = true;
}

void GasDeathFade::Update() {
    if (fading_) FadeStep(startTime, timeDuration, spriteRenderer.get());
}
