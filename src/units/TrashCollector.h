// TrashCollector: leaves one randomly sized crater where an explosion was, then removes the explosion.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class TrashCollector : public Behaviour<TrashCollector> {
public:
    float destroyTime = 1;  // seconds
    RefList<GameObject> bombcraters;
    float randomRangeMinSize = 1;
    float randomRangeMaxSize = 1;

    void Start() override;
};
