// ObjectToReposition: the repositioning handle of a placed object. It registers the object among the
// placed objects, and a tap on it (a press and release that did not scroll the view) turns the object
// back into its ghost.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class BoxCollider2D;
class CustomLevelManager;
class GameManager;

class ObjectToReposition : public Behaviour<ObjectToReposition> {
public:
    Ref<GameObject> objectToSpawn;  // the ghost to create when the object is picked up
    Ref<CustomLevelManager> customLevelManager;
    Ref<GameManager> gameManager;
    Ref<BoxCollider2D> dragCollider;  // the handle's own box, on the layer of handles
    float _startCameraPosX = 0;       // camera x when the finger went down
    float _endCameraPosX = 0;         // and when it came up
    Ref<Transform> _cameraTransform;

    // A press and release closer than this in camera x is a tap, not a scroll.
    static constexpr float kTapTravel = 0.05f;  // world units

    void RepositionConfirmed();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The placed object's root: the handle's parent.
    GameObject* Root() const;
};
