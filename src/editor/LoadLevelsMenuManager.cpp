// LoadLevelsMenuManager: remembers the chosen slot and shows the load question.
#include "editor/LoadLevelsMenuManager.h"

#include "platform/ProcessState.h"

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("main menu chosen slot", &LoadLevelsMenuManager::ResetProcessState);
}

std::string LoadLevelsMenuManager::key;

void LoadLevelsMenuManager::ResetProcessState() {
    key.clear();
}

void LoadLevelsMenuManager::ShowLoadLevelPopup(const std::string& slotKey) {
    key = slotKey;
    if (loadLevelPopup) {
        // Shown again for another slot: the question reads the slot as it is shown.
        loadLevelPopup->SetActive(false);
        loadLevelPopup->SetActive(true);
    }
}
