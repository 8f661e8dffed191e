// MoveCameraRight: the editor's right edge zone; a held ghost against it scrolls the view right.
#pragma once
#include "editor/CameraEdgeZone.h"

class MoveCameraRight : public Behaviour<MoveCameraRight, CameraEdgeZone> {
protected:
    float Direction() const override { return 1.0f; }
};
