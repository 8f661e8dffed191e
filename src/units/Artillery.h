// Artillery: one shell of the player's artillery strike, hurting enemy infantry every physics step while
// they stay in its area, gone after a second, leaving a crater.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class Artillery : public Behaviour<Artillery> {
public:
    int damage = 5;  // hit points per physics step
    Ref<GameObject> artilleryCrater;
    Ref<Transform> artilleryCraterSpawnPoint;

    void Start() override;
    void OnTriggerStay2D(Collider2D* other) override;

private:
    // The shell's end: the crater, then the shell itself.
    void Remove();
};
