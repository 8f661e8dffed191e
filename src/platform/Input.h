// The pointer (mouse or touch, one primary pointer) and the few keys the game reads, fed by the backend.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

enum class KeyCode { Escape, Fullscreen, Backspace, Return, Left, Right };

class Input {
public:
    // True in the frame the primary press began / is held / ended.
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
    static int touchCount() { return held_ || down_ ? 1 : 0; }
    // Pointer position in screen pixels of the logical resolution, origin bottom-left.
    static Vector2 mousePosition() { return position_; }
    static float mouseScrollDelta() { return scroll_; }
    static bool GetKeyDown(KeyCode k);
    static const std::string& inputString() { return text_; }  // text typed this frame

    // Whether the pointer is over a UI element that takes pointer input (set by the UI layer).
    static bool IsPointerOverUI() { return overUI_; }

    // --- backend side.
    static void BeginFrame();  // clears the per-frame edges
    static void PointerMoved(Vector2 p) { position_ = p; }
    static void PointerPressed(Vector2 p);
    static void PointerReleased(Vector2 p);
    static void Scrolled(float dy) { scroll_ += dy; }
    static void KeyPressed(KeyCode k);
    static void TextTyped(const std::string& t) { text_ += t; }
    static void SetPointerOverUI(bool v) { overUI_ = v; }
    static void Reset();

private:
    static inline bool down_ = false, held_ = false, up_ = false, overUI_ = false;
    static inline bool releasePending_ = false;
    static inline Vector2 position_;
    static inline float scroll_ = 0;
    static inline std::string text_;
    static inline std::vector<KeyCode> keys_;
};
