// The width is taken at the end of the first frame, once the canvas has its size for this screen.
#include "menus/SetWidthElementUI.h"

#include "platform/GameObject.h"

void SetWidthElementUI::Start() {
    if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(transform());
    StartCoroutine(FitAtEndOfFrame());
}

Routine SetWidthElementUI::FitAtEndOfFrame() {
    co_await WaitForEndOfFrame();
    if (!rectTransform) co_return;
    float canvasWidth =
        parentCanvasRectTransform ? parentCanvasRectTransform->WorldRect().w : RectTransform::CanvasRect().w;
    RectTransform* r = rectTransform.get();
    float stretched = r->WorldRect().w - r->sizeDelta.x;  // what the anchors already give it
    r->sizeDelta.x = canvasWidth * desiredScreenWidth - stretched;
}
