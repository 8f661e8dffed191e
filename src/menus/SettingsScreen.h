// SettingsScreen: the settings screen's own switches beside the menu's sound and music: fullscreen, the
// UI scale and the colour-blind-safe side colours, with the captions that show each state.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

class SettingsScreen : public Behaviour<SettingsScreen> {
public:
    static inline const std::string kUiScaleKey = "uiScale";  // percent
    static constexpr int kUiScaleStep = 10;                   // percent

    Ref<GameObject> fullscreenOn, fullscreenOff;    // the two captions of the fullscreen switch
    Ref<GameObject> colourBlindOn, colourBlindOff;  // and of the side colours
    Ref<Text> uiScaleText;                          // "100%"

    // The stored UI scale in percent, within the display's range.
    static int UiScalePercent();
    // Gives the display the stored UI scale (at start-up and when it changes).
    static void ApplyUiScale();

    void ToggleFullscreen();
    void ToggleColourBlindSides();
    void UiScaleDown();
    void UiScaleUp();
    void Start() override;
    void Update() override;  // the window may change by F11 as well, so the caption follows it

private:
    void SetUiScale(int percent);
    void ShowStates();
};
