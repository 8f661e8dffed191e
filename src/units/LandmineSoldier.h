// LandmineSoldier: walks to a spot a little ahead, lays a mine there (its animation calls PlantMine),
// and charges an enemy who comes within five units ahead, blowing up with him once close.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"

class LandmineSoldier : public Behaviour<LandmineSoldier> {
public:
    int layerMaskTarget = 0;
    Ref<Animator> animator;
    RaycastHit2D hit;
    Vector2 pathLocation;
    Vector2 direction{1, 0};
    std::string layerMaskTargetName = "Enemy";
    bool isPlayer = true;
    bool newPath = false;
    Ref<Transform> mineSpawnPoint;
    Ref<GameObject> mine;
    Ref<GameObject> grenadeExplosion;

    // Picks the spot where the mine goes.
    void AssignPath();
    // Lays the mine where the soldier's hands are; called by the laying animation.
    void PlantMine();

    void Awake() override;
    void Start() override;
    void Update() override;
};
