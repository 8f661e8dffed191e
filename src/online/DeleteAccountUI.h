// DeleteAccountUI: the delete window, whose button waits six seconds before it can be pressed.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class MyAccountUI;

class DeleteAccountUI : public Behaviour<DeleteAccountUI> {
public:
    Ref<GameObject> accountDeletedConfirmationWindow, myAccountWindow;
    Ref<Text> emailConfirmationTxt;
    Ref<Button> deleteAccountButton;
    Ref<Text> deleteAccountButtonText;  // looked up: the label inside the button
    float timeRemaining = 0;            // seconds

    void DeleteAccountButtonClicked();
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
