// EnemyTankMovement: the speed drawn at the start and the drive left while the guns have nothing to fire at.
#include "units/EnemyTankMovement.h"

#include "battle/Vocabulary.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/EnemyTankShooting.h"

void EnemyTankMovement::Awake() {
    if (!enemyTankShootingScript) enemyTankShootingScript = GetComponent<EnemyTankShooting>();
}

void EnemyTankMovement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

void EnemyTankMovement::Update() {
    if (enemyTankShootingScript && enemyTankShootingScript->isShooting) return;
    transform()->Translate({Direction(Side::Enemy) * moveSpeed * Time::deltaTime(), 0, 0});
}
