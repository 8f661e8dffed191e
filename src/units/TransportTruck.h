// TransportTruck: drives up to the front, unloads its soldiers one by one and drives away.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"

class TransportTruck : public Behaviour<TransportTruck> {
public:
    float moveSpeed = 0;  // drawn when the truck starts, world units per second
    float stopDist = 0;   // look-ahead drawn when the truck starts, world units
    Vector2 direction{1, 0};
    std::string layerMaskTargetName = "Enemy";  // the layer whose units make the truck stop
    int layerMaskTarget = 0;
    RaycastHit2D hit;  // this frame's look-ahead
    float minMoveSpeed = 1, maxMoveSpeed = 1;
    float minStopDist = 6, maxStopDist = 6;
    Ref<GameObject> soldierGO;  // the soldier it unloads
    int spawnAmount = 3;
    float waitTime = 1;  // seconds between two soldiers
    bool soldiersUnloaded = false;
    bool couroutineStarted = false;
    Ref<SpriteRenderer> spriteRenderer;
    bool flippedSprite = false;  // the truck has turned back

    Routine SpawnSoldier(Ref<GameObject> soldier, int amount, float wait);

    void Awake() override;
    void Start() override;
    void Update() override;
};
