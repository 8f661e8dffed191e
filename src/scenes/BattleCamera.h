// BattleCamera: lets the player look along the front by dragging, the mouse wheel or the arrow keys,
// kept inside the battlefield.
#pragma once
#include "platform/Component.h"

class BattleCamera : public Behaviour<BattleCamera> {
public:
    float minX = -10;  // world x of the leftmost point the screen may show
    float maxX = 40;   // and of the rightmost

    // Moves to x, clamped so the screen stays inside [minX, maxX].
    void MoveTo(float x);
    float ClampedX(float x) const;

    void Update() override;

private:
    bool _dragging = false;
    bool _dragMoved = false;
    float _dragStartScreenX = 0;
    float _dragStartCameraX = 0;
};
