// WorldAnchoredUI: keeps a screen-space UI group over a point of the battlefield as the camera moves.
#pragma once
#include "platform/Component.h"
#include "platform/Transform.h"

class WorldAnchoredUI : public Behaviour<WorldAnchoredUI> {
public:
    Ref<Transform> target;  // the battlefield object the group floats over
    Vector3 offset;         // world units from the target's position

    void LateUpdate() override;
    // Places the group now (the builder calls it so that the first frame is already right).
    void Follow();
};
