// UserAccountManager: the root of the account windows, the menu's account button and the shared windows.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

class LocalDataCloudDataManager;

class UserAccountManager : public Behaviour<UserAccountManager> {
public:
    Ref<Image> accountBtnImg;
    Sprite defaultAccountImgSprite = nullptr;
    Ref<GameObject> signInOrCreateAccountWindow, myAccountWindow, noInternetErrorWindow, autoSignInWindow;
    std::vector<Sprite> profilePictureSprites;
    Ref<LocalDataCloudDataManager> localDataCloudDataManager;  // on the same object

    // The menu's account button: the account page when signed in, else the sign-in window.
    void UserBtnClicked();
    // Takes an account record (split at "|") into the sign-in state and shows its picture on the button.
    void TakeAccountRecord(const std::vector<std::string>& fields);
    // The picture of a stored index (an index the table lacks shows the first).
    Sprite ProfilePicture(int index) const;
    // The button shows the signed-in user's picture, or the default one.
    void ShowAccountPicture();

    void Awake() override;
    void Start() override;
};
