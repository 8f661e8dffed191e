// LoadSlotUI: a slot button of the main menu's list of saved levels.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class Text;

class LoadSlotUI : public Behaviour<LoadSlotUI> {
public:
    std::string key;
    std::string savedLevelName;
    Ref<Text> loadSlotName;  // found among the children when not set

    void Awake() override;
    // Shows the name or "EMPTY"; only a slot that holds a level can be opened.
    void OnEnable() override;
};
