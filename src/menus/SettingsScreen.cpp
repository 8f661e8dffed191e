// The fullscreen switch asks the application loop, which owns the window; the caption shows what the
// window is, not what was asked. The UI scale takes effect at once; the side colours with the next
// battle, whose bars are made when it is built.
#include "menus/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "menus/SideColours.h"
#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/AppControl.h"

namespace {
int MinPercent() {
    return int(std::lround(Display::kMinUiScale * 100));
}
int MaxPercent() {
    return int(std::lround(Display::kMaxUiScale * 100));
}
void Show(const Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

int SettingsScreen::UiScalePercent() {
    return std::clamp(PlayerPrefs::GetInt(kUiScaleKey, 100), MinPercent(), MaxPercent());
}

void SettingsScreen::ApplyUiScale() {
    Display::SetUiScale(float(UiScalePercent()) / 100.0f);
}

void SettingsScreen::ToggleFullscreen() {
    RequestFullscreenToggle();
}

void SettingsScreen::ToggleColourBlindSides() {
    PlayerPrefs::SetInt(SideColours::kColourBlindKey, SideColours::ColourBlindSafe() ? 0 : 1);
    ShowStates();
}

void SettingsScreen::SetUiScale(int percent) {
    PlayerPrefs::SetInt(kUiScaleKey, std::clamp(percent, MinPercent(), MaxPercent()));
    ApplyUiScale();
    ShowStates();
}

void SettingsScreen::UiScaleDown() {
    SetUiScale(UiScalePercent() - kUiScaleStep);
}
void SettingsScreen::UiScaleUp() {
    SetUiScale(UiScalePercent() + kUiScaleStep);
}

void SettingsScreen::ShowStates() {
    Show(colourBlindOn, SideColours::ColourBlindSafe());
    Show(colourBlindOff, !SideColours::ColourBlindSafe());
    if (uiScaleText) uiScaleText->text = std::to_string(UiScalePercent()) + "%";
}

void SettingsScreen::Start() {
    ShowStates();
}

void SettingsScreen::Update() {
    bool on = FullscreenState();
    Show(fullscreenOn, on);
    Show(fullscreenOff, !on);
}
