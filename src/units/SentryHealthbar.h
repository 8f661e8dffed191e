// SentryHealthbar: the bar over the sentry that shows its health.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class Health;

class SentryHealthbar : public Behaviour<SentryHealthbar> {
public:
    Ref<Health> healthScript;
    Ref<SpriteRenderer> healthBarImg;
    int numbToDivideHealthBy = 1000;  // the health shown as a full bar

    void Awake() override;
    void Update() override;
};
