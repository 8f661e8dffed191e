// CustomLevelBunkerShootingPlayer: as the campaign's PlayerBunkerShooting, with the gate that keeps it silent
// while the level is designed.
#include "editor/CustomLevelBunkerShootingPlayer.h"

#include "battle/GameManager.h"
#include "editor/CustomLevelManager.h"
#include "platform/Layers.h"
#include "units/MachineGunNest.h"

namespace {
constexpr float kTowards = 1;  // world x direction of the other side
}  // namespace

void CustomLevelBunkerShootingPlayer::Awake() {
    MachineGunNest::Show(bulletParticleSystem, false);
    if (!customLevelManager) customLevelManager = scene()->FindObjectOfType<CustomLevelManager>();
    if (!gameManager) gameManager = scene()->FindObjectOfType<GameManager>();
}

void CustomLevelBunkerShootingPlayer::Start() {
    MachineGunNest::Start(*this);
    mask_ = LayerMask::GetMask({"Enemy"});
}

void CustomLevelBunkerShootingPlayer::Update() {
    // Without an editor controller nobody can press Play, so the bunker stays silent.
    if (!customLevelManager || !customLevelManager->playButtonClickedOnlyBunkerCheck) {
        MachineGunNest::Show(machinegunFireAnimation, false);
        MachineGunNest::Show(bulletParticleSystem, false);
        isShooting = false;
        return;
    }
    MachineGunNest::Look(*this, kTowards, mask_, TagSets::PlayerFireTargets);
}

void CustomLevelBunkerShootingPlayer::Shoot() {
    MachineGunNest::Shoot(*this, kTowards, mask_, TagSets::PlayerFireTargets);
}

void CustomLevelBunkerShootingPlayer::OnDestroy() {
    MachineGunNest::Show(bulletParticleSystem, false);
}
