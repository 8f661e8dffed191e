// Pointer edges per frame. A press and release inside one frame still shows as a press, then a release
// in the next frame, so a quick tap is never lost.
#include "platform/Input.h"

#include <algorithm>

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    scroll_ = 0;
    text_.clear();
    keys_.clear();
    if (releasePending_) {
        releasePending_ = false;
        held_ = false;
        up_ = true;
    }
}

void Input::PointerPressed(Vector2 p) {
    position_ = p;
    down_ = true;
    held_ = true;
}

void Input::PointerReleased(Vector2 p) {
    position_ = p;
    if (down_) {  // pressed in this same frame: let the press be seen first
        releasePending_ = true;
        return;
    }
    held_ = false;
    up_ = true;
}

bool Input::GetKeyDown(KeyCode k) {
    return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

void Input::KeyPressed(KeyCode k) {
    keys_.push_back(k);
}

void Input::Reset() {
    down_ = held_ = up_ = overUI_ = releasePending_ = false;
    position_ = {};
    scroll_ = 0;
    text_.clear();
    keys_.clear();
}
