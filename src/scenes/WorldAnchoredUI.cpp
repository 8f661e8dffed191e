// WorldAnchoredUI: the group's anchored position is the target's screen point; canvas and screen share
// the reference resolution.
#include "scenes/WorldAnchoredUI.h"

#include "platform/Camera.h"

void WorldAnchoredUI::LateUpdate() {
    Follow();
}

void WorldAnchoredUI::Follow() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    Camera* cam = Camera::main();
    if (!rt || !cam || !target) return;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = cam->WorldToScreenPoint(target->position() + offset);
}
