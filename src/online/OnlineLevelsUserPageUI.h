// OnlineLevelsUserPageUI: one user's page: the profile figures and a listing of that user's levels.
#pragma once
#include <string>

#include "online/OnlineLevelsListing.h"
#include "platform/Assets.h"

class OnlineLevelsUserPageUI : public Behaviour<OnlineLevelsUserPageUI, OnlineLevelsListing> {
public:
    int ClickedUserID = 0;
    std::string ClickedUserName;
    Sprite ClickedUserProfilePictureSprite = nullptr;
    Ref<Image> clickedUserProfileImg;
    Ref<Text> clickedUsernameTxt, clickedUserJoinedDateTxt, clickedUserLevelsCreatedTxt,
        clickedUserLevelsTotalLikesTxt, clickedUserLevelsTotalPlaysTxt;

    // Makes the page show this user; it loads the user's levels when it is enabled.
    void FakeConstructor(int userID, const std::string& userName, Sprite userProfileSprite,
                         DateTime userAccountCreateDate, int userLevelsCreated, int userLevelsTotalLikes,
                         int userLevelsTotalPlays);
    // Back to the main listing, which opens afresh.
    void BackBtnClicked();

    void Awake() override;
    void OnEnable() override;

protected:
    Routine Request(DatabaseManager::Callback onError, DatabaseManager::Callback onSuccess) override;
    bool IsMainListing() const override { return false; }
    bool FillEntry(GameObject* entry, const std::string& row) override;
};
