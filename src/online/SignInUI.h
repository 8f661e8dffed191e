// SignInUI: the sign-in window (e-mail and password), which also opens account creation and the reset.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

// Declares the form that gathers an e-mail and password and signs the user in. A click starts the
// request and the private handler takes its reply.
class UserAccountManager;
class LocalDataCloudDataManager;

class SignInUI : public Behaviour<SignInUI> {
public:
    Ref<GameObject> errorWindow, myAccountWindow;
    Ref<InputField> emailInputField, passwordInputField;
    Ref<Text> errorMsgTxt;
    std::string newestApplicationVersion;
    Ref<GameObject> applicationVersionError;
    Ref<UserAccountManager> userAccountManager;
    // Awake fills this from the manager's object when it is unset; while it stays null, sign-in
    // skips the merge.
    Ref<LocalDataCloudDataManager> _localDataCloudDataManager;

    void SignInBtnClicked();
    void CreateAutoSignInAuthenticationToken();

    void Awake() override;
    void OnEnable() override;

private:
    void OnSignIn(const std::string& reply);
};
