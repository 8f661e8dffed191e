// SaveLoadManager: saving into and loading from the preferences slots, and loading an online level.
#include "editor/SaveLoadManager.h"

#include "editor/SaveLoadSlot.h"
#include "editor/SaveSystem.h"
#include "menus/LanguageTable.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// A stored slot string of exactly this length loads without its last character, as it always has.
constexpr size_t kTrimmedLength = 92;

// Hands over only the function's address, so it does not matter that the static members below are
// initialised later.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("editor placed objects", &SaveLoadManager::ResetProcessState);

}  // namespace

RefList<GameObject> SaveLoadManager::objectsPlaced;
std::string SaveLoadManager::loadedLevelData;
std::string SaveLoadManager::loadLevelKey;
const std::string SaveLoadManager::tempLoadLevelKey = "TempSave";
Ref<SaveLoadSlot> SaveLoadManager::currentClickedSaveLoadSlot;

// Resets the changeable static state, which outlives any one manager; tempLoadLevelKey is constant
// and stays.
void SaveLoadManager::ResetProcessState() {
    objectsPlaced.clear();
    loadedLevelData.clear();
    loadLevelKey.clear();
    currentClickedSaveLoadSlot = nullptr;
}

// Keeps the list's order and leaves out objects that are gone or carry no SaveSystem, since
// without an ID the string could not name their template.
std::vector<PlacedObject> SaveLoadManager::PlacedObjects() {
    std::vector<PlacedObject> out;
    for (const auto& ref : objectsPlaced) {
        GameObject* go = ref.get();
        if (!go) continue;
        auto* id = go->GetComponent<SaveSystem>();
        if (!id) continue;
        Vector3 p = go->transform()->position();
        out.push_back({id->saveManagerObjectID, p.x, p.y});
    }
    return out;
}

std::string SaveLoadManager::HandleLevelData(const std::string& saveLevelName, const std::string& saveKey) {
    return level_data::WriteNamed(LevelSettings::Current(), PlacedObjects(), saveLevelName, saveKey);
}

std::string SaveLoadManager::HandleLevelData() {
    return level_data::WritePlain(LevelSettings::Current(), PlacedObjects());
}

// The key goes into the string as well as naming the preference, and an earlier level under that
// key is replaced.
void SaveLoadManager::SaveLevel(const std::string& key, const std::string& saveLevelName) {
    PlayerPrefs::SetString(key, HandleLevelData(saveLevelName, key));
}

void SaveLoadManager::RemovePlacedObjects() {
    for (auto& ref : objectsPlaced)
        if (GameObject* go = ref.get()) Destroy(go);
    // Emptied at once, so the old objects are not written into a save made before the new ones
    // register.
    objectsPlaced.clear();
}

// Does not touch objectsPlaced itself: a new object joins the list when its ObjectToReposition
// handle runs Start.
void SaveLoadManager::CreateObjects(const std::string& levelData) {
    for (const PlacedObject& o : level_data::ReadObjects(levelData)) {
        // An index past the template list, or one whose entry is empty, skips that object and the
        // rest still load. With 35 templates, index 34 is the last that can be created.
        if (o.templateIndex >= static_cast<int>(placeableObjects.size())) continue;
        GameObject* original = placeableObjects[o.templateIndex].get();
        if (!original) continue;
        Instantiate(original, Vector3{o.x, o.y, 0}, 0);
    }
}

// The field is cleared before the slot is read, so a missing or empty slot leaves it bare and the
// two labels as they were.
void SaveLoadManager::LoadLevel(const std::string& key) {
    RemovePlacedObjects();
    std::string data = PlayerPrefs::GetString(key, "");
    // Done before anything is parsed, so the name and the objects are both read from the same 91
    // characters.
    if (data.size() == kTrimmedLength) data.pop_back();
    if (data.empty()) return;
    // The name is the third field from the end, the same place StoredName reads it.
    const std::string label =
        LanguageTable::Format("slot.currentGame", {{"value", level_data::FieldFromEnd(data, 3)}});
    if (loadGameCurrentGameNameTxt) loadGameCurrentGameNameTxt->text = label;
    if (saveGameCurrentGameNameTxt) saveGameCurrentGameNameTxt->text = label;
    CreateObjects(data);
}

// Takes the string as given: no trimming, and the current-game labels are not changed.
void SaveLoadManager::LoadLevelOnline(const std::string& levelData) {
    RemovePlacedObjects();
    CreateObjects(levelData);
}

// The list is static, so its entries would otherwise remain for the next manager.
void SaveLoadManager::OnDisable() {
    objectsPlaced.clear();
}
