// Movement: speed draw, the four states (retreat, shooting, waiting, running) and trench arrival.
#include "units/Movement.h"

#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/Shooting.h"

void SetInfantryAnimation(Animator* animator, const std::string& state) {
    if (!animator) return;
    animator->SetBool(AnimParams::isRunning, state == AnimParams::isRunning);
    animator->SetBool(AnimParams::isIdle, state == AnimParams::isIdle);
    animator->SetBool(AnimParams::isShooting, state == AnimParams::isShooting);
}

void Movement::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    spriteRenderer_ = GetComponent<SpriteRenderer>();
    if (CompareTag(Tags::Player)) shootingScript = GetComponent<Shooting>();
}

void Movement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

bool Movement::WeaponIsShooting() const {
    if (CompareTag(Tags::Player)) return shootingScript && shootingScript->isShooting;
    return false;
}

void Movement::Face(bool left) {
    if (spriteRenderer_ && spriteRenderer_->flipX != left) spriteRenderer_->flipX = left;
}

void Movement::Update() {
    Transform* t = transform();
    if (soldierRetreatFromTrench) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isRunning);
        t->Translate({-moveSpeed * Time::deltaTime(), 0, 0});
        Face(true);
        return;
    }
    // A soldier that has reached the trench behind it turns to face the enemy again.
    Face(false);
    if (WeaponIsShooting()) return;  // the weapon drives the animation
    if (insideTrench) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isIdle);
        return;
    }
    SetInfantryAnimation(myAnimator.get(), AnimParams::isRunning);
    t->Translate({moveSpeed * Time::deltaTime(), 0, 0});
}

void Movement::OnTriggerEnter2D(Collider2D* other) {
    if (!other->CompareTag(Tags::TrenchPlayer)) return;
    if (soldierInBattlefield && Trench) {
        if (auto* from = Trench->GetComponent<::Trench>())
            RemoveRef(from->soldiersInBattlefield, gameObject());
    }
    Trench = other->gameObject();
    insideTrench = true;
}
