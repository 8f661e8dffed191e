// DestroyOnTrigger: a zone that removes the units of one layer outright, sparing tanks unless told not to.
#pragma once
#include "platform/Component.h"

class DestroyOnTrigger : public Behaviour<DestroyOnTrigger> {
public:
    int layer = 8;  // the layer number whose objects the zone removes
    bool destroyTanks = false;

    void OnTriggerEnter2D(Collider2D* other) override;
};
