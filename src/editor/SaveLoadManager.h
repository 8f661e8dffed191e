// SaveLoadManager: turns the editor's settings and placed objects into the level-data string and back.
#pragma once
#include <string>
#include <vector>

#include "editor/LevelDataString.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class SaveLoadSlot;
class Text;

class SaveLoadManager : public Behaviour<SaveLoadManager> {
public:
    // The editor's placeable templates; the template at index i carries SaveSystem i.
    RefList<GameObject> placeableObjects;
    Ref<GameObject> SaveGamePopup;
    Ref<GameObject> OverwriteCurrentSavedGamePopup;
    Ref<GameObject> LoadGamePopup;
    Ref<Text> loadGameCurrentGameNameTxt;
    Ref<Text> saveGameCurrentGameNameTxt;

    // Process-wide: the objects on the editor's battlefield now, and what the load dialog or the online
    // level page hands over to the editor scene.
    static RefList<GameObject> objectsPlaced;
    static std::string loadedLevelData;
    static std::string loadLevelKey;
    static const std::string tempLoadLevelKey;  // "TempSave"
    // The slot chosen in the editor's save or load dialog, until it is saved into or the dialog closes.
    static Ref<SaveLoadSlot> currentClickedSaveLoadSlot;

    // The named and the plain form of the level now in the editor.
    static std::string HandleLevelData(const std::string& saveLevelName, const std::string& saveKey);
    static std::string HandleLevelData();
    // The objects now placed, as the string holds them.
    static std::vector<PlacedObject> PlacedObjects();

    void SaveLevel(const std::string& key, const std::string& saveLevelName);
    // Removes every placed object and re-creates those of the string stored under key.
    void LoadLevel(const std::string& key);
    void LoadLevelOnline(const std::string& levelData);

    // The editor scene is being left: the list forgets its objects without removing them.
    void OnDisable() override;

    static void ResetProcessState();

private:
    void RemovePlacedObjects();
    void CreateObjects(const std::string& levelData);
};
