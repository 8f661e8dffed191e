// CameraController: the drag-to-scroll camera of every battle scene, with the editor's and survival's
// gates, kept inside its limits; the wheel and the arrow keys move it too.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class CustomLevelManager;
class GameManager;
class MoveCameraLeft;
class MoveCameraRight;

class CameraController : public Behaviour<CameraController> {
public:
    // The camera's x stays in [minX, maxX]. The editor sets maxX from the level's length.
    float minX = -1;
    float maxX = 10;
    // Set: minX and maxX bound what the screen shows instead of the camera's centre, so both ends of a
    // campaign battlefield stay reachable and nothing beyond them shows, whatever the window's shape.
    bool limitsBoundTheView = false;
    // World units per pixel of finger movement on the 720-pixel-high reference screen: the battle camera
    // shows 9 world units over those 720 pixels, so the ground stays under the finger. A taller logical
    // screen (a portrait window) scales it down to match.
    float dragSpeed = 0.0125f;
    Vector3 dragOrigin;   // pointer position in the current frame of a drag
    Vector3 clickOrigin;  // pointer position where the drag began
    Vector3 basePos;      // camera position where the drag began
    // Found when the camera wakes: the editor's controller and edge zones in the editor battlefield, the
    // battle controller in survival.
    Ref<CustomLevelManager> customLevelManager;
    Ref<MoveCameraLeft> moveCameraLeft;
    Ref<MoveCameraRight> moveCameraRight;
    Ref<GameManager> gameManager;

    // Whether an interface element that takes the pointer lies under it.
    static bool IsPointerOverUIObject();
    // x clamped into the limits.
    float ClampedX(float x) const;
    // Moves to x, clamped.
    void MoveTo(float x);

    void Awake() override;
    void LateUpdate() override;

private:
    // Whether this frame's gesture may move the camera: the editor holds still while a ghost is dragged
    // or an edge zone scrolls, survival while its shop drags an object or the pointer is on the UI.
    bool Gated() const;
    Runtime<bool> _dragging;  // a drag is being recorded (clickOrigin and basePos hold)
    Runtime<bool> _dragMoved;
    Runtime<bool> _pressOnUI;  // the current press began on the UI: it never drags
};
