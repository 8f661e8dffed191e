// PositionRendererSorter: draws lower objects in front of higher ones by their height on the strip.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class PositionRendererSorter : public Behaviour<PositionRendererSorter> {
public:
    int sortingOrderBase = 1000;
    bool runOnlyOnce = false;  // objects that never move sort once and drop the component
    float timer = 0;           // seconds until the next refresh
    float timerMax = 0.1f;     // seconds between refreshes
    Ref<Renderer> myRenderer;

    void Awake() override;
    void LateUpdate() override;
};
