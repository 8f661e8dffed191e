// Orthographic camera conversions between screen pixels and world units.
#include "platform/Camera.h"

#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

// Converts between logical screen pixels and world units around the position of the active scene's
// camera. One scale, visible world height over screen height, serves both axes, and the screen's
// centre maps to the camera's position.
Camera* Camera::main() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindObjectOfType<Camera>() : nullptr;
}

float Camera::screenWidth() {
    return Display::width();
}
float Camera::screenHeight() {
    return Display::height();
}

float Camera::WorldWidth() const {
    return WorldHeight() * screenWidth() / screenHeight();
}

Vector3 Camera::ScreenToWorldPoint(Vector2 p) const {
    Vector3 c = transform()->position();
    // With orthographicSize 5 and a height of 720 this is 10 / 720, so 72 pixels above the centre
    // is 1 unit up.
    float unitsPerPixel = WorldHeight() / screenHeight();
    return {c.x + (p.x - screenWidth() / 2) * unitsPerPixel, c.y + (p.y - screenHeight() / 2) * unitsPerPixel,
            0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 c = transform()->position();
    float pixelsPerUnit = screenHeight() / WorldHeight();
    return {(w.x - c.x) * pixelsPerUnit + screenWidth() / 2,
            (w.y - c.y) * pixelsPerUnit + screenHeight() / 2};
}
