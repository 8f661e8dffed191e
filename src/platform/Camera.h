// The orthographic main camera: which part of the world the screen shows.
#pragma once
#include "platform/Component.h"

class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor{0.45f, 0.55f, 0.65f, 1};
    // The density of the art the world is drawn in. When set, a renderer draws the world into a picture
    // of that many pixels per world unit, the art's own resolution, and scales it up to the screen with
    // nearest sampling: pixel art keeps its square pixels and the world costs the same to draw in any
    // window, while the UI is drawn over it at the window's resolution and its text stays sharp.
    // 0, or a density at least as fine as the screen's, draws the world at the window's resolution.
    float artPixelsPerUnit = 0;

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
