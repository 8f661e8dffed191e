// ParallaxLayer: scenery that follows the camera by a fraction of its movement, so distance reads.
#pragma once
#include "platform/Component.h"

class ParallaxLayer : public Behaviour<ParallaxLayer> {
public:
    float factor = 0.5f;  // 0 stays with the world, 1 moves with the camera
    float baseX = 0;      // world x when the camera is at x = 0

    void LateUpdate() override;
};
