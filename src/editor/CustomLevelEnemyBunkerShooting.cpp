// CustomLevelEnemyBunkerShooting: as the campaign's BunkerShooting, with the gate that keeps it silent while
// the level is designed.
#include "editor/CustomLevelEnemyBunkerShooting.h"

#include "battle/GameManager.h"
#include "editor/CustomLevelManager.h"
#include "platform/Layers.h"
#include "units/MachineGunNest.h"

namespace {
constexpr float kTowards = -1;  // world x direction of the other side
}  // namespace

void CustomLevelEnemyBunkerShooting::Awake() {
    MachineGunNest::Show(bulletParticleSystem, false);
    if (!customLevelManager) customLevelManager = scene()->FindObjectOfType<CustomLevelManager>();
    if (!gameManager) gameManager = scene()->FindObjectOfType<GameManager>();
}

void CustomLevelEnemyBunkerShooting::Start() {
    MachineGunNest::Start(*this);
    mask_ = LayerMask::GetMask({"Player"});
}

void CustomLevelEnemyBunkerShooting::Update() {
    // Without an editor controller nobody can press Play, so the bunker stays silent.
    if (!customLevelManager || !customLevelManager->playButtonClickedOnlyBunkerCheck) {
        MachineGunNest::Show(machinegunFireAnimation, false);
        MachineGunNest::Show(bulletParticleSystem, false);
        isShooting = false;
        return;
    }
    MachineGunNest::Look(*this, kTowards, mask_, TagSets::EditorEnemyBunkerTargets);
}

void CustomLevelEnemyBunkerShooting::Shoot() {
    MachineGunNest::Shoot(*this, kTowards, mask_, TagSets::EditorEnemyBunkerTargets);
}

void CustomLevelEnemyBunkerShooting::OnDestroy() {
    MachineGunNest::Show(bulletParticleSystem, false);
}
