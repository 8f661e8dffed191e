// UserAccountManager: the account button and taking an account record into the sign-in state.
#include "online/UserAccountManager.h"

#include <charconv>

#include "online/DatabaseManager.h"
#include "online/LocalDataCloudDataManager.h"

namespace {
// Keeps the account button in step with the static sign-in state in DatabaseManager. A split
// record is written into that state, and the button is then redrawn from it. Start draws it once
// as well, so it is right before any record arrives.
constexpr Color kSilhouette{0.16f, 0.14f, 0.12f, 1};

// from_chars leaves v alone when it fails, so "" and "x" give 0, as does a number too large for
// int; "12x" gives 12.
int Number(const std::string& s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
}  // namespace

void UserAccountManager::Awake() {
    if (!localDataCloudDataManager)
        localDataCloudDataManager = gameObject()->GetComponent<LocalDataCloudDataManager>();
}

void UserAccountManager::Start() {
    ShowAccountPicture();
}

void UserAccountManager::UserBtnClicked() {
    if (DatabaseManager::signedIn) {
        if (myAccountWindow) myAccountWindow->SetActive(true);
    } else if (signInOrCreateAccountWindow) {
        signInOrCreateAccountWindow->SetActive(true);
    }
}

Sprite UserAccountManager::ProfilePicture(int index) const {
    // With no pictures even index 0 would be out of range; the null makes the button fall back to
    // the default sprite.
    if (profilePictureSprites.empty()) return nullptr;
    if (index < 0 || index >= int(profilePictureSprites.size())) index = 0;
    return profilePictureSprites[size_t(index)];
}

void UserAccountManager::TakeAccountRecord(const std::vector<std::string>& f) {
    // Fields 0 to 7 are read below, so a shorter record is dropped before any state changes.
    if (f.size() < 8) return;
    DatabaseManager::signedIn = true;
    DatabaseManager::userID = Number(f[0]);
    DatabaseManager::userName = f[1];
    DatabaseManager::userAccountCreateDate = ParseServiceDateTime(f[2]).value_or(DateTime::min());
    DatabaseManager::userProfileSprite = ProfilePicture(Number(f[3]));
    DatabaseManager::userEmail = f[4];
    DatabaseManager::userOnlineLevelsCreated = Number(f[5]);
    DatabaseManager::userOnlineLevelsTotalLikesRecieved = Number(f[6]);
    DatabaseManager::userOnlineLevelsTotalPlaysRecieved = Number(f[7]);
    // Comes last because it reads the signedIn flag and sprite set above.
    ShowAccountPicture();
}

// Nobody signed in: the default picture as a dark silhouette, so the two states read apart at a glance.
void UserAccountManager::ShowAccountPicture() {
    if (!accountBtnImg) return;
    // Both are needed: a signed-in user without a picture also gets the silhouette.
    const bool user = DatabaseManager::signedIn && DatabaseManager::userProfileSprite;
    accountBtnImg->sprite = user ? DatabaseManager::userProfileSprite : defaultAccountImgSprite;
    accountBtnImg->color = user ? Color::white() : kSilhouette;
}
