// Flare: fired on an arc, it lies burning where it lands or where a stop line catches it, then calls a
// few shells down around itself.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"

class Flare : public Behaviour<Flare> {
public:
    Ref<Rigidbody2D> myRigidbody2D;
    float timer = 3;  // seconds it burns before the shells
    int artilleryStrikeMinAmount = 3;
    int artilleryStrikeMaxAmount = 6;  // never reached: the count is drawn below it
    Ref<GameObject> artilleryStrike;   // one shell
    int artilleryStrikeAmount = 0;     // drawn when it starts

    Routine LandFlare();
    Routine FlareHitStopCollider();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void StopFlare();
    // The burn and the shells, dy drawn from [minDy, maxDy]; the first series to end removes the flare.
    Routine CallShells(float minDy, float maxDy);
};
