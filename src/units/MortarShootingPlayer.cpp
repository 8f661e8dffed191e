// MortarShootingPlayer: right, the "Enemy" layer, the enemy's infantry, tanks, mortars and bunkers.
#include "units/MortarShootingPlayer.h"

#include "battle/Vocabulary.h"

namespace {
const bool kShotBound =
    AnimationEvents::Bind<MortarShootingPlayer>("MortarBulletPS", &MortarShootingPlayer::MortarBulletPS);
const bool kReloadBound = AnimationEvents::Bind<MortarShootingPlayer>(
    "WaitBeforeFiringMortar", &MortarShootingPlayer::WaitBeforeFiringMortar);
}  // namespace

MortarShootingPlayer::MortarShootingPlayer() {
    (void)kShotBound;
    (void)kReloadBound;
    Aim(1.0f, "Enemy", TagSets::PlayerMortarTargets);
}
