// TransportTruck: the look-ahead that stops it, the unloading routine, the turn back and the drive.
#include "units/TransportTruck.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr float kGoneX = -10.0f;         // world x beyond the player's end where a truck is put away
constexpr float kMenuStopDist = 8.0f;    // world units: the menu's trucks stop well short of the fight
constexpr float kUnloadSpreadY = 0.25f;  // world units above or below the truck a soldier gets down
}  // namespace

void TransportTruck::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
}

void TransportTruck::Start() {
    const int layer = LayerMask::NameToLayer(layerMaskTargetName);
    layerMaskTarget = layer < 0 ? 0 : 1 << layer;
    moveSpeed = Random::Range(minMoveSpeed, maxMoveSpeed);
    stopDist = Random::Range(minStopDist, maxStopDist);
    if (scene() && scene()->buildIndex() == Scenes::MainMenu) stopDist = kMenuStopDist;
}

void TransportTruck::Update() {
    Transform* t = transform();
    if (t->position().x < kGoneX) {
        gameObject()->SetActive(false);
        return;
    }
    hit = scene()->physics().Raycast(t->position().xy(), direction, stopDist, layerMaskTarget);
    if (hit && !soldiersUnloaded) {
        if (!couroutineStarted) StartCoroutine(SpawnSoldier(soldierGO, spawnAmount, waitTime));
        return;  // stands while it unloads
    }
    if (hit && !flippedSprite) {
        flippedSprite = true;
        if (spriteRenderer) spriteRenderer->flipX = !spriteRenderer->flipX;
        direction = direction * -1.0f;
    }
    t->Translate(
        {direction.x * moveSpeed * Time::deltaTime(), direction.y * moveSpeed * Time::deltaTime(), 0});
}

Routine TransportTruck::SpawnSoldier(Ref<GameObject> soldier, int amount, float wait) {
    couroutineStarted = true;
    for (int i = 0; i < amount; ++i) {
        const Vector3 at = transform()->position();
        const float dy = Random::Range(-kUnloadSpreadY, kUnloadSpreadY);
        if (soldier) scene()->Instantiate(soldier.get(), {at.x, at.y + dy, 0}, transform()->rotation());
        co_await WaitForSeconds(wait);
    }
    soldiersUnloaded = true;
}
