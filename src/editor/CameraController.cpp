// Drag-to-scroll over the battlefield. A press that begins on the UI never drags; a press must move a
// few pixels before it counts as a drag, so a tap on the field (a trench, a placed object) never nudges
// the view.
#include "editor/CameraController.h"

#include <cmath>

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "editor/MoveCameraLeft.h"
#include "editor/MoveCameraRight.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace {
constexpr float kDragThreshold = 6.0f;            // screen pixels before a press counts as a drag, not a tap
constexpr float kWheelStep = 1.5f;                // world units per wheel notch
constexpr float kKeyStep = 3.0f;                  // world units per arrow-key press
constexpr float kReferenceScreenHeight = 720.0f;  // screen pixels that dragSpeed is given for

Vector3 Pointer() {
    Vector2 p = Input::mousePosition();
    return {p.x, p.y, 0};
}
}  // namespace

bool CameraController::IsPointerOverUIObject() {
    return Input::IsPointerOverUI();
}

float CameraController::ClampedX(float x) const {
    if (!limitsBoundTheView) return std::fmin(std::fmax(x, minX), maxX);
    Camera* cam = GetComponent<Camera>();
    float half = cam ? cam->WorldWidth() / 2 : 0;
    float lo = minX + half, hi = maxX - half;
    if (lo > hi) return (minX + maxX) / 2;  // a battlefield narrower than the screen stays centred
    return std::fmin(std::fmax(x, lo), hi);
}

void CameraController::MoveTo(float x) {
    Vector3 p = transform()->position();
    p.x = ClampedX(x);
    transform()->SetPosition(p);
}

void CameraController::Awake() {
    Scene* s = scene();
    if (!s) return;
    if (s->buildIndex() == Scenes::EditorBattlefield) {
        customLevelManager = s->FindObjectOfType<CustomLevelManager>();
        moveCameraLeft = s->FindObjectOfType<MoveCameraLeft>();
        moveCameraRight = s->FindObjectOfType<MoveCameraRight>();
    } else if (s->buildIndex() == Scenes::Survival) {
        gameManager = s->FindObjectOfType<GameManager>();
    }
}

bool CameraController::Gated() const {
    Scene* s = scene();
    const int index = s ? s->buildIndex() : -1;
    if (index == Scenes::EditorBattlefield) {
        if (moveCameraLeft && moveCameraLeft->moveCamera) return true;
        if (moveCameraRight && moveCameraRight->moveCamera) return true;
        return customLevelManager && customLevelManager->isBeingHeld;
    }
    if (index == Scenes::Survival)
        return (gameManager && gameManager->isBeingDragged) || IsPointerOverUIObject();
    return false;
}

void CameraController::LateUpdate() {
    if (Input::GetMouseButtonDown()) _pressOnUI = IsPointerOverUIObject();
    if (Gated()) return;
    float x = transform()->position().x;
    if (Input::GetMouseButton() && !_pressOnUI) {
        if (!_dragging) {
            _dragging = true;
            _dragMoved = false;
            clickOrigin = Pointer();
            basePos = transform()->position();
        }
        dragOrigin = Pointer();
        if (std::fabs(clickOrigin.x - dragOrigin.x) > kDragThreshold) _dragMoved = true;
        // Moving the finger right moves the camera left: the view follows the finger.
        const float speed = dragSpeed * kReferenceScreenHeight / Camera::screenHeight();
        if (_dragMoved) x = basePos.x + (clickOrigin.x - dragOrigin.x) * speed;
    } else if (!Input::GetMouseButton()) {
        _dragging = false;
        clickOrigin = {};
    }
    x -= Input::mouseScrollDelta() * kWheelStep;
    if (Input::GetKeyDown(KeyCode::Left)) x -= kKeyStep;
    if (Input::GetKeyDown(KeyCode::Right)) x += kKeyStep;
    MoveTo(x);
}
