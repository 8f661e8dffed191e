// SignInUI: checks the fields, signs in, stores the token and merges the cloud copy.
#include "online/SignInUI.h"

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/LocalDataCloudDataManager.h"
#include "online/ServiceReplies.h"
#include "online/UserAccountManager.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace AccountWindows;

// Carries one sign-in from the button to the account page. The button handler checks the input and
// sends the request; the reply reaches OnSignIn, which fills the shared account state, stores the
// token and passes on any cloud copy. It then opens the account page, or first requests a token if
// none is stored. Awake looks for the manager before the merge component, because that component
// is fetched from the manager's object.
void SignInUI::Awake() {
    if (!userAccountManager) userAccountManager = gameObject()->GetComponentInParent<UserAccountManager>();
    if (!_localDataCloudDataManager && userAccountManager)
        _localDataCloudDataManager =
            userAccountManager->gameObject()->GetComponent<LocalDataCloudDataManager>();
}

// A password left in a closed window is a password on screen for the next person; it goes with the window.
void SignInUI::OnEnable() {
    if (passwordInputField) passwordInputField->SetText("");
    Set(errorMsgTxt, "");
}

void SignInUI::SignInBtnClicked() {
    if (!VersionMatches(newestApplicationVersion, gameObject(), applicationVersionError)) return;
    if (!emailInputField || !passwordInputField) return;
    const std::string email = emailInputField->text, password = passwordInputField->text;
    if (email.empty() || password.empty()) return;
    if (!DatabaseManager::IsValidEmailAddress(email)) {
        Set(errorMsgTxt, Say("account.notValidEmail"));
        return;
    }
    Set(errorMsgTxt, "");
    // The replies come back through callbacks, so these hold a Ref and test it before they touch
    // the window.
    Ref<SignInUI> self(this);
    StartCoroutine(DatabaseManager::SignIn(
        DatabaseManager::URL_SignIn, email, password,
        [self](const std::string&) {
            if (self && self->userAccountManager) Show(self->userAccountManager->noInternetErrorWindow, true);
        },
        [self](const std::string& reply) {
            if (self) self->OnSignIn(reply);
        }));
}

void SignInUI::OnSignIn(const std::string& reply) {
    // Refused credentials leave the window open with a message, so the user can correct the input
    // and try again.
    if (reply == "1") {
        Set(errorMsgTxt, Say("account.wrongCredentials"));
        return;
    }
    auto fields = ServiceReplies::Fields(reply);
    // "error", and anything that is no account record, is the service failing.
    if (!IsAccountRecord(fields, true) || !userAccountManager) {
        Show(errorWindow, true);
        return;
    }
    Show(userAccountManager->autoSignInWindow, false);
    userAccountManager->TakeAccountRecord(fields);
    // An empty token field leaves an already stored token in place instead of wiping it.
    if (!fields[8].empty()) {
        PlayerPrefs::SetString(DatabaseManager::playPrefsAutoSignInAuthenticationKey, fields[8]);
        DatabaseManager::sessionToken = fields[8];
    }
    // The account state is filled before the merge runs. Without a cloud copy or a merge component
    // the sign-in simply carries on.
    if (auto cloud = CloudCopy::FromRecord(fields, true); cloud && _localDataCloudDataManager)
        _localDataCloudDataManager->MergeOnSignIn(*cloud);
    if (passwordInputField) passwordInputField->SetText("");
    // Asks the preferences, not the record, so a token stored earlier also counts and no new one
    // is requested.
    if (!PlayerPrefs::GetString(DatabaseManager::playPrefsAutoSignInAuthenticationKey).empty()) {
        gameObject()->SetActive(false);
        Show(myAccountWindow, true);
    } else {
        CreateAutoSignInAuthenticationToken();
    }
}

void SignInUI::CreateAutoSignInAuthenticationToken() {
    Ref<SignInUI> self(this);
    StartCoroutine(DatabaseManager::CreateAutoSignInAuthenticationToken(
        DatabaseManager::URL_AutoSignInCreateAuthenticationToken, DatabaseManager::userID,
        [](const std::string&) { Log::Info("the sign-in token request did not reach the service"); },
        [self](const std::string& reply) {
            // An empty reply is refused like "error": once stored, it would read as no token in
            // OnSignIn's test.
            if (reply == "error" || reply.empty()) {
                Log::Info("the service issued no sign-in token");
                return;
            }
            // The token goes into static state that does not need this window, so it is stored
            // before self is tested.
            PlayerPrefs::SetString(DatabaseManager::playPrefsAutoSignInAuthenticationKey, reply);
            DatabaseManager::sessionToken = reply;
            if (!self) return;
            self->gameObject()->SetActive(false);
            Show(self->myAccountWindow, true);
        }));
}
