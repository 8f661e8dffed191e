// OnlineLevelListingUI: one level entry of the online browser: its figures, the favourite star, the
// creator's page and the level page.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "online/DatabaseManager.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class OnlineLevelListingUI : public Behaviour<OnlineLevelListingUI> {
public:
    int LevelID = 0;
    int LevelCreatorUserID = 0;
    std::string LevelDescription;
    int LevelImage = 0;
    bool IsLevelUserFavorite = false;
    std::string LoadedLevelData;
    bool hasUserReportedLevel = false;

    Ref<Text> levelNameTxt, levelCreateDateTxt, levelLikesTxt, levelViewsTxt, levelCreatorUsernameTxt;
    Ref<Image> favoriteIconImg;
    Sprite favoriteDefault = nullptr;
    Sprite favoriteSelected = nullptr;
    Ref<Image> levelImg, levelCreatorProfilePictureImg;
    // The entry's own buttons, bound when a copy wakes (a template's handlers would call the template).
    Ref<Button> levelBtn, userBtn, userPictureBtn, favoriteBtn;

    // The properties that also write their labels.
    const std::string& LevelCreatorUsername() const { return levelCreatorUsername_; }
    void SetLevelCreatorUsername(const std::string& v);
    const std::string& LevelName() const { return levelName_; }
    void SetLevelName(const std::string& v);
    int LevelLikes() const { return levelLikes_; }
    void SetLevelLikes(int v);
    int LevelViews() const { return levelViews_; }
    void SetLevelViews(int v);
    DateTime LevelCreateDate() const { return levelCreateDate_; }
    void SetLevelCreateDate(DateTime v);

    void SetDetails(int levelID, int levelCreatorUserID, const std::string& levelCreatorUsername,
                    const std::string& levelName, DateTime levelCreateDate, int levelLikes, int levelViews,
                    int levelImage, bool isLevelUserFavorite, const std::string& loadedLevelData,
                    Sprite terrainSprite, Sprite creatorSprite, const std::string& levelDescription,
                    bool hasUserReported);

    void AddRemoveLevelToUserFavoritesBtnClicked();
    void UserBtnClicked();
    void LevelBtnClicked();

    void Awake() override;

    // The service's date-and-time text ("2026-12-24T07:53:30Z", the date alone too); nullopt otherwise.
    static std::optional<DateTime> ParseDateTime(const std::string& text);
    // Day, month and two-digit year joined by sep ("24/12/26").
    static std::string ShortDate(DateTime t, char sep = '/');
    // A whole number of a reply field; fallback when the field is not one.
    static int Number(const std::string& field, int fallback = 0);
    // A boolean word of a reply field, read without regard to case.
    static bool Word(const std::string& field);

private:
    std::string levelCreatorUsername_, levelName_;
    int levelLikes_ = 0, levelViews_ = 0;
    DateTime levelCreateDate_{};
};
