// LoadLevelsMenuManager: the main menu's opener of the load question for a slot of its saved-levels list.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class LoadLevelsMenuManager : public Behaviour<LoadLevelsMenuManager> {
public:
    Ref<GameObject> loadLevelPopup;
    // Process-wide: the slot chosen in the main menu, read by the load question.
    static std::string key;

    void ShowLoadLevelPopup(const std::string& slotKey);

    static void ResetProcessState();
};
