// TankDamage: a tank's wear on its sprite, stage by stage as its health falls, and its health bar.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Render.h"

class Health;

class TankDamage : public Behaviour<TankDamage> {
public:
    Ref<Health> healthScript;
    std::vector<Sprite> tankDamageSprites;  // one per threshold, lightest wear first
    Ref<SpriteRenderer> mySpriteRenderer;
    Ref<Animator> myAnimator;  // stopped once a wear sprite shows, so that it cannot draw over it
    // The bar's fill: a sprite whose pivot is its left edge, scaled along x by the share of health left.
    Ref<SpriteRenderer> healthBarImg;
    int numbToDivideHealthBy = 100;  // the health that shows as a full bar
    std::vector<int> tankDamage;     // health at or below which each wear sprite shows, falling

    // The share of the bar that health shows, 0 to 1.
    float Fill() const;
    void CheckHealth();

    void Awake() override;
    void Start() override;
};
