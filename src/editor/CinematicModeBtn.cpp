// Cinematic mode hides the canvas's elements outside the button's own line of parents, so the button
// itself stays on screen to turn the mode off again; only what was shown is hidden and shown again.
#include "editor/CinematicModeBtn.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
bool IsAncestorOf(const Transform* a, const Transform* b) {
    for (const Transform* t = b; t; t = t->parent())
        if (t == a) return true;
    return false;
}
}  // namespace

void CinematicModeBtn::Awake() {
    if (!_image) _image = GetComponent<Image>();
}

void CinematicModeBtn::CinematicModeBtnClicked() {
    if (!_isTurnedOn) {
        _isTurnedOn = true;
        if (_image) _image->sprite = turnedOff;
        _userInterfaceElements.clear();
        if (!_canvas) return;
        // Walks down the button's line of parents, hiding every shown branch beside it.
        Transform* self = transform();
        Transform* at = _canvas->transform();
        while (at && at != self) {
            Transform* next = nullptr;
            for (Transform* child : at->children()) {
                if (IsAncestorOf(child, self)) {
                    next = child;
                } else if (child->gameObject()->activeSelf()) {
                    child->gameObject()->SetActive(false);
                    _userInterfaceElements.push_back(child->gameObject());
                }
            }
            at = next;
        }
    } else {
        _isTurnedOn = false;
        if (_image) _image->sprite = turnedOn;
        for (auto& g : _userInterfaceElements)
            if (g) g->SetActive(true);
        _userInterfaceElements.clear();
    }
}
