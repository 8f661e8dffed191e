// Flare: the throw, the two ways of coming to rest, and the shells the first finished series calls.
#include "units/Flare.h"

#include <cmath>

#include "battle/Vocabulary.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {
constexpr float kMinImpulse = 3.0f;  // along the flare's own x axis
constexpr float kMaxImpulse = 3.5f;
constexpr float kMinFlight = 2.0f;  // seconds before it lies still, unless a stop line catches it
constexpr float kMaxFlight = 3.0f;
constexpr float kShellInterval = 0.5f;  // seconds before each shell
constexpr float kSpreadX = 1.0f;        // world units either side
constexpr float kLyingMinDy = -1.0f;    // world units around the flare where it lies
constexpr float kLyingMaxDy = 1.0f;
constexpr float kStoppedMinDy = 0.5f;  // caught on a stop line: the shells fall beyond it
constexpr float kStoppedMaxDy = 1.5f;
}  // namespace

void Flare::Awake() {
    if (!myRigidbody2D) myRigidbody2D = GetComponent<Rigidbody2D>();
}

void Flare::Start() {
    // Fired from the band, it comes down in the band where it was fired, unless a stop line catches it.
    if (myRigidbody2D && !std::isfinite(myRigidbody2D->groundY))
        myRigidbody2D->groundY = transform()->position().y;
    artilleryStrikeAmount = Random::Range(artilleryStrikeMinAmount, artilleryStrikeMaxAmount);
    const float strength = Random::Range(kMinImpulse, kMaxImpulse);
    if (myRigidbody2D) myRigidbody2D->AddForce(transform()->right() * strength, ForceMode2D::Impulse);
    StartCoroutine(LandFlare());
}

void Flare::StopFlare() {
    if (!myRigidbody2D) return;
    myRigidbody2D->velocity = {0, 0};
    myRigidbody2D->gravityScale = 0;
}

Routine Flare::LandFlare() {
    co_await WaitForSeconds(Random::Range(kMinFlight, kMaxFlight));
    StopFlare();
    co_await CallShells(kLyingMinDy, kLyingMaxDy);
}

Routine Flare::FlareHitStopCollider() {
    co_await CallShells(kStoppedMinDy, kStoppedMaxDy);
}

Routine Flare::CallShells(float minDy, float maxDy) {
    co_await WaitForSeconds(timer);
    for (int i = 0; i < artilleryStrikeAmount; ++i) {
        const float dy = Random::Range(minDy, maxDy);
        const float dx = Random::Range(-kSpreadX, kSpreadX);
        co_await WaitForSeconds(kShellInterval);
        const Vector3 p = transform()->position();
        if (artilleryStrike) scene()->Instantiate(artilleryStrike.get(), {p.x + dx, p.y + dy, 0}, 0);
    }
    // The flare's removal ends the other series with it.
    scene()->Destroy(gameObject());
}

void Flare::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(Tags::GrenadeStopCollider)) return;
    StopFlare();
    StartCoroutine(FlareHitStopCollider());
}
