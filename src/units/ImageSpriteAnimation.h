// ImageSpriteAnimation: a frame-by-frame picture on the UI that the player can switch off for good.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/UI.h"

class ImageSpriteAnimation : public Behaviour<ImageSpriteAnimation> {
public:
    int frameRate = 30;  // 60 / frameRate pictures per second
    std::vector<Sprite> imgs;
    Ref<Image> image;
    int counter = 0;
    int maxLength = 0;
    float changeImageSpeed = 0;  // seconds per picture

    // Bound to a button of the scene: never show the picture again.
    void DontPlayAgain();

    void Start() override;
    void Update() override;

    static inline const std::string kPrankKey = "Prank";
};
