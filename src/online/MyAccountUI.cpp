// MyAccountUI: the page's labels, the write to the cloud on every opening, and signing out.
#include "online/MyAccountUI.h"

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/LocalDataCloudDataManager.h"
#include "online/UserAccountManager.h"
#include "stats/GameStatistics.h"
#include "stats/WallClock.h"

using namespace AccountWindows;

// Only references not already set are looked up. The account manager comes first because the data
// manager is searched for on its object; if neither is found, SyncDataBtnClicked returns without
// sending anything.
void MyAccountUI::Awake() {
    if (!userAccountManager) userAccountManager = gameObject()->GetComponentInParent<UserAccountManager>();
    if (!_localDataCloudDataManager && userAccountManager)
        _localDataCloudDataManager =
            userAccountManager->gameObject()->GetComponent<LocalDataCloudDataManager>();
}

// The minimum time is "never": formatting it would show a date thousands of years ago.
void MyAccountUI::ShowLastSynced() {
    const DateTime t = DatabaseManager::userGameLastSynced;
    Set(syncedStatusTxt,
        Say("account.lastSynced") + (t == DateTime::min() ? Say("account.notSynced") : FormatDateTime(t)));
}

void MyAccountUI::OnEnable() {
    if (userProfilePictureImg) userProfilePictureImg->sprite = DatabaseManager::userProfileSprite;
    Set(usernameTxt, DatabaseManager::userName);
    ShowLastSynced();
    Set(emailTxt, DatabaseManager::userEmail);
    const DateTime created = DatabaseManager::userAccountCreateDate;
    Set(userCreateDateTxt, created == DateTime::min() ? Say("account.notSynced") : FormatDate(created));
    Set(textUserOnlineLevelsCreated, std::to_string(DatabaseManager::userOnlineLevelsCreated));
    Set(textUserOnlineLevelsTotalLikesRecieved,
        std::to_string(DatabaseManager::userOnlineLevelsTotalLikesRecieved));
    Set(textUserOnlineLevelsTotalPlaysRecieved,
        std::to_string(DatabaseManager::userOnlineLevelsTotalPlaysRecieved));
    Show(restoreProgressButton, !LocalDataCloudDataManager::History().empty());
    // Comes last because it replaces the time ShowLastSynced has just put in the label with the
    // syncing text. Without a data manager it returns at once and that time stays visible.
    SyncDataBtnClicked();
}

void MyAccountUI::SyncDataBtnClicked() {
    if (!_localDataCloudDataManager) return;
    Set(syncedStatusTxt, Say("account.syncing"));
    // Stores the play time before GetTimePlayed is read for the upload below.
    GameStatistics::SaveTimePlayed();
    LocalDataCloudDataManager& m = *_localDataCloudDataManager;
    // The callbacks hold this reference instead of a bare `this` and test it before touching the
    // page, as the answer may come when the page is no longer there.
    Ref<MyAccountUI> self(this);
    StartCoroutine(DatabaseManager::SaveLocalDataToCloud(
        DatabaseManager::URL_SaveLocalDataToCloud, DatabaseManager::userID, m.PrepareSaveData(),
        int(GameStatistics::GetTimePlayed()), m.PrepareSaveDataSurvivalHighScores(),
        m.PrepareSaveDataCampaignsUnlocked(), m.PrepareSaveDataCampaignLevelsCompleted(),
        m.PrepareSaveDataCreativeLocalGames(),
        [self](const std::string&) {
            if (self && self->userAccountManager) Show(self->userAccountManager->noInternetErrorWindow, true);
        },
        [self](const std::string& reply) {
            // Only "0" is the service's "stored": "error", and any text it never sends, leave "Syncing...".
            if (!self || reply != "0") return;
            // The time of this device's clock in whole seconds, not one from the service: the
            // reply is only "0" and carries no time. A later sign-in that compares play times sets
            // the field from the cloud copy instead.
            DatabaseManager::userGameLastSynced =
                DateTime(std::chrono::seconds(static_cast<long long>(WallClock::Now())));
            self->ShowLastSynced();
        }));
}

// Signs out before the account picture is refreshed, so the refresh runs after the session has
// changed. No progress is uploaded or erased by this method itself.
void MyAccountUI::SignOutBtnClicked() {
    DatabaseManager::SignOut();
    if (userAccountManager) userAccountManager->ShowAccountPicture();
    gameObject()->SetActive(false);
}
