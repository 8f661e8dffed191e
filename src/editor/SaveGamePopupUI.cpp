// SaveGamePopupUI: offers the chosen slot's old name, counts the characters left and saves under the name.
#include "editor/SaveGamePopupUI.h"

#include "editor/SaveLoadManager.h"
#include "editor/SaveLoadSlot.h"
#include "menus/LanguageTable.h"
#include "platform/Scene.h"
#include "platform/UI.h"

int SaveGamePopupUI::InputFieldCharactersLeft(const InputField& inputField) {
    return inputField.CharactersLeft();
}

// Puts the remaining count where the translated text has its {value} mark; without the field or
// the label it does nothing.
void SaveGamePopupUI::SetCharactersLeftText() {
    if (!levelNameInputField || !levelNameCharactersLeftTxt) return;
    levelNameCharactersLeftTxt->text =
        FillValue(LanguageTable::Text("slot.charactersLeft"),
                  std::to_string(InputFieldCharactersLeft(*levelNameInputField)));
}

void SaveGamePopupUI::Awake() {
    if (Scene* s = scene(); s && !saveLoadManager) saveLoadManager = s->FindObjectOfType<SaveLoadManager>();
    if (levelNameInputField) {
        // Keeps separators out of names, since SaveLoadSlot::StoredName finds the name by counting
        // fields from the end of the string.
        levelNameInputField->refusedCharacters = kRefusedSaveNameCharacters;
        Ref<SaveGamePopupUI> self(this);
        levelNameInputField->onValueChanged.push_back([self](const std::string&) {
            if (self) self->SetCharactersLeftText();
        });
    }
}

// The slot must be chosen before this dialog is enabled, as SaveLoadSlot::SaveGame does. An empty
// slot starts with a blank field, because its SaveLevelName is then the placeholder text.
void SaveGamePopupUI::OnEnable() {
    SaveLoadSlot* slot = SaveLoadManager::currentClickedSaveLoadSlot.get();
    if (levelNameInputField)
        levelNameInputField->SetText(slot && !slot->isEmpty ? slot->SaveLevelName() : "");
    SetCharactersLeftText();
    if (levelNameInputFieldErrorTxt) levelNameInputFieldErrorTxt->text.clear();
}

void SaveGamePopupUI::SaveGameBtnClicked() {
    if (!levelNameInputField) return;
    const std::string name = levelNameInputField->text;
    if (name.empty()) {
        if (levelNameInputFieldErrorTxt)
            levelNameInputFieldErrorTxt->text = LanguageTable::Text("slot.saveNameMissing");
        return;
    }
    SaveLoadSlot* slot = SaveLoadManager::currentClickedSaveLoadSlot.get();
    // With no chosen slot or no manager nothing is saved and the dialog stays open.
    if (!slot || !saveLoadManager) return;
    saveLoadManager->SaveLevel(slot->key, name);
    // The slot reads the store only in its own OnEnable, so its state and label are brought up to
    // date by hand here.
    slot->isEmpty = false;
    slot->SetSaveLevelName(name);
    // The choice is dropped only after the last use of the slot, so a later save needs a slot to
    // be clicked again.
    SaveLoadManager::currentClickedSaveLoadSlot = nullptr;
    levelNameInputField->DeactivateInputField();
    gameObject()->SetActive(false);
    if (container) container->SetActive(false);
}
