// The logical screen: what the UI is laid out on and what the camera shows, in pixels of the 1280 x 720
// reference, shaped like the window.
#pragma once

// Process-wide, like the one window it follows. 720 pixels high and as wide as the window's shape makes
// it, so any landscape window shows the whole view with nothing cut off; a window narrower than kMinWidth
// for that height gets kMinWidth and more height instead, so the UI stays at a readable size. A window
// wider than kMaxAspect gets bars at its sides.
class Display {
public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    // Logical pixels: the battle's bar of seven buy buttons (808) fits, at half the reference scale in a
    // 405 x 720 portrait window.
    static constexpr float kMinWidth = 820;
    static constexpr float kMaxAspect = 2.4f;  // width over height: a 21:9 screen fills, wider is barred

    static float width() { return width_; }
    static float height() { return height_; }
    // Shapes the logical screen after an output of w x h pixels; nothing for an empty one.
    static void FitTo(int w, int h);
    static void Reset() {
        width_ = kReferenceWidth, height_ = kReferenceHeight;
        uiScale_ = 1, outW_ = 0, outH_ = 0;
    }
    // The player's UI scale: the logical screen is kReferenceHeight / scale high, so the UI, laid out in
    // logical pixels, is drawn that much larger; the world keeps its view. Clamped to the range below.
    static constexpr float kMinUiScale = 0.8f, kMaxUiScale = 1.2f;
    static void SetUiScale(float scale);
    static float uiScale() { return uiScale_; }

private:
    static inline float width_ = kReferenceWidth, height_ = kReferenceHeight;
    static inline float uiScale_ = 1;
    static inline int outW_ = 0, outH_ = 0;  // the output last fitted to
};
