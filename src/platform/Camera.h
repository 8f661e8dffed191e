// The orthographic main camera: which part of the world the screen shows.
#pragma once
#include "platform/Component.h"

class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor{0.45f, 0.55f, 0.65f, 1};

    static Camera* main();  // the first active camera of the active scene
    // Screen pixels of the logical resolution (origin bottom-left) to world and back.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    float WorldHeight() const { return orthographicSize * 2; }
    float WorldWidth() const;

    // The logical screen (Display): 720 high in a landscape window, as wide as the window's shape.
    static float screenWidth();
    static float screenHeight();
};
