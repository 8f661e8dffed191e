// GasAttack: the gas cloud's count of the soldiers who walk into it; every mortalityRate-th is doomed.
#pragma once
#include "platform/Component.h"

class GasAttack : public Behaviour<GasAttack> {
public:
    int mortalityRate = 3;  // 0: nobody is gassed
    int counter = 0;        // eligible entries so far, in order, for this cloud

    void OnTriggerEnter2D(Collider2D* other) override;
};
