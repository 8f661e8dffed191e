// Grenade: the throw's impulse, the flight time before it lies still, the fuse, and the stop line.
#include "units/Grenade.h"

#include "battle/Vocabulary.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace {
constexpr float kMinImpulse = 3.0f;  // units per second given to a body of mass 1
constexpr float kMaxImpulse = 3.5f;
constexpr float kMinFlight = 1.25f;  // seconds before it lies still
constexpr float kMaxFlight = 2.0f;
constexpr float kFuseAfterRest = 0.5f;  // seconds
}  // namespace

void Grenade::Awake() {
    if (!myRigidbody2D) myRigidbody2D = GetComponent<Rigidbody2D>();
}

void Grenade::Start() {
    const float strength = Random::Range(kMinImpulse, kMaxImpulse);
    if (myRigidbody2D) {
        myRigidbody2D->groundY = transform()->position().y - throwHeight;
        myRigidbody2D->AddForce(transform()->right() * strength, ForceMode2D::Impulse);
    }
    StartCoroutine(LandGrenade());
}

void Grenade::Stop() {
    if (!myRigidbody2D) return;
    myRigidbody2D->velocity = {0, 0};
    myRigidbody2D->gravityScale = 0;
}

void Grenade::GoOff() {
    if (*exploded_) return;
    exploded_ = true;
    if (grenadeExplosion) scene()->Instantiate(grenadeExplosion.get(), transform()->position(), 0);
    scene()->Destroy(gameObject());
}

Routine Grenade::LandGrenade() {
    const float flight = Random::Range(kMinFlight, kMaxFlight);
    co_await WaitForSeconds(flight);
    Stop();
    co_await WaitForSeconds(kFuseAfterRest);
    GoOff();
}

void Grenade::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(Tags::GrenadeStopCollider)) return;
    Stop();
    GoOff();
}
