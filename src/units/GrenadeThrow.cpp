// GrenadeThrow: the throwing interval, the animation trigger and the grenade let go at the spawn point.
#include "units/GrenadeThrow.h"

#include "battle/Vocabulary.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace {
// Repeats a throw at one fixed interval. Each repeat only sets the animator's trigger; the grenade
// itself is created when the animation sends the event bound here by name.
const bool kSpawnGrenadeBound =
    AnimationEvents::Bind<GrenadeThrow>("SpawnGrenade", &GrenadeThrow::SpawnGrenade);
}  // namespace

void GrenadeThrow::Awake() {
    (void)kSpawnGrenadeBound;
    if (!myAnimator) myAnimator = GetComponent<Animator>();
}

void GrenadeThrow::Start() {
    // One draw serves as first delay and period: 4.2 means throws at 4.2, 8.4 and 12.6 seconds.
    const float interval = Random::Range(grenadeThrowMinSec, grenadeThrowMaxSec);
    InvokeRepeating(&GrenadeThrow::ThrowGrenade, interval, interval);
}

void GrenadeThrow::ThrowGrenade() {
    if (myAnimator) myAnimator->SetTrigger(AnimParams::throwGrenadeTrigger);
}

void GrenadeThrow::SpawnGrenade() {
    if (!grenade) return;
    const Transform* at = grenadeSpawnPoint ? grenadeSpawnPoint.get() : transform();
    scene()->Instantiate(grenade.get(), at->position(), at->rotation());
}
