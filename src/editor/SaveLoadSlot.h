// SaveLoadSlot: one slot button of the editor's save and load dialogs, showing the saved level's name or
// "EMPTY".
#pragma once
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class SaveLoadManager;
class Text;

// The keys of the eight local slots, "Save01" to "Save08", which the cloud copy packs too.
constexpr int kSaveSlotCount = 8;
std::string SaveSlotKey(int slot);  // slot 1 to 8

// text with "{value}" replaced by value: the tables' texts that the code fills in.
std::string FillValue(const std::string& text, const std::string& value);

// The English of "slot.empty", what an empty slot shows (in the chosen language).
inline constexpr const char* kEmptySlotName = "EMPTY";

class SaveLoadSlot : public Behaviour<SaveLoadSlot> {
public:
    std::string key;  // the slot's preferences key
    bool isEmpty = true;
    bool isLoadSlot = false;  // belongs to the load dialog: usable only while the slot holds a level
    Ref<Text> saveSlotName;   // found among the slot's children when not set
    Ref<SaveLoadManager> saveLoadManager;

    const std::string& SaveLevelName() const { return saveLevelName_; }
    // Setting the name also shows it.
    void SetSaveLevelName(const std::string& name);

    // The save dialog's slot: a used slot asks first whether to overwrite it, an empty one asks the name.
    void SaveGame();
    // The load dialog's slot: shows the level's settings and asks to open it.
    void LoadGame();

    // The saved level's name in the string stored under key, nullopt when the slot is empty.
    static std::optional<std::string> StoredName(const std::string& key);

    void Awake() override;
    void OnEnable() override;

private:
    std::string saveLevelName_;
    // Shows popup and the dialog's container it stands in.
    static void ShowWithContainer(GameObject* popup);
};
