// SetWidthElementUI: sizes a UI element to a fraction of its canvas's width, keeping its height.
#pragma once
#include "platform/Component.h"
#include "platform/Transform.h"

class SetWidthElementUI : public Behaviour<SetWidthElementUI> {
public:
    Ref<RectTransform> rectTransform;
    Ref<RectTransform> parentCanvasRectTransform;  // none: the whole logical screen
    float desiredScreenWidth = 1;                  // fraction of the canvas width

    void Start() override;

private:
    Routine FitAtEndOfFrame();
};
