// MortarShooting: left, the "Player" layer, the player's infantry, tanks and mortars.
#include "units/MortarShooting.h"

#include "battle/Vocabulary.h"

namespace {
const bool kShotBound =
    AnimationEvents::Bind<MortarShooting>("MortarBulletPS", &MortarShooting::MortarBulletPS);
const bool kReloadBound =
    AnimationEvents::Bind<MortarShooting>("WaitBeforeFiringMortar", &MortarShooting::WaitBeforeFiringMortar);
}  // namespace

MortarShooting::MortarShooting() {
    (void)kShotBound;
    (void)kReloadBound;
    Aim(-1.0f, "Player", TagSets::EnemyMortarTargets);
}
