// MortarWeapon: target search, the shot's strike marker spread around the target, and the reload cycle.
#include "units/MortarWeapon.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"

namespace {
constexpr float kReloadSeconds = 3.0f;
// A shell falls within this much of where the target stood when it was fired (world units): a mortar
// can miss, and a target that walks on may escape it.
constexpr float kSpreadX = 1.5f;
constexpr float kSpreadY = 1.0f;
}  // namespace

void MortarWeapon::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void MortarWeapon::Start() {
    shootDist = Random::Range(minShootDist, maxShootDist);
    mask_ = LayerMask::GetMask({targetLayer_});
}

Vector2 MortarWeapon::From() const {
    return (shootOffset ? shootOffset.get() : transform())->position().xy();
}

void MortarWeapon::Update() {
    const Vector2 sight = transform()->right() * aim_;
    const RaycastHit2D hit = scene()->physics().Raycast(From(), sight, shootDist, *mask_);
    if (!hit) {
        isShooting = false;
        if (myAnimator) myAnimator->SetBool(AnimParams::isShooting, false);
        return;
    }
    if (!targets_ || !targets_->Contains(hit.collider->tag()) || idleBool) return;
    if (myAnimator) {
        myAnimator->SetBool(AnimParams::isShooting, true);
        myAnimator->SetBool(AnimParams::isRunning, false);
        myAnimator->SetBool(AnimParams::isIdle, false);
    }
    isShooting = true;
}

void MortarWeapon::MortarBulletPS() {
    if (audioManager) audioManager->PlayGunSound(audioclipIndexNumber);
    StartCoroutine(timeBeforeMortarHitting());
    const RaycastHit2D hit = scene()->physics().Raycast(From(), {aim_, 0}, shootDist, *mask_);
    if (!hit || !mortarStrike) return;  // the target fell between the sight and the shot
    const Vector3 p = hit.transform->position();
    const float dy = Random::Range(-kSpreadY, kSpreadY);
    const float dx = Random::Range(-kSpreadX, kSpreadX);
    scene()->Instantiate(mortarStrike.get(), {p.x + dx, p.y + dy, 0}, 0);
}

void MortarWeapon::WaitBeforeFiringMortar() {
    if (myAnimator) {
        myAnimator->SetBool(AnimParams::isShooting, false);
        myAnimator->SetBool(AnimParams::isRunning, false);
        myAnimator->SetBool(AnimParams::isIdle, true);
    }
    idleBool = true;  // isShooting stays set: the team keeps standing while it reloads
    if (audioManager) audioManager->PlayGunSound(SoundEntry::kReloadLong);
}

Routine MortarWeapon::timeBeforeMortarHitting() {
    co_await WaitForSeconds(kReloadSeconds);
    idleBool = false;
    isShooting = true;
    if (myAnimator) {
        myAnimator->SetBool(AnimParams::isShooting, true);
        myAnimator->SetBool(AnimParams::isIdle, false);
    }
}
