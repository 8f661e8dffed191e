// What the player's and the enemy's flamethrowers share: the start, and the sight ray that switches the
// flame and its fire area on and off.
#pragma once
#include "battle/Vocabulary.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "units/Movement.h"
#include "units/RifleFire.h"

namespace FlameJet {
// The flame out and the fire area hidden: hiding it ends its contact with everyone inside at once, so
// the living stop burning in the same frame (their Health hears the exit).
template <class W>
void Extinguish(W& w) {
    if (w.flameThrowerPS && w.flameThrowerPS->isPlaying()) w.flameThrowerPS->Stop();
    if (w.flameThrowerDamageEffectAndSound && w.flameThrowerDamageEffectAndSound->activeSelf())
        w.flameThrowerDamageEffectAndSound->SetActive(false);
}

template <class W>
void Start(W& w) {
    Extinguish(w);
    w.shootDist = Random::Range(w.minShootDist, w.maxShootDist);
}

// One frame of looking along the unit's own x axis: a target lights the flame, an empty ray puts it out,
// anything else in the way leaves it as it was.
template <class W>
void Look(W& w, int mask, const TagSet& targets) {
    const Vector2 from = RifleFire::Muzzle(w.shootOffset, w.transform());
    RaycastHit2D hit = w.scene()->physics().Raycast(from, w.transform()->right(), w.shootDist, mask);
    if (!hit) {
        w.isShooting = false;
        if (w.myAnimator) w.myAnimator->SetBool(AnimParams::isShooting, false);
        Extinguish(w);
        return;
    }
    if (!targets.Contains(hit.collider->tag())) return;
    w.isShooting = true;
    SetInfantryAnimation(w.myAnimator.get(), AnimParams::isShooting);
    // Playing again every frame would restart the emission and throw a fresh burst each time.
    if (w.flameThrowerPS && !w.flameThrowerPS->isPlaying()) w.flameThrowerPS->Play();
    if (w.flameThrowerDamageEffectAndSound && !w.flameThrowerDamageEffectAndSound->activeSelf())
        w.flameThrowerDamageEffectAndSound->SetActive(true);
}
}  // namespace FlameJet
