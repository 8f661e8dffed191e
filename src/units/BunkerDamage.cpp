// BunkerDamage: the wear sprites at fixed health thresholds, the health bar and the single wreck.
#include "units/BunkerDamage.h"

#include <array>

#include "platform/Scene.h"
#include "platform/Transform.h"
#include "units/Health.h"
#include "units/HealthBar.h"

namespace {
// Hit points at or below which each wear sprite shows. They are absolute, so a bunker built with less
// health than the first starts already worn.
constexpr std::array<float, 6> kWearThresholds = {17000, 14000, 11000, 8000, 5000, 2000};
constexpr float kCheckPeriod = 0.1f;  // seconds, and before the first check
}  // namespace

int BunkerDamage::WearStage(float h) {
    int stage = -1;
    for (size_t k = 0; k < kWearThresholds.size(); ++k)
        if (h <= kWearThresholds[k]) stage = int(k);
    return stage;
}

void BunkerDamage::Awake() {
    if (!healthScript) healthScript = GetComponent<Health>();
    if (!mySpriteRenderer) mySpriteRenderer = GetComponent<SpriteRenderer>();
    if (!myAnimator) myAnimator = GetComponent<Animator>();
}

void BunkerDamage::Start() {
    InvokeRepeating(&BunkerDamage::CheckHealth, kCheckPeriod, kCheckPeriod);
}

void BunkerDamage::CheckHealth() {
    if (!healthScript) return;
    const float h = healthScript->health;
    const int stage = WearStage(h);
    if (stage >= 0 && size_t(stage) < bunkerDamageSprites.size() && mySpriteRenderer)
        mySpriteRenderer->sprite = bunkerDamageSprites[size_t(stage)];
    // The bunker's removal waits for the end of the frame, and Health calls again every frame until then.
    if (h <= 0 && !hasBeenInstantiated) {
        Transform* t = transform();
        if (deadBunker) scene()->Instantiate(deadBunker.get(), t->position(), t->rotation());
        hasBeenInstantiated = true;
        scene()->Destroy(gameObject());
    }
    SetHealthBarFill(healthBarImg.get(), HealthBarShare(h, numbToDivideHealthBy));
}
