// MortarMovement: speed draw, standing while the mortar fires, waiting in trenches, walking left.
#include "units/MortarMovement.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/MortarShooting.h"
#include "units/Movement.h"

void MortarMovement::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    if (!shootingScript) shootingScript = GetComponent<MortarShooting>();
}

void MortarMovement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

void MortarMovement::Update() {
    // Checked before the trench and the walk, so neither changes the animation during a shot.
    // MortarWeapon keeps isShooting set while reloading, which holds the team still then too.
    if (shootingScript && shootingScript->isShooting) return;
    if (insideTrench) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isIdle);
        return;
    }
    SetInfantryAnimation(myAnimator.get(), AnimParams::isRunning);
    // moveSpeed is drawn positive and negated here for leftward travel: 0.6 over a 0.02 s frame
    // moves x by -0.012.
    transform()->Translate({-moveSpeed * Time::deltaTime(), 0, 0});
}

void MortarMovement::OnTriggerEnter2D(Collider2D* other) {
    if (other->CompareTag(Tags::TrenchEnemy)) insideTrench = true;
}
