// The fade shared by corpses and markers: white, alpha falling from 1 to 0 over a duration.
#pragma once
#include <algorithm>

#include "platform/Render.h"
#include "platform/Time.h"

// One frame of a fade: grows startTime by the frame time and sets the sprite's colour, until startTime
// has passed duration.
inline void FadeStep(float& startTime, float duration, SpriteRenderer* sprite, Color tint = Color::white()) {
    if (startTime > duration) return;
    startTime += Time::deltaTime();
    float alpha = 1 - std::min(1.0f, duration > 0 ? startTime / duration : 1.0f);
    if (sprite) sprite->color = {tint.r, tint.g, tint.b, alpha};
}
