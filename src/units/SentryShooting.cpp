// SentryShooting: the sight ray, the halt by distance, the animation states and the burst.
#include "units/SentryShooting.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "units/MachineGunNest.h"

namespace {
// Each frame one sight ray decides effects, animation, shots and isShooting, which SentryMovement
// reads to halt. No hit clears them all, a hit on a target tag fires, and a hit on anything else
// leaves the last state standing. Shoot runs on every frame with a target and keeps its own
// cadence.
constexpr float kTowards = 1;  // the sentry fights to the right
}  // namespace

void SentryShooting::Start() {
    // Drawn once and used by both the sight ray and the damage ray, so the two reach equally far.
    shootDist = Random::Range(minShootDist, maxShootDist);
    MachineGunNest::Show(machinegunFireSound, false);
    MachineGunNest::Show(bulletPS, false);
    MachineGunNest::Show(bulletShellsPS, false);
    mask_ = LayerMask::GetMask({"Enemy"});
}

void SentryShooting::Animate(bool walking, bool shooting, bool shootingAndWalking) {
    if (!myAnimator) return;
    myAnimator->SetBool(AnimParams::isShootingAndWalking, shootingAndWalking);
    myAnimator->SetBool(AnimParams::isShooting, shooting);
    myAnimator->SetBool(AnimParams::isWalking, walking);
}

void SentryShooting::Update() {
    const Vector2 from = RifleFire::Muzzle(shootOffset, transform());
    RaycastHit2D hit = scene()->physics().Raycast(from, transform()->right(), shootDist, mask_);
    if (!hit) {
        isShooting = false;
        Animate(true, false, false);
        MachineGunNest::Show(bulletPS, false);
        MachineGunNest::Show(bulletShellsPS, false);
        MachineGunNest::Show(machinegunFireSound, false);
        return;
    }
    if (!TagSets::PlayerFireTargets.Contains(hit.collider->tag())) return;
    MachineGunNest::Show(bulletPS, true);
    MachineGunNest::Show(bulletShellsPS, true);
    Shoot();
    const Vector2 target = hit.collider->transform()->position().xy();
    const float d = (target - transform()->position().xy()).magnitude();
    // With the default of 3, a target 5 units off is fired at on the move and this stays false; at
    // 3 or nearer it turns true and the walk stops.
    isShooting = d <= maxDistanceToEnemy;
    Animate(false, isShooting, !isShooting);
}

void SentryShooting::Shoot() {
    // Comes before the cadence test, hence on every frame with a target, not only on those that
    // deal damage.
    MachineGunNest::ShowWithSound(machinegunFireSound);
    if (!RifleFire::Ready(nextFire, fireRate)) return;
    RifleFire::Hit(scene()->physics(), {RifleFire::Muzzle(shootOffset, transform()),
                                        {kTowards, 0},
                                        shootDist,
                                        mask_,
                                        &TagSets::PlayerFireTargets,
                                        damage});
}
