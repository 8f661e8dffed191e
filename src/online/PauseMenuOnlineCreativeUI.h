// PauseMenuOnlineCreativeUI: the pause and result panel of a played online level: its figures, like,
// favourite and report, and the process-wide fields that carry the level across the scene change.
#pragma once
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class PauseMenuOnlineCreativeUI : public Behaviour<PauseMenuOnlineCreativeUI> {
public:
    Ref<GameObject> panelReportLevel;  // carries ReportLevelUI
    Ref<Button> buttonClosePanel, resumeBtn;
    Ref<Image> playerCountryImg, enemyCountryImg;
    std::vector<Sprite> playerCountryFlags, enemyCountryFlags;
    Ref<Image> favoriteBtnImg;
    Sprite notFavoriteSprite = nullptr, favoritedSprite = nullptr;
    Ref<Text> addToFavriteBtnText;
    Ref<Image> likeBtnImg;
    Sprite notLikedSprite = nullptr, likedSprite = nullptr;
    Ref<Text> addToLikedLevelsBtnText;
    Ref<Text> levelNameTxt, levelTotalLikesTxt, levelTotalViewsTxt, levelCreateDateTxt,
        levelCreatorUsernameTxt, levelStartMoneyTxt, levelMapTypeTxt, levelLengthTxt, levelWeatherTxt,
        levelDifficultyTxt;
    Ref<Image> levelCreatorProfileImg;
    int levelPlayerCountry = 0, levelEnemyCountry = 0, levelStartMoney = 0, levelDifficulty = 0,
        levelMapType = 0, levelLength = 0, levelWeather = 0;

    // The level being played, set by the level page's Play. Defined with their reset in the .cpp.
    static int levelID;
    static int levelCreatorUserID;
    static std::string levelCreatorUsername;
    static std::string levelName;
    static Sprite levelCreatorImageSprite;
    static int levelLikes;
    static int levelViews;
    static std::string levelCreateDate;
    static bool userHasLikedLevel;
    static bool userHasFavoritedLevel;
    static bool userHasReportedLevel;
    static void ResetLevelFields();

    void LoadLevelData();
    void LikeLevelBtnClicked();
    void AddToFavoriteBtnClicked();
    void ReportLevelBtnClicked();

    void OnEnable() override;

private:
    void ShowLike();
    void ShowFavorite();
};
