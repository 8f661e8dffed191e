// The pointer (mouse or touch, one primary pointer) and the few keys the game reads, fed by the backend.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class KeyCode {
    Escape,
    Fullscreen,
    Backspace,
    Return,
    Left,
    Right,
    Space,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

// The key's name in scenario scripts and recordings ("Escape", "F11", "7"), and back; false for a name
// no key has.
const char* KeyName(KeyCode k);
bool KeyFromName(std::string_view name, KeyCode& out);
// Every key name, in the order of KeyCode.
std::vector<std::string_view> KeyNames();

// One thing the backend told Input, as a recording keeps it.
struct InputEvent {
    enum class Kind { Press, Move, Release, Scroll, Key, Text };
    Kind kind = Kind::Move;
    Vector2 position;  // Press, Move, Release: screen pixels of the logical resolution
    float scroll = 0;  // Scroll: wheel notches, up positive
    KeyCode key = KeyCode::Escape;
    std::string text;  // Text: UTF-8

    static InputEvent PressAt(Vector2 p) { return {Kind::Press, p, 0, KeyCode::Escape, {}}; }
    static InputEvent MoveTo(Vector2 p) { return {Kind::Move, p, 0, KeyCode::Escape, {}}; }
    static InputEvent ReleaseAt(Vector2 p) { return {Kind::Release, p, 0, KeyCode::Escape, {}}; }
    static InputEvent ScrollBy(float dy) { return {Kind::Scroll, {}, dy, KeyCode::Escape, {}}; }
    static InputEvent KeyDown(KeyCode k) { return {Kind::Key, {}, 0, k, {}}; }
    static InputEvent Typed(std::string t) { return {Kind::Text, {}, 0, KeyCode::Escape, std::move(t)}; }
};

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

    // --- backend side. Every call but BeginFrame is also told to the listener.
    static void BeginFrame();  // clears the per-frame edges
    static void PointerMoved(Vector2 p);
    static void PointerPressed(Vector2 p);
    static void PointerReleased(Vector2 p);
    static void Scrolled(float dy);
    static void KeyPressed(KeyCode k);
    static void TextTyped(const std::string& t);
    static void Feed(const InputEvent& e);  // the matching call above
    static void SetPointerOverUI(bool v) { overUI_ = v; }
    // Hears every event fed in, after Input took it (a recording); nullptr removes it. Reset removes it too.
    static void SetListener(std::function<void(const InputEvent&)> listener);
    static void Reset();

private:
    static void Tell(InputEvent e);
    static inline bool down_ = false, held_ = false, up_ = false, overUI_ = false;
    static inline bool releasePending_ = false;
    static inline Vector2 position_;
    static inline float scroll_ = 0;
    static inline std::string text_;
    static inline std::vector<KeyCode> keys_;
    static inline std::function<void(const InputEvent&)> listener_;
};
