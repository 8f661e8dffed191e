// SettingsScreen: the settings screen's own switches beside the menu's sound and music: fullscreen, and
// the labels that show each switch's state.
#pragma once
#include "platform/Component.h"

class SettingsScreen : public Behaviour<SettingsScreen> {
public:
    Ref<GameObject> fullscreenOn, fullscreenOff;  // the two captions of the fullscreen switch

    void ToggleFullscreen();
    void Update() override;  // the window may change by F11 as well, so the caption follows it
};
