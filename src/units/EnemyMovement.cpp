// EnemyMovement: speed draw, the three states (shooting, waiting, running) and trench arrival.
#include "units/EnemyMovement.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/EnemyShooting.h"
#include "units/FlamethrowerShootingEnemy.h"
#include "units/MortarShooting.h"
#include "units/Movement.h"

void EnemyMovement::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    // Only the weapon script matching the unit's tag is looked up; the other references are left
    // alone. WeaponIsShooting branches on the same tags, so the two must change together.
    if (!CompareTag(Tags::EnemyMortar) && !CompareTag(Tags::EnemyFlamethrower))
        shootingScript = GetComponent<EnemyShooting>();
    if (CompareTag(Tags::EnemyMortar)) mortarShootingScript = GetComponent<MortarShooting>();
    if (CompareTag(Tags::EnemyFlamethrower))
        flameThrowerShootingScript = GetComponent<FlamethrowerShootingEnemy>();
}

void EnemyMovement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

// A missing weapon script counts as not shooting, so such a soldier keeps walking.
bool EnemyMovement::WeaponIsShooting() const {
    if (CompareTag(Tags::EnemyMortar)) return mortarShootingScript && mortarShootingScript->isShooting;
    if (CompareTag(Tags::EnemyFlamethrower))
        return flameThrowerShootingScript && flameThrowerShootingScript->isShooting;
    return shootingScript && shootingScript->isShooting;
}

void EnemyMovement::Update() {
    // Firing outranks both other states, and returning here keeps the idle or running animation
    // from overwriting the one the weapon set.
    if (WeaponIsShooting()) return;
    if (insideTrench) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isIdle);
        return;
    }
    SetInfantryAnimation(myAnimator.get(), AnimParams::isRunning);
    // Scaling by frame time makes the speed units per second: at speed 1, a 0.02 s frame moves
    // 0.02 units left.
    transform()->Translate({-moveSpeed * Time::deltaTime(), 0, 0});
}

void EnemyMovement::OnTriggerEnter2D(Collider2D* other) {
    // Nothing in this class clears the flag, so arrival ends the walk until other code resets it.
    if (other->CompareTag(Tags::TrenchEnemy)) insideTrench = true;
}
