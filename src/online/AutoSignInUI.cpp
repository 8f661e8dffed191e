// AutoSignInUI: the stored token, the status line and the account page that follows a sign-in.
#include "online/AutoSignInUI.h"

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/LocalDataCloudDataManager.h"
#include "online/ServiceReplies.h"
#include "online/UserAccountManager.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace AccountWindows;

bool AutoSignInUI::firstBootUp = true;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("automatic sign-in once per process", [] { AutoSignInUI::firstBootUp = true; });
}  // namespace

void AutoSignInUI::Awake() {
    if (!userAccountManager) userAccountManager = gameObject()->GetComponentInParent<UserAccountManager>();
    if (!_localDataCloudDataManager && userAccountManager)
        _localDataCloudDataManager =
            userAccountManager->gameObject()->GetComponent<LocalDataCloudDataManager>();
    Show(buttonClosePanel, false);
}

void AutoSignInUI::Status(const std::string& key, bool red) {
    if (!textAutoSignInStatus) return;
    textAutoSignInStatus->text = Say(key);
    textAutoSignInStatus->color = red ? kStatusRed : kStatusBlack;
}

// Decided as the window is first shown, while the menu is built, so that a window with nothing to do never
// covers the menu for a frame.
void AutoSignInUI::OnEnable() {
    if (DatabaseManager::signedIn || !firstBootUp) {
        gameObject()->SetActive(false);
        return;
    }
    firstBootUp = false;
    if (!VersionMatches(newestApplicationVersion, gameObject(), applicationVersionError)) return;
    const std::string token = PlayerPrefs::GetString(DatabaseManager::playPrefsAutoSignInAuthenticationKey);
    if (token.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    Status("account.signingIn", false);
    Ref<AutoSignInUI> self(this);
    StartCoroutine(DatabaseManager::AutoSignIn(
        DatabaseManager::URL_AutoSignIn, token,
        [self](const std::string&) {
            if (!self) return;
            self->Status("account.autoNoInternet", true);
            if (self->userAccountManager) Show(self->userAccountManager->noInternetErrorWindow, true);
            Show(self->buttonClosePanel, true);
        },
        [self, token](const std::string& reply) {
            if (self) self->OnReply(reply, token);
        }));
}

void AutoSignInUI::OnReply(const std::string& reply, const std::string& token) {
    auto fields = ServiceReplies::Fields(reply);
    // A reply that is no account record (a broken service) fails like "error" and "1" do.
    if (reply == "error" || reply == "1" || !IsAccountRecord(fields, false) || !userAccountManager) {
        Status("account.autoFailed", true);
        Show(buttonClosePanel, true);
        return;
    }
    userAccountManager->TakeAccountRecord(fields);
    DatabaseManager::sessionToken = token;
    if (auto cloud = CloudCopy::FromRecord(fields, false); cloud && _localDataCloudDataManager)
        _localDataCloudDataManager->MergeOnSignIn(*cloud);
    Show(userAccountManager->myAccountWindow, true);
    gameObject()->SetActive(false);
}
