// BackHandler: what the back key (Escape, a phone's back button) does while a UI element is shown.
#pragma once
#include <functional>

#include "platform/Component.h"

// On a popup, closing it; on a screen's root, going back a screen (or pausing a battle). The back key
// runs the handler of the topmost shown element, in the order the UI is drawn, so an open popup is
// closed before its screen goes back.
class BackHandler : public Behaviour<BackHandler> {
public:
    std::function<void()> onBack;

    // Once per frame, after pointer routing: when the back key went down, a focused text field gives up
    // its focus, else an open list closes, else the topmost shown handler runs. Whether anything took the
    // key.
    static bool Process();
    // The handler the back key would run now in the active scene, or nullptr.
    static BackHandler* Topmost();
};
