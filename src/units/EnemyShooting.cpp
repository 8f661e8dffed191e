// EnemyShooting: the enemy rifle's target search, fire cadence, damage ray and approach-zone hold.
#include "units/EnemyShooting.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Movement.h"
#include "units/RifleFire.h"

namespace {
// Ties the animation event named "BulletPS" to the method during static initialisation, so the
// string must match the name used in the animation.
const bool kBulletPSBound = AnimationEvents::Bind<EnemyShooting>("BulletPS", &EnemyShooting::BulletPS);
}  // namespace

bool EnemyShooting::IsTarget(const std::string& tag) {
    return TagSets::EnemyFireTargets.Contains(tag);
}

void EnemyShooting::Awake() {
    (void)kBulletPSBound;
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void EnemyShooting::Start() {
    // Drawn once per soldier, so with unequal limits soldiers open fire at different distances.
    shootDist = Random::Range(minShootDist, maxShootDist);
    playerMask_ = LayerMask::GetMask({"Player"});
}

Vector2 EnemyShooting::Muzzle() const {
    return RifleFire::Muzzle(shootOffset, transform());
}

void EnemyShooting::Update() {
    Vector2 right = transform()->right();
    // The ray tests only the Player layer, so colliders on other layers neither block it nor count
    // as targets.
    RaycastHit2D hit = scene()->physics().Raycast(Muzzle(), right * -1.0f, shootDist, playerMask_);
    if (!hit) {
        RifleFire::Cease(isShooting, myAnimator.get(), bulletPS.get());
        return;
    }
    if (IsTarget(hit.collider->tag()) && !closeToTrenchEnemy) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isShooting);
        Shoot();
    }
    // Anything else in the way (or holding fire on the approach) leaves the soldier as it was.
}

void EnemyShooting::Shoot() {
    // Set before the cadence check, so the flag holds between rounds too. EnemyMovement reads it
    // and would otherwise walk the soldier forward between shots.
    isShooting = true;
    if (!RifleFire::Ready(nextFire, fireRate)) return;
    // Damage follows fireRate here, while flash and sound come from the animation through
    // BulletPS, so changing one timing does not change the other.
    RifleFire::Hit(scene()->physics(),
                   {Muzzle(), {-1, 0}, shootDist, playerMask_, &TagSets::EnemyFireTargets, damage});
}

void EnemyShooting::BulletPS() {
    RifleFire::Flash(bulletPS.get(), audioManager.get(), audioclipIndexNumber);
    // Only the sniper's gun sound, index 3, is followed by a bolt sound; other indexes play their
    // shot alone.
    if (audioclipIndexNumber == SoundEntry::kSniperShot)
        Invoke(&EnemyShooting::WorkTheBolt, RifleFire::kBoltHeardAfter);
}

void EnemyShooting::WorkTheBolt() {
    if (audioManager) audioManager->PlayGunSound(SoundEntry::kReloadShort);
}

void EnemyShooting::OnDisable() {
    if (bulletPS) bulletPS->Stop();
}

// The approach zone raises the hold and the trench itself lifts it. In between, Update skips Shoot
// even with a target in sight, so a soldier not already firing keeps running to the trench instead
// of stopping short of it.
void EnemyShooting::OnTriggerEnter2D(Collider2D* other) {
    if (other->CompareTag(Tags::CloseToTrenchEnemy))
        closeToTrenchEnemy = true;
    else if (other->CompareTag(Tags::TrenchEnemy))
        closeToTrenchEnemy = false;
}
