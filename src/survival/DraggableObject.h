// DraggableObject: a survival shop object (the purchase marker, a defence) that the finger drags across
// the battlefield while the view holds still; the trench stays on the trench line.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class Camera;
class BoxCollider2D;
class GameManager;

class DraggableObject : public Behaviour<DraggableObject> {
public:
    Ref<Camera> mainCamera;
    float startPosX = 0, startPosY = 0;  // pointer minus the object's position when the finger went down
    bool isBeingDragged = false;
    Ref<BoxCollider2D> dragCollider;  // its own box, on layer "ObjectToPlace"
    Ref<GameManager> gameManager;

    // The height a shop trench is held at while it is dragged.
    static constexpr float kTrenchLineY = -0.7f;
    // The one shop object that is locked to the trench line and tested for overlaps.
    static constexpr const char* kTrenchName = "SurvivalTrench";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
