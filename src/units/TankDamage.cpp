// TankDamage: every 0.1 s the wear sprite of the deepest threshold the health has passed, and the bar.
#include "units/TankDamage.h"

#include <algorithm>

#include "platform/Transform.h"
#include "units/Health.h"

namespace {
constexpr float kCheckPeriod = 0.1f;  // seconds, also the wait before the first check
}  // namespace

void TankDamage::Awake() {
    if (!healthScript) healthScript = GetComponent<Health>();
    if (!mySpriteRenderer) mySpriteRenderer = GetComponent<SpriteRenderer>();
}

void TankDamage::Start() {
    InvokeRepeating(&TankDamage::CheckHealth, kCheckPeriod, kCheckPeriod);
}

float TankDamage::Fill() const {
    if (!healthScript || numbToDivideHealthBy <= 0) return 0;
    return std::clamp(healthScript->health / float(numbToDivideHealthBy), 0.0f, 1.0f);
}

void TankDamage::CheckHealth() {
    if (!healthScript) return;
    const float health = healthScript->health;
    // Thresholds fall, so each later one that matches shows heavier wear over the one before.
    const size_t stages = std::min(tankDamage.size(), tankDamageSprites.size());
    for (size_t k = 0; k < stages; ++k) {
        if (health > float(tankDamage[k])) continue;
        if (mySpriteRenderer) mySpriteRenderer->sprite = tankDamageSprites[k];
        if (myAnimator) myAnimator->SetEnabled(false);
    }
    if (healthBarImg) {
        Transform* bar = healthBarImg->transform();
        Vector3 s = bar->localScale();
        bar->SetLocalScale({Fill(), s.y, s.z});
    }
}
