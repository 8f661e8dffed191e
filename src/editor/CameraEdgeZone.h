// CameraEdgeZone: what the two edge zones of the editor share: while a held ghost touches the zone, the
// camera scrolls towards that edge.
#pragma once
#include "platform/Component.h"

class CameraController;
class Collider2D;
class CustomLevelManager;

class CameraEdgeZone : public Component {
public:
    Ref<GameObject> Camera;   // the camera object to move
    bool moveCamera = false;  // a ghost touches the zone
    Ref<CustomLevelManager> customLevelManager;
    Ref<CameraController> cameraController;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

protected:
    // -1 for the left edge, +1 for the right.
    virtual float Direction() const = 0;

private:
    // Keeps the zone on its edge of the view, whatever the window's shape.
    void StayOnEdge();
};
