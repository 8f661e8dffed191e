// TankMovement: the speed drawn at the start and the drive right while the guns have nothing to fire at.
#include "units/TankMovement.h"

#include "battle/Vocabulary.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/TankShooting.h"

void TankMovement::Awake() {
    if (!tankShootingScript) tankShootingScript = GetComponent<TankShooting>();
}

void TankMovement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

void TankMovement::Update() {
    if (tankShootingScript && tankShootingScript->isShooting) return;
    transform()->Translate({Direction(Side::Player) * moveSpeed * Time::deltaTime(), 0, 0});
}
