// DeathFireFade: the time fully visible, the fade to soot and the removal.
#include "units/DeathFireFade.h"

#include "platform/Scene.h"
#include "units/Fade.h"

namespace {
constexpr float kRemoveAfterFadeBegins = 2.0f;  // seconds
constexpr Color kSoot{0.05f, 0.05f, 0.05f, 1};
}  // namespace

void DeathFireFade::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
}

void DeathFireFade::Start() {
    StartCoroutine(WaitThenFade());
}

Routine DeathFireFade::WaitThenFade() {
    co_await WaitForSeconds(timeBeforeFade);
    fading_ = true;
    scene()->Destroy(gameObject(), kRemoveAfterFadeBegins);
}

void DeathFireFade::Update() {
    if (fading_) FadeStep(startTime, timeDuration, spriteRenderer.get(), kSoot);
}
