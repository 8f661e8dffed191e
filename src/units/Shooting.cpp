// Shooting: the player rifle's target search, fire cadence, damage ray and muzzle effects.
#include "units/Shooting.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Movement.h"
#include "units/RifleFire.h"

namespace {
// Each frame, unless the soldier retreats, a ray from the muzzle looks for an enemy. A target
// brings the shooting pose and a call to Shoot, which deals damage at the pace of fireRate;
// anything else ceases fire. Flash and sound come by another path: the animation calls BulletPS
// through the name bound here, so they follow the animation and not nextFire.
const bool kBulletPSBound = AnimationEvents::Bind<Shooting>("BulletPS", &Shooting::BulletPS);
}  // namespace

bool Shooting::IsTarget(const std::string& tag) {
    return TagSets::PlayerFireTargets.Contains(tag);
}

void Shooting::Awake() {
    (void)kBulletPSBound;
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    if (!movement) movement = GetComponent<Movement>();
    // Templates come with the scene's dispatcher already set; a scan of the scene per clone would cost.
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void Shooting::Start() {
    shootDist = Random::Range(minShootDist, maxShootDist);
    Enemy = LayerMask::GetMask({"Enemy"});
}

Vector2 Shooting::Muzzle() const {
    return RifleFire::Muzzle(shootOffset, transform());
}

void Shooting::Update() {
    // Skips the cease as well, so isShooting keeps its last value. Movement tests the retreat
    // before the weapon, so a leftover true does not stop the walk back.
    if (movement && movement->soldierRetreatFromTrench) return;
    RaycastHit2D hit = scene()->physics().Raycast(Muzzle(), transform()->right(), shootDist, Enemy);
    if (hit && IsTarget(hit.collider->tag())) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isShooting);
        Shoot();
        return;
    }
    RifleFire::Cease(isShooting, myAnimator.get(), bulletPS.get());
}

void Shooting::Shoot() {
    // Set before the cadence test: it means a target is in sight, not that a shot was just fired,
    // and Movement stands still on it between shots.
    isShooting = true;
    if (!RifleFire::Ready(nextFire, fireRate)) return;
    RifleFire::Hit(scene()->physics(),
                   {Muzzle(), {1, 0}, shootDist, Enemy, &TagSets::PlayerFireTargets, damage});
}

void Shooting::BulletPS() {
    RifleFire::Flash(bulletPS.get(), audioManager.get(), audioclipIndexNumber);
    if (audioclipIndexNumber == SoundEntry::kSniperShot)
        Invoke(&Shooting::WorkTheBolt, RifleFire::kBoltHeardAfter);
}

void Shooting::WorkTheBolt() {
    if (audioManager) audioManager->PlayGunSound(SoundEntry::kReloadShort);
}

void Shooting::OnDisable() {
    // Update no longer runs once disabled, so Cease cannot stop the flash.
    if (bulletPS) bulletPS->Stop();
}

void Shooting::OnTriggerEnter2D(Collider2D* other) {
    if (other->CompareTag(Tags::CloseToTrenchPlayer))
        closeToTrenchPlayer = true;
    else if (other->CompareTag(Tags::TrenchPlayer))
        closeToTrenchPlayer = false;
}
