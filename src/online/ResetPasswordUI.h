// ResetPasswordUI: asks the service to mail a new password to an address.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class UserAccountManager;

class ResetPasswordUI : public Behaviour<ResetPasswordUI> {
public:
    Ref<GameObject> errorWindow;
    Ref<InputField> emailInputField;
    Ref<Text> errorMsgTxt;
    Ref<GameObject> resetPasswordEmailSentWindow;
    Ref<Text> textResetEmailSentWindow;
    Ref<UserAccountManager> userAccountManager;

    void ResetPasswordBtnClicked();
    void Awake() override;
    void OnEnable() override;
};
