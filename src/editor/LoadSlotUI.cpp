// LoadSlotUI: reads the slot's name as the editor's slots do.
#include "editor/LoadSlotUI.h"

#include "editor/SaveLoadSlot.h"
#include "menus/LanguageTable.h"
#include "platform/UI.h"

void LoadSlotUI::Awake() {
    if (!loadSlotName) loadSlotName = gameObject()->GetComponentInChildren<Text>(true);
}

// Reads the store again on each enable, so a level saved since then shows up. A missing key, not
// an empty name, brings the placeholder and disables the button.
void LoadSlotUI::OnEnable() {
    std::optional<std::string> name = SaveLoadSlot::StoredName(key);
    savedLevelName = name ? *name : LanguageTable::Text("slot.empty");
    if (loadSlotName) loadSlotName->text = savedLevelName;
    if (auto* b = GetComponent<Button>()) b->interactable = name.has_value();
}
