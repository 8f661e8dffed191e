// ImageSpriteAnimation: the picture cycle on game time and its "never again" switch.
#include "units/ImageSpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr float kFramesPerSecondBase = 60.0f;  // frameRate counts frames of this rate per picture
}  // namespace

void ImageSpriteAnimation::DontPlayAgain() {
    PlayerPrefs::SetInt(kPrankKey, 1);
}

void ImageSpriteAnimation::Start() {
    if (PlayerPrefs::GetInt(kPrankKey) == 1) {
        gameObject()->SetActive(false);
        return;
    }
    if (!image) image = GetComponent<Image>();
    maxLength = int(imgs.size()) - 1;
    changeImageSpeed = float(frameRate) / kFramesPerSecondBase;
}

void ImageSpriteAnimation::Update() {
    if (counter >= maxLength) {
        counter = 0;
        return;
    }
    const int n = int(imgs.size());
    if (n < 2 || !(changeImageSpeed > 0)) return;
    const float span = float(n - 1);
    const float t = Time::time() / changeImageSpeed;
    const float r = std::clamp(t - std::floor(t / span) * span, 0.0f, span);
    // Halves round to the even neighbour.
    const int i = std::clamp(int(std::nearbyint(r)), 0, n - 1);
    if (image) image->sprite = imgs[size_t(i)];
    counter = i + 1;
}
