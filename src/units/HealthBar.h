// The health bar of bunkers and sentries: a sprite over the unit whose width shows the share of health
// left, pinned at its left end.
#pragma once
#include <algorithm>

#include "platform/Render.h"
#include "platform/Transform.h"

// Shows fill (clamped to 0..1) as the bar's width; the bar's sprite has its pivot at its left end.
inline void SetHealthBarFill(SpriteRenderer* bar, float fill) {
    if (!bar) return;
    const float f = std::clamp(fill, 0.0f, 1.0f);
    Transform* t = bar->transform();
    const Vector3 s = t->localScale();
    if (s.x != f) t->SetLocalScale({f, s.y, s.z});
}
// The share a bar shows: health over the health shown as full, 0 when no full value is set.
inline float HealthBarShare(float health, int full) {
    return full > 0 ? health / float(full) : 0.0f;
}
