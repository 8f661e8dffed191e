// CreateAccount: the validations in their order, the request, then the sign-in and token that follow.
#include "online/CreateAccount.h"

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"
#include "online/LocalDataCloudDataManager.h"
#include "online/ServiceReplies.h"
#include "online/UserAccountManager.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace AccountWindows;

// Takes the player from typed fields to a signed-in account. CreateAccountBtnClicked checks the
// fields locally and sends the request; on reply "0" SignInAfterCreation signs in with the same
// email and password, takes over the record, then asks for a token to store and opens the welcome
// window. Each request starts in the reply callback of the one before, which fixes their order.
// The callbacks hold a Ref to the window and test it before they use its members, as a reply can
// come after the window has gone.
int CreateAccount::InputFieldCharactersLeft(const InputField& inputField) {
    return inputField.CharactersLeft();
}

void CreateAccount::SetCharactersLeftText() {
    if (!usernameInputField || !usernameCharactersLeft) return;
    // The count is joined directly to the translated text, so a space between the two has to come
    // from the language table.
    usernameCharactersLeft->text =
        std::to_string(InputFieldCharactersLeft(*usernameInputField)) + Say("account.charactersLeft");
}

void CreateAccount::Awake() {
    if (!userAccountManager) userAccountManager = gameObject()->GetComponentInParent<UserAccountManager>();
    // Looked up on the manager's own object, hence after the manager itself has been found.
    if (!_localDataCloudDataManager && userAccountManager)
        _localDataCloudDataManager =
            userAccountManager->gameObject()->GetComponent<LocalDataCloudDataManager>();
    if (usernameInputField) {
        Ref<CreateAccount> self(this);
        usernameInputField->onValueChanged.push_back([self](const std::string&) {
            if (self) self->SetCharactersLeftText();
        });
    }
}

void CreateAccount::OnEnable() {
    for (InputField* f : {usernameInputField.get(), emailInputField.get(), passwordInputField.get(),
                          repeatPasswordInputField.get()})
        if (f) f->SetText("");
    for (const Ref<Text>* t :
         {&usernameErrorMsgTxt, &emailErrorMsgTxt, &passwordErrorMsgTxt, &repeatPasswordErrorMsgTxt})
        Set(*t, "");
    // Called outright, so that the counter is right at opening without relying on the fields to
    // report a change.
    SetCharactersLeftText();
    // The result is not needed: nothing follows, and on a mismatch the call has already hidden the
    // window.
    VersionMatches(newestApplicationVersion, gameObject(), applicationVersionError);
}

void CreateAccount::SelectProfilePictureBtnClicked(int index) {
    // Kept even when there is no image to show it in, because the create request sends this index.
    profilePictureIndex = index;
    if (profilePictureImg && userAccountManager)
        profilePictureImg->sprite = userAccountManager->ProfilePicture(index);
}

