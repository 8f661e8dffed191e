// Moves a scenery layer with a fraction of the camera's x.
#include "scenes/ParallaxLayer.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

void ParallaxLayer::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 p = transform()->position();
    p.x = baseX + cam->transform()->position().x * factor;
    transform()->SetPosition(p);
}
