// FlamethrowerShootingEnemy: the start and the per-frame look of the flame.
#include "units/FlamethrowerShootingEnemy.h"

#include "platform/Layers.h"
#include "units/FlameJet.h"

void FlamethrowerShootingEnemy::Awake() {
    if (!myAnimator) myAnimator = GetComponent<Animator>();
}

void FlamethrowerShootingEnemy::Start() {
    FlameJet::Start(*this);
    mask_ = LayerMask::GetMask({"Player"});
}

void FlamethrowerShootingEnemy::Update() {
    FlameJet::Look(*this, mask_, TagSets::EnemyFireTargets);
}
