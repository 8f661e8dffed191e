// CreateAccount: the create-account window: four fields checked in order, a picture, the filtered name.
#pragma once
#include <string>

#include "online/ProfanityFilter.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

// Collects a new account's name, email, password and picture, and turns them into a create request
// followed by a sign-in. Awake finds the managers and OnEnable empties the fields before the
// player's click is handled.
class UserAccountManager;
class LocalDataCloudDataManager;

class CreateAccount : public Behaviour<CreateAccount> {
public:
    Ref<GameObject> errorWindow, accountCreatedWindow;
    Ref<InputField> usernameInputField, emailInputField, passwordInputField, repeatPasswordInputField;
    Ref<Text> usernameErrorMsgTxt, emailErrorMsgTxt, passwordErrorMsgTxt, repeatPasswordErrorMsgTxt;
    Ref<Text> usernameCharactersLeft;
    Ref<Image> profilePictureImg;
    // Sent as it stands, so picture 0 goes along when none was picked; opening the window again
    // does not reset it.
    int profilePictureIndex = 0;
    // Has to hold the accepted version before OnEnable runs, or the window hides itself; it is
    // compared again at each click.
    std::string newestApplicationVersion;
    Ref<GameObject> applicationVersionError;
    Ref<UserAccountManager> userAccountManager;
    Ref<LocalDataCloudDataManager> _localDataCloudDataManager;
    ProfanityFilter _profanityFilter;

    void CreateAccountBtnClicked();
    void SelectProfilePictureBtnClicked(int index);
    void SetCharactersLeftText();
    static int InputFieldCharactersLeft(const InputField& inputField);

    void Awake() override;
    void OnEnable() override;

private:
    void SignInAfterCreation(const std::string& email, const std::string& password);
};