void CreateAccount::CreateAccountBtnClicked() {
    if (!VersionMatches(newestApplicationVersion, gameObject(), applicationVersionError)) return;
    if (!usernameInputField || !emailInputField || !passwordInputField || !repeatPasswordInputField) return;
    for (const Ref<Text>* t :
         {&usernameErrorMsgTxt, &emailErrorMsgTxt, &passwordErrorMsgTxt, &repeatPasswordErrorMsgTxt})
        Set(*t, "");
    const std::string email = emailInputField->text, password = passwordInputField->text;
    const std::string repeated = repeatPasswordInputField->text;
    bool anyEmpty = false;
    // Labels one empty field and notes it in anyEmpty without ending the click, so that a single
    // click marks the empty fields together; the one return comes after the four calls.
    auto missing = [&anyEmpty](const InputField& f, const Ref<Text>& label, const char* key) {
        if (!f.text.empty()) return;
        anyEmpty = true;
        Set(label, Say(key));
    };
    missing(*usernameInputField, usernameErrorMsgTxt, "account.enterUsername");
    missing(*emailInputField, emailErrorMsgTxt, "account.enterEmail");
    missing(*passwordInputField, passwordErrorMsgTxt, "account.enterPassword");
    missing(*repeatPasswordInputField, repeatPasswordErrorMsgTxt, "account.repeatPassword");
    if (anyEmpty) return;
    // From here on the checks stop at the first failure, so a bad email is reported before a short
    // password, and a short password before two that differ.
    if (!DatabaseManager::IsValidEmailAddress(email)) {
        Set(emailErrorMsgTxt, Say("account.invalidEmail"));
        return;
    }
    if (!DatabaseManager::CheckPasswordStrength(password)) {
        Set(passwordErrorMsgTxt, Say("account.passwordTooShort"));
        return;
    }
    if (password != repeated) {
        Set(passwordErrorMsgTxt, Say("account.passwordsDiffer"));
        Set(repeatPasswordErrorMsgTxt, Say("account.passwordsDiffer"));
        return;
    }
    // The name is shown in listings, whose rows "[" would split; the listing form of the filter drops it.
    usernameInputField->SetText(_profanityFilter.FilterListingText(usernameInputField->text));
    // Read back from the field after the filter, so that the request carries the name the player
    // now sees.
    const std::string username = usernameInputField->text;
    // Tested a second time because the filter may have removed the whole name, which was not empty
    // at the first check.
    if (username.empty()) {
        Set(usernameErrorMsgTxt, Say("account.enterUsername"));
        return;
    }
    // The reply comes later, so email and password are captured by value: the sign-in then uses
    // what was sent, even if the player has edited the fields meanwhile.
    Ref<CreateAccount> self(this);
    StartCoroutine(DatabaseManager::CreateAccount(
        DatabaseManager::URL_CreateAccount, username, email, password, profilePictureIndex,
        [self](const std::string&) {
            if (self && self->userAccountManager) Show(self->userAccountManager->noInternetErrorWindow, true);
        },
        [self, email, password](const std::string& reply) {
            if (!self) return;
            if (reply == "1") {
                Set(self->usernameErrorMsgTxt, Say("account.usernameTaken"));
            } else if (reply == "2") {
                Set(self->emailErrorMsgTxt, Say("account.emailTaken"));
            } else if (reply == "error") {
                Show(self->errorWindow, true);
            } else if (reply == "0") {
                self->SignInAfterCreation(email, password);
            } else {
                // Not a reply this service gives: the account may or may not exist, so say the service
                // failed.
                Show(self->errorWindow, true);
            }
        }));
}

// Failures here show nothing: the account exists and the player can sign in by hand.
void CreateAccount::SignInAfterCreation(const std::string& email, const std::string& password) {
    Ref<CreateAccount> self(this);
    StartCoroutine(DatabaseManager::SignIn(
        DatabaseManager::URL_SignIn, email, password, [](const std::string&) {},
        [self](const std::string& reply) {
            auto fields = ServiceReplies::Fields(reply);
            // With true, IsAccountRecord accepts nine fields or more, which is what makes
            // fields[8] below valid.
            if (!self || !self->userAccountManager || !IsAccountRecord(fields, true)) return;
            self->userAccountManager->TakeAccountRecord(fields);
            // Field 8 is not stored; the token request below issues the one this device keeps.
            DatabaseManager::sessionToken = fields[8];
            if (self->_localDataCloudDataManager)
                self->_localDataCloudDataManager->MergeOnAccountCreation(CloudCopy::FromRecord(fields, true));
            // SendAsUser attaches the session token, so the assignment from field 8 has to come
            // before this call; otherwise an older stored token, or none, would go along.
            self->StartCoroutine(DatabaseManager::CreateAutoSignInAuthenticationToken(
                DatabaseManager::URL_AutoSignInCreateAuthenticationToken, DatabaseManager::userID,
                [](const std::string&) {},
                [self](const std::string& token) {
                    // Without a new token the create window stays open and the session goes on
                    // with the token from field 8.
                    if (token == "error" || token.empty()) return;
                    // Kept before self is tested, since the token belongs to the process and not
                    // to the window: the next start can use it even when the window has gone.
                    PlayerPrefs::SetString(DatabaseManager::playPrefsAutoSignInAuthenticationKey, token);
                    DatabaseManager::sessionToken = token;
                    if (!self) return;
                    if (self->passwordInputField) self->passwordInputField->SetText("");
                    if (self->repeatPasswordInputField) self->repeatPasswordInputField->SetText("");
                    self->gameObject()->SetActive(false);
                    Show(self->accountCreatedWindow, true);
                }));
        }));
}
