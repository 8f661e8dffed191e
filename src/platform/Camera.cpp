// Orthographic camera conversions between screen pixels and world units.
#include "platform/Camera.h"

#include "platform/GameObject.h"
#include "platform/SceneManager.h"

Camera* Camera::main() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindObjectOfType<Camera>() : nullptr;
}

float Camera::WorldWidth() const {
    return WorldHeight() * kScreenWidth / kScreenHeight;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 p) const {
    Vector3 c = transform()->position();
    float unitsPerPixel = WorldHeight() / kScreenHeight;
    return {c.x + (p.x - kScreenWidth / 2) * unitsPerPixel, c.y + (p.y - kScreenHeight / 2) * unitsPerPixel,
            0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 c = transform()->position();
    float pixelsPerUnit = kScreenHeight / WorldHeight();
    return {(w.x - c.x) * pixelsPerUnit + kScreenWidth / 2, (w.y - c.y) * pixelsPerUnit + kScreenHeight / 2};
}
