// FollowCamera: keeps its object under the main camera (a backdrop or an effect that travels with the view).
#pragma once
#include "platform/Component.h"

class Camera;

class FollowCamera : public Behaviour<FollowCamera> {
public:
    Ref<Camera> mainCamera;  // the main camera when none is set

    void Update() override;
};
