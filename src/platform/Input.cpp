// Pointer edges per frame. A press and release inside one frame still shows as a press, then a release
// in the next frame, so a quick tap is never lost.
#include "platform/Input.h"

#include <algorithm>
#include <iterator>

namespace {
// Indexed by KeyCode.
constexpr std::string_view kKeyNames[] = {"Escape", "F11", "Backspace", "Return", "Left", "Right",
                                          "Space",  "0",   "1",         "2",      "3",    "4",
                                          "5",      "6",   "7",         "8",      "9"};
// The count runs up to Digit9 (16 + 1 = 17 names), so a key appended after Digit9 has to take its
// place in this check.
static_assert(std::size(kKeyNames) == size_t(KeyCode::Digit9) + 1, "one name per key");
}  // namespace

const char* KeyName(KeyCode k) {
    // The views cover whole string literals, so data() is null-terminated. The index is unchecked:
    // k must be a declared KeyCode.
    return kKeyNames[size_t(k)].data();
}

// The match is exact and case-sensitive, and out keeps its old value when nothing matches.
bool KeyFromName(std::string_view name, KeyCode& out) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) {
            out = KeyCode(i);
            return true;
        }
    return false;
}

std::vector<std::string_view> KeyNames() {
    return {std::begin(kKeyNames), std::end(kKeyNames)};
}

// Runs once per frame before that frame's events are fed, since it wipes the edges, scroll, text
// and keys they add up.
void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    scroll_ = 0;
    text_.clear();
    keys_.clear();
    // Comes after up_ is cleared, so the deferred release shows for this whole frame. Press and
    // release in frame 1 leave down_ and held_ true; frame 2 has only up_; frame 3 has none.
    if (releasePending_) {
        releasePending_ = false;
        held_ = false;
        up_ = true;
    }
}

void Input::Tell(InputEvent e) {
    if (listener_) listener_(e);
}

void Input::PointerMoved(Vector2 p) {
    position_ = p;
    // Testing listener_ before Tell spares building an event that nobody hears.
    if (listener_) Tell(InputEvent::MoveTo(p));
}

void Input::PointerPressed(Vector2 p) {
    position_ = p;
    down_ = true;
    held_ = true;
    if (listener_) Tell(InputEvent::PressAt(p));
}

void Input::PointerReleased(Vector2 p) {
    position_ = p;
    // The listener hears the release when it arrives, even if its edge is deferred, so a recording
    // fed back frame by frame meets the same deferral.
    if (listener_) Tell(InputEvent::ReleaseAt(p));
    if (down_) {  // pressed in this same frame: let the press be seen first
        releasePending_ = true;
        return;
    }
    held_ = false;
    up_ = true;
}

void Input::Scrolled(float dy) {
    scroll_ += dy;
    if (listener_) Tell(InputEvent::ScrollBy(dy));
}

bool Input::GetKeyDown(KeyCode k) {
    return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

void Input::KeyPressed(KeyCode k) {
    keys_.push_back(k);
    if (listener_) Tell(InputEvent::KeyDown(k));
}

void Input::TextTyped(const std::string& t) {
    text_ += t;
    if (listener_) Tell(InputEvent::Typed(t));
}

// Goes through the public calls, so fed events reach the listener too; a listener that feeds its
// own event back would recurse.
void Input::Feed(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Press:
            PointerPressed(e.position);
            return;
        case InputEvent::Kind::Move:
            PointerMoved(e.position);
            return;
        case InputEvent::Kind::Release:
            PointerReleased(e.position);
            return;
        case InputEvent::Kind::Scroll:
            Scrolled(e.scroll);
            return;
        case InputEvent::Kind::Key:
            KeyPressed(e.key);
            return;
        case InputEvent::Kind::Text:
            TextTyped(e.text);
            return;
    }
}

void Input::SetListener(std::function<void(const InputEvent&)> listener) {
    listener_ = std::move(listener);
}

// Also drops a pending release, so no up_ edge follows, and the listener is not told.
void Input::Reset() {
    down_ = held_ = up_ = overUI_ = releasePending_ = false;
    position_ = {};
    scroll_ = 0;
    text_.clear();
    keys_.clear();
    listener_ = nullptr;
}
