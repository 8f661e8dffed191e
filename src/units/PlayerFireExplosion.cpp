// PlayerFireExplosion: direct damage and the burn flag for each hit box that enters the blast.
#include "units/PlayerFireExplosion.h"

#include "battle/Vocabulary.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "units/Health.h"

namespace {
constexpr float kBlastDamage = 1500;  // hit points, past the shield
}  // namespace

void PlayerFireExplosion::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(Tags::SoldierExplosionTag)) return;
    Health* h = other->gameObject()->GetComponentInParent<Health>();
    if (!h) return;
    h->deathByFlamethrower = true;
    h->health -= kBlastDamage;
}
