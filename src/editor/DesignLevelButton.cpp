// DesignLevelButton: at most one category of the build menu is open at a time.
#include "editor/DesignLevelButton.h"

void DesignLevelButton::Awake() {
    Show(false);
}

void DesignLevelButton::Show(bool shown) {
    for (auto& b : menuButtons)
        if (b) b->SetActive(shown);
}

void DesignLevelButton::ButtonClicked(int /*index*/) {
    for (auto& other : buttons) {
        if (!other || other.get() == this) continue;
        other->Show(false);
        other->buttonClicked = false;
    }
    buttonClicked = !buttonClicked;
    Show(buttonClicked);
}
