// DeleteAccountUI: the countdown on the button, the request, then the token goes and the user signs out.
#include "online/DeleteAccountUI.h"

#include <cmath>

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/MyAccountUI.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace AccountWindows;

namespace {
constexpr float kDeleteWait = 6;  // seconds before the button can be pressed
}  // namespace

void DeleteAccountUI::Awake() {
    if (!deleteAccountButtonText && deleteAccountButton)
        deleteAccountButtonText = deleteAccountButton->gameObject()->GetComponentInChildren<Text>(true);
}

void DeleteAccountUI::OnEnable() {
    timeRemaining = kDeleteWait;
    if (deleteAccountButton) deleteAccountButton->interactable = false;
    Update();
}

// Real time: the window is a menu's, and a menu may sit under a time scale of 0.
void DeleteAccountUI::Update() {
    if (timeRemaining > 0) timeRemaining -= Time::unscaledDeltaTime();
    if (timeRemaining > 0) {
        int s = int(std::floor(std::fmod(timeRemaining, 60.0f)));
        Set(deleteAccountButtonText,
            Say("account.deleteButton") + " (" + std::to_string(std::max(0, s)) + ")");
        return;
    }
    Set(deleteAccountButtonText, Say("account.deleteButton"));
    if (deleteAccountButton) deleteAccountButton->interactable = true;
}

void DeleteAccountUI::DeleteAccountButtonClicked() {
    Ref<DeleteAccountUI> self(this);
    const std::string email = DatabaseManager::userEmail;
    StartCoroutine(DatabaseManager::DeleteAccount(
        DatabaseManager::URL_DeleteAccount, DatabaseManager::userID, email, [](const std::string&) {},
        [self, email](const std::string& reply) {
            if (!self || reply != "0") return;
            Set(self->emailConfirmationTxt, Say("account.deletedConfirmation") + email);
            Show(self->accountDeletedConfirmationWindow, true);
            self->gameObject()->SetActive(false);
            PlayerPrefs::DeleteKey(DatabaseManager::playPrefsAutoSignInAuthenticationKey);
            if (self->myAccountWindow)
                if (auto* page = self->myAccountWindow->GetComponent<MyAccountUI>()) {
                    page->SignOutBtnClicked();
                    return;
                }
            DatabaseManager::SignOut();
        }));
}
