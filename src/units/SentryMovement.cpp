// SentryMovement: the speed draw and the walk, held while the gun has the sentry halted.
#include "units/SentryMovement.h"

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/SentryShooting.h"

void SentryMovement::Awake() {
    if (!sentryShootingScript) sentryShootingScript = GetComponent<SentryShooting>();
}

void SentryMovement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

void SentryMovement::Update() {
    if (sentryShootingScript && sentryShootingScript->isShooting) return;
    transform()->Translate({moveSpeed * Time::deltaTime(), 0, 0});
}
