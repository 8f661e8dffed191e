// FlamethrowerShooting: the start and the per-frame look of the flame.
#include "units/FlamethrowerShooting.h"

#include "platform/Layers.h"
#include "units/FlameJet.h"

void FlamethrowerShooting::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
}

void FlamethrowerShooting::Start() {
    FlameJet::Start(*this);
    mask_ = LayerMask::GetMask({"Enemy"});
}

void FlamethrowerShooting::Update() {
    FlameJet::Look(*this, mask_, TagSets::PlayerFireTargets);
}
