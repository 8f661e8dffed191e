// FollowCamera: the object stands at the camera's x and y, on the plane of the battlefield.
#include "editor/FollowCamera.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

void FollowCamera::Update() {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    if (!cam) return;
    Vector3 c = cam->transform()->position();
    transform()->SetPosition({c.x, c.y, 0});
}
