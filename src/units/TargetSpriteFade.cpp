// TargetSpriteFade: the marker's time fully visible, its fade and its removal.
#include "units/TargetSpriteFade.h"

#include "platform/Scene.h"
#include "units/Fade.h"

namespace {
constexpr float kTimeBeforeFade = 1.5f;         // seconds fully visible
constexpr float kRemoveAfterFadeBegins = 2.0f;  // seconds
}  // namespace

void TargetSpriteFade::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
}

void TargetSpriteFade::Start() {
    StartCoroutine(WaitThenFade());
}

Routine TargetSpriteFade::WaitThenFade() {
    co_await WaitForSeconds(kTimeBeforeFade);
    fading_ = true;
    scene()->Destroy(gameObject(), kRemoveAfterFadeBegins);
}

void TargetSpriteFade::Update() {
    if (fading_) FadeStep(startTime, timeDuration, spriteRenderer.get());
}
