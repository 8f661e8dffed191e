// ChangePasswordUI: the current and the new password, checked here and by the service.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class UserAccountManager;

class ChangePasswordUI : public Behaviour<ChangePasswordUI> {
public:
    Ref<GameObject> errorWindow;
    Ref<InputField> currentPasswordInputField, newPasswordInputField;
    Ref<Text> errorMsgCurrentPasswordTxt, errorMsgNewPasswordTxt;
    Ref<UserAccountManager> userAccountManager;

    void ChangePasswordBtnClicked();
    void Awake() override;
    void OnEnable() override;

private:
    void Clear();
};
