// HintPointer: a tutorial's pointing hand, kept beside the control it points at and gently bobbing, so it
// follows a control that moves with the battlefield.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class HintPointer : public Behaviour<HintPointer> {
public:
    Ref<GameObject> target;  // a UI element
    bool below = false;      // points up from under the target instead of down from above it

    void LateUpdate() override;
};
