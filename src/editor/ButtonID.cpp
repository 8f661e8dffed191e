// ButtonID: what opening the set-up shows, and the clicks of toggles and radio buttons.
#include "editor/ButtonID.h"

#include "editor/CustomLevelManager.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
bool InTable(int i, size_t n) {
    return i >= 0 && size_t(i) < n;
}
}  // namespace

int& ButtonID::GroupSetting(const std::string& name) {
    if (name == "difficulty") return CustomLevelManager::levelDifficulty;
    if (name == "mapLength") return CustomLevelManager::levelLength;
    return CustomLevelManager::levelWeather;
}

void ButtonID::ShowSprite(GameObject* button, const std::vector<Sprite>& byCountry) const {
    const int c = CustomLevelManager::levelPlayerCountry;
    if (!button || !InTable(c, byCountry.size())) return;
    if (auto* img = button->GetComponent<Image>()) img->sprite = byCountry[size_t(c)];
}

void ButtonID::OnEnable() {
    auto& include = CustomLevelManager::unitsAndFireSupportInclude;
    if (IsRadioButton()) {
        // The group shows the value it holds. On a fresh start that is option 0; a value left from an
        // earlier level is shown as chosen rather than hidden behind option 0.
        const bool chosen = GroupSetting(unitNameSaved) == buttonID;
        ShowSprite(gameObject(), chosen ? ButtonSpriteSelected : ButtonSpriteUnselected);
        return;
    }
    if (buttonID != 0) {
        // Every kind but the riflemen starts excluded, whatever a loaded level had.
        if (InTable(buttonID, include.size())) include[size_t(buttonID)] = 0;
        ShowSprite(gameObject(), ButtonSpriteUnselected);
        return;
    }
    // The riflemen keep their element; the toggle shows it.
    const bool on = include[0] == 1;
    if (defaultSelectedButton && on)
        ShowSprite(defaultSelectedButton.get(), defaultSelectedSprite);
    else
        ShowSprite(gameObject(), on ? ButtonSpriteSelected : ButtonSpriteUnselected);
}

void ButtonID::ButtonClicked() {
    auto& include = CustomLevelManager::unitsAndFireSupportInclude;
    if (!InTable(buttonID, include.size())) return;
    int& element = include[size_t(buttonID)];
    if (element == 1) {
        element = 0;
        ShowSprite(gameObject(), ButtonSpriteUnselected);
        Log::Info("Removed: {} from the battle!", buttonID);
    } else {
        element = 1;
        ShowSprite(gameObject(), ButtonSpriteSelected);
        Log::Info("Added: {} in the battle!", buttonID);
    }
}

void ButtonID::RadioButtonClicked(int index) {
    for (size_t i = 0; i < radioButtons.size(); ++i) {
        GameObject* g = radioButtons[i].get();
        if (!g) continue;
        const ButtonID* b = g->GetComponent<ButtonID>();
        if (b && b->buttonID == index) {
            GroupSetting(unitNameSaved) = index;
            if (InTable(index, radioButtons.size()))
                ShowSprite(radioButtons[size_t(index)].get(), ButtonSpriteSelected);
        } else {
            ShowSprite(g, ButtonSpriteUnselected);
        }
    }
}
