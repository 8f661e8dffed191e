// MyAccountUI: the account page: the user's figures, the last synchronisation, sign-out, and the progress
// that a cloud copy replaced, offered back.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class UserAccountManager;
class LocalDataCloudDataManager;

class MyAccountUI : public Behaviour<MyAccountUI> {
public:
    Ref<Image> userProfilePictureImg;
    Ref<Text> usernameTxt, emailTxt, userCreateDateTxt;
    Ref<Text> textUserOnlineLevelsCreated, textUserOnlineLevelsTotalLikesRecieved,
        textUserOnlineLevelsTotalPlaysRecieved;
    Ref<Text> syncedStatusTxt;
    // "Restore previous progress": shown while the history holds an entry.
    Ref<GameObject> restoreProgressButton;
    Ref<UserAccountManager> userAccountManager;
    Ref<LocalDataCloudDataManager> _localDataCloudDataManager;

    void SyncDataBtnClicked();
    void SignOutBtnClicked();

    void Awake() override;
    void OnEnable() override;

private:
    void ShowLastSynced();
};
