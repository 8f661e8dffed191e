// SaveLoadSlot: a slot reads its name from the stored level and opens the save, overwrite or load popup.
#include "editor/SaveLoadSlot.h"

#include <cstdio>

#include "editor/LevelDataString.h"
#include "editor/SaveLoadManager.h"
#include "menus/LanguageTable.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

// Pads to two digits: 3 gives "Save03", 12 gives "Save12". The buffer just holds the longest
// 32-bit value, 4 letters, 11 characters and the terminator.
std::string SaveSlotKey(int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Save%02d", slot);
    return buf;
}

// Fills only the first mark; a text without one comes back unchanged.
std::string FillValue(const std::string& text, const std::string& value) {
    std::string out = text;
    const std::string mark = "{value}";
    if (size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    return out;
}

// Whether the key exists decides if a slot is empty, not what is stored: nullopt means nothing was
// ever kept there.
std::optional<std::string> SaveLoadSlot::StoredName(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return level_data::FieldFromEnd(PlayerPrefs::GetString(key, ""), 3);
}

void SaveLoadSlot::SetSaveLevelName(const std::string& name) {
    saveLevelName_ = name;
    if (saveSlotName) saveSlotName->text = name;
}

void SaveLoadSlot::Awake() {
    if (!saveSlotName) saveSlotName = gameObject()->GetComponentInChildren<Text>(true);
    if (!saveLoadManager)
        if (Scene* s = scene()) saveLoadManager = s->FindObjectOfType<SaveLoadManager>();
}

// Only load slots are disabled when empty; a save slot stays clickable, since an empty one is a
// place to save into.
void SaveLoadSlot::OnEnable() {
    std::optional<std::string> name = StoredName(key);
    isEmpty = !name;
    SetSaveLevelName(name ? *name : LanguageTable::Text("slot.empty"));
    if (isLoadSlot)
        if (auto* b = GetComponent<Button>()) b->interactable = !isEmpty;
}

// The parent is switched on too, because a popup inside an inactive container would not appear;
// SaveGamePopupUI hides its container after saving.
void SaveLoadSlot::ShowWithContainer(GameObject* popup) {
    if (!popup) return;
    if (Transform* parent = popup->transform()->parent()) parent->gameObject()->SetActive(true);
    popup->SetActive(true);
}

void SaveLoadSlot::SaveGame() {
    // Set before the popup is shown, since SaveGamePopupUI reads the chosen slot in its OnEnable
    // to fill in the name.
    SaveLoadManager::currentClickedSaveLoadSlot = this;
    if (!saveLoadManager) return;
    ShowWithContainer(isEmpty ? saveLoadManager->SaveGamePopup.get()
                              : saveLoadManager->OverwriteCurrentSavedGamePopup.get());
}

void SaveLoadSlot::LoadGame() {
    SaveLoadManager::currentClickedSaveLoadSlot = this;
    if (saveLoadManager) ShowWithContainer(saveLoadManager->LoadGamePopup.get());
}
