// The logical screen's shape from the window's.
#include "platform/Display.h"

#include <algorithm>
#include <cmath>

void Display::SetUiScale(float scale) {
    uiScale_ = std::clamp(scale, kMinUiScale, kMaxUiScale);
    if (outW_ > 0) FitTo(outW_, outH_);
}

void Display::FitTo(int w, int h) {
    if (w <= 0 || h <= 0) return;
    outW_ = w;
    outH_ = h;
    float aspect = std::min(float(w) / float(h), kMaxAspect);
    float lh = kReferenceHeight / uiScale_;
    float lw = lh * aspect;
    if (lw < kMinWidth) {
        lw = kMinWidth;
        lh = kMinWidth / aspect;
    }
    // Whole pixels, as the renderer's logical size is; the pixel of rounding at an edge is no bar.
    width_ = std::round(lw);
    height_ = std::round(lh);
}
