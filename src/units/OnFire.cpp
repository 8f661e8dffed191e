// OnFire: the scream, the zigzag, the colour easing and the collapse into the charred corpse.
#include "units/OnFire.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/AudioManager.h"

namespace {
// Carries a burning soldier from its start to its corpse. Start draws a speed and launches two
// coroutines: one waits out the lifetime, the other reverses the run. Flip01 and Flip02 start each
// other in turn, and Update moves by the facingRight they leave behind.
constexpr float kTurnAfter = 0.75f;  // seconds running one way before turning
constexpr int kScreams = 3;          // entries of the fire death bank, drawn uniformly
}  // namespace

void OnFire::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void OnFire::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
    facingRight = true;
    StartCoroutine(Death());
    const int scream = Random::Range(0, kScreams);
    if (audioManager) audioManager->PlayFireDeathSounds(scream);
    StartCoroutine(Flip01());
}

Routine OnFire::Flip01() {
    co_await WaitForSeconds(kTurnAfter);
    facingRight = false;
    if (spriteRenderer) spriteRenderer->flipX = true;
    StartCoroutine(Flip02());
}

Routine OnFire::Flip02() {
    co_await WaitForSeconds(kTurnAfter);
    facingRight = true;
    if (spriteRenderer) spriteRenderer->flipX = false;
    StartCoroutine(Flip01());
}

Routine OnFire::Death() {
    // The upper bound is left out of the draw, so the defaults 3 and 4 give 3 seconds.
    const int seconds = Random::Range(deathTimeMin, deathTimeMax);
    co_await WaitForSeconds(float(seconds));
    Transform* t = transform();
    // The position is read after the wait, so the corpse lies where the run ended.
    if (deadSoldierOnFire) scene()->Instantiate(deadSoldierOnFire.get(), t->position(), t->rotation());
    scene()->Destroy(gameObject());
}

void OnFire::Update() {
    if (spriteRenderer) {
        const float k = std::clamp(lerpTime, 0.0f, 1.0f);
        // A reference, so each frame eases on from the last result: at 0.1, a channel going from 1
        // to 0 passes 0.9, then 0.81.
        Color& c = spriteRenderer->color;
        c = {c.r + (myColor.r - c.r) * k, c.g + (myColor.g - c.g) * k, c.b + (myColor.b - c.b) * k,
             c.a + (myColor.a - c.a) * k};
    }
    const float step = moveSpeed * Time::deltaTime();
    transform()->Translate({facingRight ? step : -step, 0, 0});
}
