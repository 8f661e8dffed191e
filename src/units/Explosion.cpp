// Explosion: its sound when it starts, and shielded damage to each hit box that meets it before its own
// collider goes at the end of that frame.
#include "units/Explosion.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Health.h"

void Explosion::Awake() {
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void Explosion::Start() {
    if (!audioManager) return;
    if (isArtillery)
        audioManager->PlayArtilleryExplosionSound(Random::Range(0, 3));
    else
        audioManager->PlayGrenadeExplosionSound(Random::Range(0, 2));
}

void Explosion::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(Tags::SoldierExplosionTag)) return;
    if (auto* h = other->gameObject()->GetComponentInParent<Health>()) h->TakeDamage(damage);
    if (auto* box = GetComponent<Collider2D>()) scene()->Destroy(box);
}

// A blast that met nobody would otherwise stay armed for as long as its smoke is shown, and hurt whoever
// walks into it seconds later (a grenadier into his own grenade's smoke). Its box goes once a collision
// step has seen it: the second step after it started, since it may have been made during the first.
void Explosion::FixedUpdate() {
    if (++*steps_ < 2) return;
    if (auto* box = GetComponent<Collider2D>(); box && box->enabled()) box->SetEnabled(false);
}
