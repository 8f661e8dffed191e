// BunkerShooting: the start, the per-frame look and the burst.
#include "units/BunkerShooting.h"

#include "platform/Layers.h"
#include "units/MachineGunNest.h"

namespace {
constexpr float kTowards = -1;  // world x direction of the other side
}  // namespace

void BunkerShooting::Awake() {
    MachineGunNest::Show(bulletParticleSystem, false);
}

void BunkerShooting::Start() {
    MachineGunNest::Start(*this);
    mask_ = LayerMask::GetMask({"Player"});
}

void BunkerShooting::Update() {
    MachineGunNest::Look(*this, kTowards, mask_, TagSets::EnemyFireTargets);
}

void BunkerShooting::Shoot() {
    MachineGunNest::Shoot(*this, kTowards, mask_, TagSets::EnemyFireTargets);
}

void BunkerShooting::OnDestroy() {
    MachineGunNest::Show(bulletParticleSystem, false);
}
