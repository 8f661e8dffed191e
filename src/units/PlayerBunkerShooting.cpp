// PlayerBunkerShooting: the start, the per-frame look and the burst.
#include "units/PlayerBunkerShooting.h"

#include "platform/Layers.h"
#include "units/MachineGunNest.h"

namespace {
constexpr float kTowards = 1;  // world x direction of the other side
}  // namespace

void PlayerBunkerShooting::Awake() {
    MachineGunNest::Show(bulletParticleSystem, false);
}

void PlayerBunkerShooting::Start() {
    MachineGunNest::Start(*this);
    mask_ = LayerMask::GetMask({"Enemy"});
}

void PlayerBunkerShooting::Update() {
    MachineGunNest::Look(*this, kTowards, mask_, TagSets::PlayerFireTargets);
}

void PlayerBunkerShooting::Shoot() {
    MachineGunNest::Shoot(*this, kTowards, mask_, TagSets::PlayerFireTargets);
}

void PlayerBunkerShooting::OnDestroy() {
    MachineGunNest::Show(bulletParticleSystem, false);
}
