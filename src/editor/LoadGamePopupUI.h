// LoadGamePopupUI: the load question of the editor's load dialog and of the main menu's list of saved
// levels, showing the level's name, flags and settings before the editor opens it.
#pragma once
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class Image;
class SaveLoadManager;
class Text;

class LoadGamePopupUI : public Behaviour<LoadGamePopupUI> {
public:
    Ref<Text> headlineTxt;
    Ref<Image> playerCountryImg, enemyCountryImg;
    Ref<Text> startMoney, mapType, mapLength, mapWeather, difficulty;
    // Flag sprites by country number. The two sides number their countries apart (player 0 is Britain,
    // enemy 0 Germany), so each side has its own list; one list would show the enemy under a player's flag.
    std::vector<Sprite> playerCountryFlags, enemyCountryFlags;
    bool isLevelsMenu = false;  // the main menu's dialog: the slot is the one its list chose
    std::string levelData;      // the stored string being shown
    Ref<SaveLoadManager> saveLoadManager;

    // Opens the editor on the level: its settings, game type "from a slot", the slot's key and string.
    void LoadGameBtnClicked();

    // The slot whose level the dialog shows now.
    std::string Key() const;

    void Awake() override;
    void OnEnable() override;

private:
    bool readable_ = false;  // the string's settings can be read; a damaged one is not opened
};
