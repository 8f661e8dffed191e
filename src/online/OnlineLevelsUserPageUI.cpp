// A user's page: the profile labels, its own listing of the user's levels and the way back.
#include "online/OnlineLevelsUserPageUI.h"

#include "menus/LanguageTable.h"
#include "online/OnlineLevelListingUI.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/ServiceReplies.h"
#include "platform/Scene.h"

namespace {
// Shows one user's profile and lists that user's levels. FakeConstructor must run before the page
// is enabled: it stores the user and writes the labels, and OnEnable then starts the listing for
// the stored ClickedUserID. Request sends that id with the current sort, offset and search, and
// FillEntry turns a reply row into an entry, taking the creator's details from the stored fields
// because these rows don't carry them.
constexpr size_t kUserListingFields = 10;  // fields of a user's level listing row

// A label that is not wired is skipped, so a page with fewer labels still works.
void Write(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void OnlineLevelsUserPageUI::Awake() {
    OnlineLevelsListing::Awake();
    // The scene is searched only when the manager was not wired beforehand.
    if (!onlineLevelsManagerUI && scene())
        onlineLevelsManagerUI = scene()->FindObjectOfType<OnlineLevelsManagerUI>();
    if (signedInAccountBtnImg) signedInAccountBtnImg->sprite = DatabaseManager::userProfileSprite;
    if (signedInAccountUserNameTxt) signedInAccountUserNameTxt->text = DatabaseManager::userName;
}

void OnlineLevelsUserPageUI::FakeConstructor(int userID, const std::string& userName,
                                             Sprite userProfileSprite, DateTime userAccountCreateDate,
                                             int userLevelsCreated, int userLevelsTotalLikes,
                                             int userLevelsTotalPlays) {
    ClickedUserID = userID;
    ClickedUserName = userName;
    ClickedUserProfilePictureSprite = userProfileSprite;
    Write(clickedUsernameTxt, userName);
    if (clickedUserProfileImg) clickedUserProfileImg->sprite = userProfileSprite;
    Write(clickedUserJoinedDateTxt,
          LanguageTable::Format("browser.joined",
                                {{"date", OnlineLevelListingUI::ShortDate(userAccountCreateDate, '/')}}));
    Write(clickedUserLevelsCreatedTxt,
          LanguageTable::Format("browser.levelsCreated", {{"count", std::to_string(userLevelsCreated)}}));
    Write(clickedUserLevelsTotalLikesTxt,
          LanguageTable::Format("browser.totalLikes", {{"count", std::to_string(userLevelsTotalLikes)}}));
    Write(clickedUserLevelsTotalPlaysTxt,
          LanguageTable::Format("browser.totalPlays", {{"count", std::to_string(userLevelsTotalPlays)}}));
}

Routine OnlineLevelsUserPageUI::Request(DatabaseManager::Callback onError,
                                        DatabaseManager::Callback onSuccess) {
    using D = DatabaseManager;
    return D::LoadUserLevels(D::URL_LoadUserLevels, D::userID, ClickedUserID, dropDownItemSelected,
                             levelsLoaded, userInputSearch, std::move(onError), std::move(onSuccess));
}

// Rows here have 10 fields against the main listing's 13: the creator's id, name and picture index
// are left out, so the later fields sit at lower positions (likes at 3 instead of 5).
bool OnlineLevelsUserPageUI::FillEntry(GameObject* entry, const std::string& row) {
    auto* ui = entry->GetComponent<OnlineLevelListingUI>();
    std::vector<std::string> f = ServiceReplies::Fields(row);
    // The size check keeps f[9] in range: a row of 9 fields is refused, a longer one is accepted
    // and its extra fields are ignored.
    if (!ui || f.size() < kUserListingFields) return false;
    using L = OnlineLevelListingUI;
    // Kept in a variable because the entry receives both the index and the picture looked up from
    // it.
    const int image = L::Number(f[5], -1);
    OnlineLevelsManagerUI* manager = onlineLevelsManagerUI.get();
    // A date that can't be parsed becomes a default DateTime and a missing manager gives no
    // terrain picture; neither drops the row.
    ui->SetDetails(L::Number(f[0]), ClickedUserID, ClickedUserName, f[1],
                   L::ParseDateTime(f[2]).value_or(DateTime{}), L::Number(f[3]), L::Number(f[4]), image,
                   L::Word(f[6]), f[7], manager ? manager->TerrainPicture(image) : nullptr,
                   ClickedUserProfilePictureSprite, f[8], L::Word(f[9]));
    return true;
}

void OnlineLevelsUserPageUI::OnEnable() {
    SetDropdownQuietly(0);
    ResetCounts();
    if (errorMsg) errorMsg->SetActive(false);
    // Comes last, so that the listing starts with the sort and the counts already reset.
    ClearSearch();
}

void OnlineLevelsUserPageUI::BackBtnClicked() {
    OnlineLevelsManagerUI* manager = onlineLevelsManagerUI.get();
    if (!manager) return;
    // The content's parent is switched off, so the content's own active flag stays as it was.
    if (manager->onlineLevelsUserContent)
        if (Transform* p = manager->onlineLevelsUserContent->transform()->parent())
            p->gameObject()->SetActive(false);
    if (manager->onlineLevelsPopupPanel) manager->onlineLevelsPopupPanel->SetActive(false);
    if (manager->onlineLevelsMain) manager->onlineLevelsMain->SetActive(true);
    if (manager->onlineLevelsMainContent) manager->onlineLevelsMainContent->SetActive(true);
}
