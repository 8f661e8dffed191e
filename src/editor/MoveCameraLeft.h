// MoveCameraLeft: the editor's left edge zone; a held ghost against it scrolls the view left.
#pragma once
#include "editor/CameraEdgeZone.h"

class MoveCameraLeft : public Behaviour<MoveCameraLeft, CameraEdgeZone> {
protected:
    float Direction() const override { return -1.0f; }
};
