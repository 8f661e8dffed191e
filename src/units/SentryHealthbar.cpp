// SentryHealthbar: the bar's fill, every frame.
#include "units/SentryHealthbar.h"

#include "units/Health.h"
#include "units/HealthBar.h"

// Update turns the health into a share of numbToDivideHealthBy each frame; without a Health the
// bar stays untouched.
void SentryHealthbar::Awake() {
    if (!healthScript) healthScript = GetComponent<Health>();
}

void SentryHealthbar::Update() {
    if (healthScript)
        SetHealthBarFill(healthBarImg.get(), HealthBarShare(healthScript->health, numbToDivideHealthBy));
}
