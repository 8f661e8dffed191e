// The rifle fire both sides share.
#include "units/RifleFire.h"

#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/AudioManager.h"
#include "units/Health.h"

namespace RifleFire {
// The steps of rifle fire as free functions. They keep no firing state of their own: the caller
// passes in its timer, flag and effects. Ready gates a shot, Hit deals its damage, Flash shows it
// and Cease ends the firing.
Vector2 Muzzle(const Ref<Transform>& shootOffset, const Transform* soldier) {
    return (shootOffset ? shootOffset.get() : soldier)->position().xy();
}

bool Ready(float& nextFire, float fireRate) {
    const float now = Time::time();
    if (!(now > nextFire)) return false;
    // Counts from now, not from the old nextFire, so a long pause saves up no extra shots: firing
    // at 10.3 with a rate of 1 sets 11.3.
    nextFire = now + fireRate;
    return true;
}

void Hit(const PhysicsScene& physics, const Shot& shot) {
    RaycastHit2D hit = physics.Raycast(shot.from, shot.direction, shot.distance, shot.mask);
    if (hit && shot.targets && shot.targets->Contains(hit.collider->tag()))
        if (auto* h = hit.collider->gameObject()->GetComponent<Health>()) h->TakeDamage(shot.damage);
}

void Cease(bool& isShooting, Animator* animator, ParticleSystem* bulletPS) {
    isShooting = false;
    static const AnimatorParameter shooting(AnimParams::isShooting);
    if (animator) animator->SetBool(shooting, false);
    if (bulletPS) bulletPS->Stop();
}

void Flash(ParticleSystem* bulletPS, AudioManager* audioManager, int clip) {
    if (bulletPS) bulletPS->Play();
    if (audioManager) audioManager->PlayGunSound(clip);
}
}  // namespace RifleFire
