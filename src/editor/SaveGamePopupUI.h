// SaveGamePopupUI: the name dialog of the editor's save dialog, with its characters-left label and the
// message for an empty name.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class InputField;
class SaveLoadManager;
class Text;

// The characters a save name never holds: the level-data string separates its fields with "*" and "#"
// and has no escaping, and the cloud copy splits its slots at "[".
inline constexpr const char* kRefusedSaveNameCharacters = "*#[";

class SaveGamePopupUI : public Behaviour<SaveGamePopupUI> {
public:
    Ref<InputField> levelNameInputField;
    Ref<Text> levelNameInputFieldErrorTxt;
    Ref<Text> levelNameCharactersLeftTxt;
    Ref<SaveLoadManager> saveLoadManager;
    // The dialog's container, hidden once the level is saved.
    Ref<GameObject> container;

    void SaveGameBtnClicked();
    void SetCharactersLeftText();
    static int InputFieldCharactersLeft(const InputField& inputField);

    void Awake() override;
    void OnEnable() override;
};
