// Grenade: flies from the thrower's hand under gravity, comes to rest, and goes off; at once if it meets
// a stop line.
#pragma once
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"

class Grenade : public Behaviour<Grenade> {
public:
    Ref<Rigidbody2D> myRigidbody2D;
    Ref<GameObject> grenadeExplosion;
    // How far above the thrower's feet it leaves the hand (world units): it lands back on that band.
    float throwHeight = 0.8f;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    Routine LandGrenade();
    void Stop();
    void GoOff();
    Runtime<bool> exploded_;
};
