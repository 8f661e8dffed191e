// What the enemy's and the player's bunkers share: the hidden bullets at creation, the range drawn at
// start, the sight ray and the burst that hurts the first target in line.
#pragma once
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "units/RifleFire.h"

namespace MachineGunNest {
inline void Show(const Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
// Shows an effect whose looping sound must be heard again each time it comes back: hiding it silenced
// the voice, and a source plays by itself only the first time it starts.
inline void ShowWithSound(const Ref<GameObject>& g) {
    Show(g, true);
    if (!g) return;
    if (auto* src = g->GetComponent<AudioSource>(); src && src->clip && !src->isPlaying()) src->Play();
}

template <class B>
void Start(B& b) {
    b.shootDist = Random::Range(b.minShootDist, b.maxShootDist);
}

// The burst: bullets shown, the bunker marked as firing, and at its cadence one damage ray along the
// world x axis towards the other side.
template <class B>
void Shoot(B& b, float towards, int mask, const TagSet& targets) {
    Show(b.bulletParticleSystem, true);
    b.isShooting = true;
    if (!RifleFire::Ready(b.nextFire, b.fireRate)) return;
    RifleFire::Hit(b.scene()->physics(), {RifleFire::Muzzle(b.shootOffset, b.transform()),
                                          {towards, 0},
                                          b.shootDist,
                                          mask,
                                          &targets,
                                          b.damage});
}

// One frame of looking: along the bunker's own x axis, negated for the enemy's (which faces left).
template <class B>
void Look(B& b, float towards, int mask, const TagSet& targets) {
    const Vector2 from = RifleFire::Muzzle(b.shootOffset, b.transform());
    RaycastHit2D hit =
        b.scene()->physics().Raycast(from, b.transform()->right() * towards, b.shootDist, mask);
    if (!hit) {
        b.isShooting = false;
        Show(b.bulletParticleSystem, false);
        Show(b.machinegunFireAnimation, false);
        return;
    }
    if (!targets.Contains(hit.collider->tag())) return;
    ShowWithSound(b.machinegunFireAnimation);
    Shoot(b, towards, mask, targets);
}
}  // namespace MachineGunNest
