// SurvivalBarbedWire: the shop's wire entanglement. Enemy foot soldiers wade through it at a fraction of
// their pace, under the fire of whoever covers it; vehicles roll over it.
#pragma once
#include "platform/Component.h"

class SurvivalBarbedWire : public Behaviour<SurvivalBarbedWire> {
public:
    float slowdown = 0.35f;  // of an enemy's pace while it is in the wire

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};
