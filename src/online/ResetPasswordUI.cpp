// ResetPasswordUI: the sent message for "0" and "1" alike, the error window for anything else.
#include "online/ResetPasswordUI.h"

#include "menus/LanguageTable.h"
#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/UserAccountManager.h"

using namespace AccountWindows;

// Asks the service for a password reset mail and shows the outcome in another window. The form
// starts empty on each opening, sends only an address that passes the validity check, and closes
// itself after any answer or connection failure.
void ResetPasswordUI::Awake() {
    if (!userAccountManager) userAccountManager = gameObject()->GetComponentInParent<UserAccountManager>();
}

void ResetPasswordUI::OnEnable() {
    if (emailInputField) emailInputField->SetText("");
    Set(errorMsgTxt, "");
}

void ResetPasswordUI::ResetPasswordBtnClicked() {
    if (!emailInputField) return;
    // Copied because the reply handler needs the address that was sent, while the field can change
    // or be emptied meanwhile.
    const std::string email = emailInputField->text;
    // An empty or malformed address ends here without a request, and the form stays open.
    if (email.empty() || !DatabaseManager::IsValidEmailAddress(email)) return;
    Ref<ResetPasswordUI> self(this);
    StartCoroutine(DatabaseManager::ForgotPassword(
        DatabaseManager::URL_ResetPassword, email,
        [self](const std::string&) {
            if (!self) return;
            if (self->userAccountManager) Show(self->userAccountManager->noInternetErrorWindow, true);
            self->gameObject()->SetActive(false);
        },
        [self, email](const std::string& reply) {
            if (!self) return;
            // Both replies give the same message, so the player can't tell them apart.
            if (reply == "0" || reply == "1") {
                Set(self->textResetEmailSentWindow,
                    LanguageTable::Format("account.resetSent", {{"email", email}}));
                Show(self->resetPasswordEmailSentWindow, true);
            } else {
                Show(self->errorWindow, true);
            }
            self->gameObject()->SetActive(false);
        }));
}
