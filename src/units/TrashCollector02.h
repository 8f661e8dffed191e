// TrashCollector02: removes its object a fixed time after it starts.
#pragma once
#include "platform/Component.h"

class TrashCollector02 : public Behaviour<TrashCollector02> {
public:
    float timeBeforeDestroy = 1;  // seconds

    void Start() override;
};
