// LevelPopupUI: the level page of the online browser: the level's figures and settings, Play (the hand-over
// into the editor battlefield), report and, for its creator, delete.
#pragma once
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class OnlineLevelsPanelUI;
class LoadingScreen;

class LevelPopupUI : public Behaviour<LevelPopupUI> {
public:
    Ref<GameObject> panelReport;       // carries ReportLevelUI
    Ref<GameObject> panelDeleteLevel;  // carries DeleteLevelUI
    Ref<GameObject> buttonDeleteLevel;
    // Flags by country number; the two sides number their countries apart, so each has its own table.
    std::vector<Sprite> playerCountryFlags, enemyCountryFlags;
    Ref<OnlineLevelsPanelUI> onlineLevelsPanelUI;
    Ref<Image> playerCountryImg, enemyCountryImg;
    Ref<Text> levelNameTxt, levelDescriptionTxt, levelTotalLikesTxt, levelTotalViewsTxt, levelCreateDateTxt,
        levelCreatorUsernameTxt, levelStartMoneyTxt, levelMapTypeTxt, levelLengthTxt, levelWeatherTxt,
        levelDifficultyTxt;
    Ref<Image> levelCreatorProfileImg;
    int levelID = 0;
    int levelCreatorUserID = 0;
    bool isUserFavorite = false;
    bool isReported = false;
    std::string LoadedLevelData;
    Ref<LoadingScreen> loadingScreen;
    Ref<GameObject> popupBackground;  // the dimmed background, closed with the page

    // The settings of the level the page shows, header fields 0 to 13 of its level data. Defined with
    // their reset in the .cpp.
    static int levelPlayerCountry, levelEnemyCountry, levelStartMoney, levelDifficulty, levelIncludeRifleman,
        levelIncludeAssault, levelIncludeMachinegunner, levelIncludeSpecialunit, levelIncludeTank,
        levelIncludeArtillery, levelIncludeGas, levelMapType, levelLength, levelWeather;
    static void ResetLevelFields();

    // Reads the settings out of LoadedLevelData; false when they cannot be read (nothing is changed then).
    bool LoadLevelData();
    void PlayBtnClicked();
    void ReportBtnClicked();
    void DeleteBtnClicked();
    void CloseBtnClicked();

    void OnEnable() override;

private:
    Runtime<bool> readable_;  // the level data's settings could be read: only such a level is played
};
