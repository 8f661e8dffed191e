// BunkerDamage: a bunker's wear: the damage sprite for its health, its health bar, and the one wreck it
// leaves when it falls.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class Health;

class BunkerDamage : public Behaviour<BunkerDamage> {
public:
    Ref<Health> healthScript;
    std::vector<Sprite> bunkerDamageSprites;  // one per wear threshold, least worn first
    Ref<SpriteRenderer> mySpriteRenderer;
    Ref<Animator> myAnimator;
    Ref<SpriteRenderer> healthBarImg;
    int numbToDivideHealthBy = 20000;  // the health shown as a full bar
    Ref<GameObject> deadBunker;        // the wreck
    bool hasBeenInstantiated = false;  // the wreck has been created

    // Shows the wear and, once health is gone, leaves the wreck. Runs on a schedule and every frame from
    // Health after the bunker's health is gone, so it must tolerate being called again and again.
    void CheckHealth();

    // The wear threshold index health h has reached (0 to 5), or -1 above the first.
    static int WearStage(float h);

    void Awake() override;
    void Start() override;
};
