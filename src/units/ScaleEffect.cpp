// ScaleEffect: the scale swings between targetScale and targetScale + length on game time.
#include "units/ScaleEffect.h"

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void ScaleEffect::Update() {
    scalingTime = Time::time() * scalingSpeed;
    float s = targetScale + Mathf::PingPong(scalingTime, length);
    transform()->SetLocalScale({s, s, 0});
}
