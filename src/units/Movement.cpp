// Movement: speed draw, the four states (retreat, shooting, waiting, running) and trench arrival.
#include "units/Movement.h"

#include <algorithm>
#include <cmath>

#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/FlamethrowerShooting.h"
#include "units/MortarShootingPlayer.h"
#include "units/Shooting.h"

namespace {
constexpr float kSpreadFold = 2.618f;  // per world unit of height; folds the band over the spread a few times
}  // namespace

void SetInfantryAnimation(Animator* animator, const std::string& state) {
    if (!animator) return;
    // Every soldier sets these every frame: the names are interned once, not on each call.
    static const AnimatorParameter running(AnimParams::isRunning), idle(AnimParams::isIdle),
        shooting(AnimParams::isShooting);
    animator->SetBool(running, state == AnimParams::isRunning);
    animator->SetBool(idle, state == AnimParams::isIdle);
    animator->SetBool(shooting, state == AnimParams::isShooting);
}

void Movement::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    spriteRenderer_ = GetComponent<SpriteRenderer>();
    if (CompareTag(Tags::Player)) shootingScript = GetComponent<Shooting>();
    if (CompareTag(Tags::PlayerMortar)) mortarShootingPlayerScript = GetComponent<MortarShootingPlayer>();
    if (CompareTag(Tags::PlayerFlamethrower))
        flameThrowerShootingScript = GetComponent<FlamethrowerShooting>();
}

void Movement::Start() {
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
}

bool Movement::WeaponIsShooting() const {
    if (CompareTag(Tags::Player)) return shootingScript && shootingScript->isShooting;
    if (CompareTag(Tags::PlayerMortar))
        return mortarShootingPlayerScript && mortarShootingPlayerScript->isShooting;
    if (CompareTag(Tags::PlayerFlamethrower))
        return flameThrowerShootingScript && flameThrowerShootingScript->isShooting;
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
    if (insideTrench && settleLeft_ <= 0) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isIdle);
        return;
    }
    if (insideTrench) {
        const float step = std::min(settleLeft_, moveSpeed * Time::deltaTime());
        settleLeft_ -= step;
        SetInfantryAnimation(myAnimator.get(), AnimParams::isRunning);
        t->Translate({step, 0, 0});
        return;
    }
    settleLeft_ = 0;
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
    // A locked trench lets the soldier walk on, whether it or the soldier hears of the contact first.
    insideTrench = !TrenchReleasesOnEntry(other->gameObject(), soldierRetreatFromTrench);
    // Its place along the trench follows from its height in the walking band: spread, and the same every
    // time, without a random draw that would shift every later one.
    const float y = transform()->position().y;
    const float place = std::abs(y * kSpreadFold) - std::floor(std::abs(y * kSpreadFold));
    settleLeft_ = insideTrench && !soldierRetreatFromTrench ? trenchSpread * place : 0;
}
