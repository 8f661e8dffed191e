// GhostHalloweenMovement: target draws and the drift towards the current target.
#include "units/GhostHalloweenMovement.h"

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr int kMinX = -4;       // whole world units, inclusive
constexpr int kMaxX = 3;        // inclusive
constexpr float kMinY = -2.8f;  // world units
constexpr float kMaxY = 1.4f;
constexpr float kArrivedWithin = 0.1f;  // world units
}  // namespace

void GhostHalloweenMovement::GetNewTargetPosition() {
    float x = float(Random::Range(kMinX, kMaxX + 1));
    float y = Random::Range(kMinY, kMaxY);
    _currentTargetPosition = {x, y};
}

void GhostHalloweenMovement::Start() {
    GetNewTargetPosition();
}

void GhostHalloweenMovement::Update() {
    Vector2 p = transform()->position().xy();
    if (Vector2::Distance(p, _currentTargetPosition) > kArrivedWithin) {
        Vector2 next = Vector2::MoveTowards(p, _currentTargetPosition, _speed * Time::deltaTime());
        transform()->SetPosition({next.x, next.y, 0});
    } else {
        GetNewTargetPosition();
    }
}
