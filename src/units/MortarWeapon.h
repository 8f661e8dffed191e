// MortarWeapon: what the player's and the enemy's mortar teams share (sight, the shot that places a strike
// marker near the target, the reload); the two components differ in direction, layer and targets.
#pragma once
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Transform.h"

class AudioManager;
class TagSet;

class MortarWeapon : public Component {
public:
    Ref<Transform> shootOffset;
    bool isShooting = false;  // has a target and stands still; read by the movement component
    float minShootDist = 6;
    float maxShootDist = 8;
    float shootDist = 0;
    Ref<Animator> myAnimator;
    Ref<AudioManager> audioManager;
    int audioclipIndexNumber = 5;
    Ref<GameObject> mortarStrike;  // the strike marker template
    bool idleBool = false;         // reloading: fired, and may not start a new shot yet

    // The shot, sent by the firing animation when the round leaves the tube.
    void MortarBulletPS();
    // Into reloading, sent by the firing animation after the shot.
    void WaitBeforeFiringMortar();

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // x of the sight and the aim (1 right, -1 left), the layer the targets stand on, and what they are;
    // each side's component sets them when it is made.
    void Aim(float aim, const char* targetLayer, const TagSet& targets) {
        aim_ = aim;
        targetLayer_ = targetLayer;
        targets_ = &targets;
    }
    Routine timeBeforeMortarHitting();

private:
    Vector2 From() const;
    float aim_ = 1;
    const char* targetLayer_ = "Enemy";
    const TagSet* targets_ = nullptr;
    Runtime<int> mask_;
};
