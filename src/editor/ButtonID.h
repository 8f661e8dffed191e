// ButtonID: an option button of the creative set-up: a radio button of difficulty, length or weather, or a
// toggle that lets a unit kind take part.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class ButtonID : public Behaviour<ButtonID> {
public:
    // The unit kind of an include toggle, the option value of a radio button.
    int buttonID = 0;
    // The setting of a radio group: "difficulty", "mapLength", anything else is the weather.
    std::string unitNameSaved;
    std::vector<Sprite> ButtonSpriteUnselected;  // by player country
    std::vector<Sprite> ButtonSpriteSelected;    // by player country
    // The radio group, the button with id i at position i; empty for an include toggle.
    RefList<GameObject> radioButtons;
    Ref<GameObject> defaultSelectedButton;
    std::vector<Sprite> defaultSelectedSprite;  // by player country

    // An include toggle: the kind takes part or no longer does.
    void ButtonClicked();
    // A radio button: the group's setting becomes index.
    void RadioButtonClicked(int index);

    bool IsRadioButton() const { return !radioButtons.empty(); }
    // The setting a radio group changes.
    static int& GroupSetting(const std::string& unitNameSaved);

    void OnEnable() override;

private:
    void ShowSprite(GameObject* button, const std::vector<Sprite>& byCountry) const;
};
