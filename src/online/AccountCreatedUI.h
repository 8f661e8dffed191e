// AccountCreatedUI: the welcome window after an account was made, with the chosen picture.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class AccountCreatedUI : public Behaviour<AccountCreatedUI> {
public:
    Ref<Image> profilePictureImg;
    Ref<Text> headlineTxt;
    void OnEnable() override;
};
