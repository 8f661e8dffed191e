// Horizontal camera movement over the battlefield; a press that starts on the UI never drags.
#include "scenes/BattleCamera.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace {
constexpr float kDragThreshold = 6.0f;  // screen pixels before a press counts as a drag, not a tap
constexpr float kWheelStep = 1.5f;      // world units per wheel notch
constexpr float kKeyStep = 3.0f;        // world units per arrow-key press
}  // namespace

float BattleCamera::ClampedX(float x) const {
    Camera* cam = GetComponent<Camera>();
    float half = cam ? cam->WorldWidth() / 2 : 0;
    float lo = minX + half, hi = maxX - half;
    if (lo > hi) return (minX + maxX) / 2;  // a battlefield narrower than the screen stays centred
    return std::fmin(std::fmax(x, lo), hi);
}

void BattleCamera::MoveTo(float x) {
    Vector3 p = transform()->position();
    p.x = ClampedX(x);
    transform()->SetPosition(p);
}

void BattleCamera::Update() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    float x = transform()->position().x;
    if (Input::GetMouseButtonDown() && !Input::IsPointerOverUI()) {
        _dragging = true;
        _dragMoved = false;
        _dragStartScreenX = Input::mousePosition().x;
        _dragStartCameraX = x;
    }
    if (_dragging && Input::GetMouseButton()) {
        float dx = Input::mousePosition().x - _dragStartScreenX;
        if (std::fabs(dx) > kDragThreshold) _dragMoved = true;
        if (_dragMoved) x = _dragStartCameraX - dx * cam->WorldHeight() / Camera::screenHeight();
    }
    if (!Input::GetMouseButton() && !Input::GetMouseButtonDown()) _dragging = false;
    x -= Input::mouseScrollDelta() * kWheelStep;
    if (Input::GetKeyDown(KeyCode::Left)) x -= kKeyStep;
    if (Input::GetKeyDown(KeyCode::Right)) x += kKeyStep;
    MoveTo(x);
}
