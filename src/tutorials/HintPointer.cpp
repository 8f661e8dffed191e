// Placement of a tutorial hint over its target, on real time so it bobs even while the battle is frozen.
#include "tutorials/HintPointer.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr float kGap = 6;              // canvas pixels between the hint and its target
constexpr float kBobHeight = 12;       // canvas pixels
constexpr float kBobPerSecond = 1.6f;  // bobs per second
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void HintPointer::LateUpdate() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    GameObject* t = target.get();
    auto* rt = t ? dynamic_cast<RectTransform*>(t->transform()) : nullptr;
    if (!self || !rt) return;
    RectTransform::Rect r = rt->WorldRect();
    float bob = kBobHeight * 0.5f * (1 + std::sin(Time::realtimeSinceStartup() * kBobPerSecond * kTwoPi));
    // The hint hangs on the canvas's bottom-left corner, so canvas coordinates are its position.
    self->anchorMin = self->anchorMax = {0, 0};
    if (below) {
        self->pivot = {0.5f, 1};
        self->anchoredPosition = {r.x + r.w / 2, r.y - kGap - bob};
    } else {
        self->pivot = {0.5f, 0};
        self->anchoredPosition = {r.x + r.w / 2, r.y + r.h + kGap + bob};
    }
}
