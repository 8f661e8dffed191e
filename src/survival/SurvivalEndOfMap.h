// SurvivalEndOfMap: the trigger beyond the far end of the survival battlefield that sends player units
// back to the start, so that they walk the field again.
#pragma once
#include "platform/Component.h"

class Collider2D;

class SurvivalEndOfMap : public Behaviour<SurvivalEndOfMap> {
public:
    static constexpr float kRestartX = -8.0f;  // world x where a wrapped unit walks on from

    void OnTriggerEnter2D(Collider2D* other) override;
};
