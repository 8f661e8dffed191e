// ChangePasswordUI: the checks in order, the request, and a fresh sign-in token once the change is made.
#include "online/ChangePasswordUI.h"

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/ServiceReplies.h"
#include "online/UserAccountManager.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace AccountWindows;

void ChangePasswordUI::Awake() {
    if (!userAccountManager) userAccountManager = gameObject()->GetComponentInParent<UserAccountManager>();
}

void ChangePasswordUI::Clear() {
    if (currentPasswordInputField) currentPasswordInputField->SetText("");
    if (newPasswordInputField) newPasswordInputField->SetText("");
}

void ChangePasswordUI::OnEnable() {
    Clear();
    Set(errorMsgCurrentPasswordTxt, "");
    Set(errorMsgNewPasswordTxt, "");
}

void ChangePasswordUI::ChangePasswordBtnClicked() {
    if (!currentPasswordInputField || !newPasswordInputField) return;
    Set(errorMsgCurrentPasswordTxt, "");
    Set(errorMsgNewPasswordTxt, "");
    const std::string current = currentPasswordInputField->text, next = newPasswordInputField->text;
    if (current.empty() || next.empty()) {
        if (current.empty()) Set(errorMsgCurrentPasswordTxt, Say("account.typeCurrentPassword"));
        if (next.empty()) Set(errorMsgNewPasswordTxt, Say("account.typeNewPassword"));
        return;
    }
    // The message asks for more than the rule does; the rule is the system's 6 characters.
    if (!DatabaseManager::CheckPasswordStrength(next)) {
        Set(errorMsgNewPasswordTxt, Say("account.newPasswordWeak"));
        return;
    }
    if (next == current) {
        Set(errorMsgNewPasswordTxt, Say("account.newPasswordSame"));
        return;
    }
    Ref<ChangePasswordUI> self(this);
    const std::string email = DatabaseManager::userEmail;
    StartCoroutine(DatabaseManager::ChangePassword(
        DatabaseManager::URL_ChangePassword, DatabaseManager::userID, current, next,
        [self](const std::string&) {
            if (self && self->userAccountManager) Show(self->userAccountManager->noInternetErrorWindow, true);
        },
        [self, email, next](const std::string& reply) {
            if (!self) return;
            if (reply == "0") {
                self->Clear();
                // The service revokes every sign-in token with the old password, this device's too: sign
                // in again with the new one, so that the account page and the next start keep working.
                self->StartCoroutine(DatabaseManager::SignIn(
                    DatabaseManager::URL_SignIn, email, next, [](const std::string&) {},
                    [](const std::string& record) {
                        auto f = ServiceReplies::Fields(record);
                        if (!IsAccountRecord(f, true) || f[8].empty()) return;
                        PlayerPrefs::SetString(DatabaseManager::playPrefsAutoSignInAuthenticationKey, f[8]);
                        DatabaseManager::sessionToken = f[8];
                    }));
            } else if (reply == "1") {
                Set(self->errorMsgCurrentPasswordTxt, Say("account.wrongPassword"));
            } else if (reply == "2") {
                Set(self->errorMsgCurrentPasswordTxt, Say("account.userMissing"));
            } else if (reply == "error") {
                Show(self->errorWindow, true);
                self->Clear();
            } else {
                // Not a reply this service gives: whether the password changed is unknown.
                Show(self->errorWindow, true);
            }
        }));
}
