// HitFlash: the flash of the figure and the puff of specks that show a hit on the soldier who takes it.
#include "units/HitFlash.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void HitFlash::Hit(bool fatal) {
    if (fatal) {
        // The body is replaced by its corpse in this frame: the puff is left behind on its own.
        if (deathPuff && scene())
            scene()->Instantiate(deathPuff.get(), transform()->position() + deathPuffOffset, 0);
        return;
    }
    if (spriteRenderer) {
        if (!flashing_) base_ = spriteRenderer->color;
        spriteRenderer->color = flashColor;
    }
    flashing_ = true;
    flashLeft_ = flashTime;
    if (puff) {
        puff->SetEnabled(true);
        puff->Play();
        puffLeft_ = puffTime;
    }
    SetEnabled(true);
}

void HitFlash::Update() {
    const float dt = Time::deltaTime();
    if (flashing_) {
        flashLeft_ = flashLeft_ - dt;
        if (spriteRenderer) {
            const float t = flashTime > 0 ? std::clamp(1 - float(flashLeft_) / flashTime, 0.0f, 1.0f) : 1;
            const Color b = base_;
            spriteRenderer->color = {flashColor.r + (b.r - flashColor.r) * t,
                                     flashColor.g + (b.g - flashColor.g) * t,
                                     flashColor.b + (b.b - flashColor.b) * t, b.a};
        }
        if (flashLeft_ <= 0) flashing_ = false;
    }
    if (puff && puff->enabled()) {
        puffLeft_ = puffLeft_ - dt;
        if (puffLeft_ <= 0) {
            puff->Clear();
            puff->SetEnabled(false);
        }
    }
    if (!flashing_ && !(puff && puff->enabled())) End();
}

void HitFlash::End() {
    if (spriteRenderer) spriteRenderer->color = base_;
    SetEnabled(false);
}
