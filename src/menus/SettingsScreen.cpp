// The fullscreen switch asks the application loop, which owns the window; the caption shows what the
// window is, not what was asked.
#include "menus/SettingsScreen.h"

#include "platform/GameObject.h"
#include "scenes/AppControl.h"

void SettingsScreen::ToggleFullscreen() {
    RequestFullscreenToggle();
}

void SettingsScreen::Update() {
    bool on = FullscreenState();
    if (fullscreenOn && fullscreenOn->activeSelf() != on) fullscreenOn->SetActive(on);
    if (fullscreenOff && fullscreenOff->activeSelf() == on) fullscreenOff->SetActive(!on);
}
