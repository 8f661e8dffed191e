// AccountCreatedUI: "Welcome" and the new user's name.
#include "online/AccountCreatedUI.h"

#include "online/AccountWindows.h"
#include "online/DatabaseManager.h"

// Fills the window from DatabaseManager's static user fields whenever it is enabled, so they must
// be set first.
void AccountCreatedUI::OnEnable() {
    if (profilePictureImg) profilePictureImg->sprite = DatabaseManager::userProfileSprite;
    AccountWindows::Set(headlineTxt, AccountWindows::Say("account.welcome") + DatabaseManager::userName);
}
