// LandmineSoldier: the spot drawn ahead inside the walking band, the walk there, the laying, and the
// charge with a blast every frame while the target stays close.
#include "units/LandmineSoldier.h"

#include <cmath>

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
constexpr float kNearAhead = 0.5f;  // world units ahead of the soldier, the nearest spot
constexpr float kFarAhead = 1.5f;
constexpr float kDepth = 1.5f;  // world units above or below the soldier
// A spot beyond the walking band is drawn again on the band's side of the soldier, from the band's
// edge as far as the middle line.
constexpr float kBandTop = 0.9f;
constexpr float kBandBottom = -1.9f;
constexpr float kRedrawReach = 1.9f;
constexpr float kMiddleLine = 0.0f;
constexpr float kSight = 5.0f;       // world units ahead that the soldier watches
constexpr float kSpeed = 1.0f;       // world units per second, walking and charging
constexpr float kBlastReach = 1.0f;  // world units: as close as he gets before he blows up
constexpr float kArrived = 0.1f;     // world units from the spot
const bool kPlantMineBound = AnimationEvents::Bind<LandmineSoldier>("PlantMine", &LandmineSoldier::PlantMine);

float Distance3(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vector3 Toward(Vector3 from, Vector2 to, float maxStep) {
    const Vector2 d = to - from.xy();
    const float len = d.magnitude();
    if (len <= maxStep || len == 0) return {to.x, to.y, 0};
    const Vector2 p = from.xy() + d * (maxStep / len);
    return {p.x, p.y, 0};
}
}  // namespace

void LandmineSoldier::Awake() {
    if (!animator) animator = GetComponent<Animator>();
}

void LandmineSoldier::Start() {
    const int layer = LayerMask::NameToLayer(layerMaskTargetName);
    layerMaskTarget = layer < 0 ? 0 : 1 << layer;
    AssignPath();
}

void LandmineSoldier::AssignPath() {
    if (animator) animator->SetBool(AnimParams::isRunning, true);
    const Vector3 p = transform()->position();
    float x = 0;
    if (isPlayer)
        x = Random::Range(p.x + kNearAhead, p.x + kFarAhead);
    else
        x = Random::Range(p.x - kFarAhead, p.x - kNearAhead);
    float y = Random::Range(p.y - kDepth, p.y + kDepth);
    if (y > kBandTop)
        y = Random::Range(p.y - kRedrawReach, kMiddleLine);
    else if (y < kBandBottom)
        y = Random::Range(kMiddleLine, p.y + kRedrawReach);
    pathLocation = {x, y};
    newPath = true;
}

void LandmineSoldier::PlantMine() {
    if (!mine) return;
    Transform* at = mineSpawnPoint ? mineSpawnPoint.get() : transform();
    scene()->Instantiate(mine.get(), at->position(), at->rotation());
}

void LandmineSoldier::Update() {
    const float step = kSpeed * Time::deltaTime();
    const Vector3 p = transform()->position();
    hit = Physics2D::Raycast(p.xy(), direction, kSight, layerMaskTarget);
    if (hit && hit.transform) {
        const Vector3 target = hit.transform->position();
        transform()->SetPosition(Toward(p, target.xy(), step));
        if (Distance3(p, target) <= kBlastReach && grenadeExplosion)
            scene()->Instantiate(grenadeExplosion.get(), transform()->position(), 0);
        return;
    }
    if (!newPath) return;
    if ((p.xy() - pathLocation).magnitude() > kArrived) {
        transform()->SetPosition(Toward(p, pathLocation, step));
    } else if (animator) {
        animator->SetBool(AnimParams::isRunning, false);
    }
}
