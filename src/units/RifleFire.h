// What the player's and the enemy's rifles share: the muzzle, the fire cadence, the damage ray of a shot,
// ceasing fire and the visible shot.
#pragma once
#include "battle/Vocabulary.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Animator;
class AudioManager;
class ParticleSystem;
class PhysicsScene;
class Transform;

namespace RifleFire {
constexpr float kBoltHeardAfter = 0.7f;  // seconds from a sniper's shot to his bolt being worked

// The world point shots leave from: the muzzle child when the soldier has one, else the soldier itself.
Vector2 Muzzle(const Ref<Transform>& shootOffset, const Transform* soldier);

// The cadence: true when the game time is strictly past nextFire, which then moves on by fireRate.
bool Ready(float& nextFire, float fireRate);

// One shot's damage ray: the first collider on the mask within distance takes the damage when it bears a
// tag of targets (anything else in the way takes the bullet).
struct Shot {
    Vector2 from;
    Vector2 direction;
    float distance = 0;
    int mask = 0;
    const TagSet* targets = nullptr;
    int damage = 0;
};
void Hit(const PhysicsScene& physics, const Shot& shot);

// Nothing to shoot at: the soldier leaves its shooting pose and the muzzle flash stops.
void Cease(bool& isShooting, Animator* animator, ParticleSystem* bulletPS);

// The visible and audible shot, sent by the shooting animation.
void Flash(ParticleSystem* bulletPS, AudioManager* audioManager, int clip);
}  // namespace RifleFire
