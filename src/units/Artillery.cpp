// Artillery: the shell's second of damage to enemy infantry, its removal and the crater it leaves.
#include "units/Artillery.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "units/Health.h"

namespace {
constexpr float kShellLife = 1.0f;  // seconds

// Soldiers here stand in tall boxes that their comrades' sight rays cross from anywhere in the walking
// band; the figure itself is the hit box on a child. A shell hurts the figures in its area, so a unit is
// met through its hit box when it has one and through its own box only when it has none; otherwise every
// enemy in the shell's column, near or far, would be hit.
bool HasHitBox(const GameObject* unit) {
    for (Transform* c : unit->transform()->children())
        if (c->gameObject()->CompareTag(Tags::SoldierExplosionTag)) return true;
    return false;
}
}  // namespace

void Artillery::Start() {
    Invoke(&Artillery::Remove, kShellLife);
}

void Artillery::Remove() {
    if (artilleryCrater) {
        Transform* at = artilleryCraterSpawnPoint ? artilleryCraterSpawnPoint.get() : transform();
        scene()->Instantiate(artilleryCrater.get(), at->position(), at->rotation());
    }
    scene()->Destroy(gameObject());
}

void Artillery::OnTriggerStay2D(Collider2D* other) {
    if (!other) return;
    GameObject* unit = other->gameObject();
    if (other->CompareTag(Tags::SoldierExplosionTag)) {
        Transform* parent = unit->transform()->parent();
        if (!parent) return;
        unit = parent->gameObject();
    } else if (HasHitBox(unit)) {
        return;
    }
    // Only enemy infantry: tanks, mortar teams and flamethrower troops carry other tags.
    if (!unit->CompareTag(Tags::Enemy)) return;
    if (auto* h = unit->GetComponent<Health>()) h->TakeDamage(damage);
}
