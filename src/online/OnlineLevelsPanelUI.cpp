// The main listing: its requests, its rows, its opening (fresh or restored) and its return state.
#include "online/OnlineLevelsPanelUI.h"

#include "online/OnlineLevelListingUI.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/ServiceReplies.h"
#include "platform/Scene.h"

namespace {
constexpr size_t kListingFields = 13;  // fields of a level listing row
}

void OnlineLevelsPanelUI::Awake() {
    OnlineLevelsListing::Awake();
    if (!onlineLevelsManagerUI && scene())
        onlineLevelsManagerUI = scene()->FindObjectOfType<OnlineLevelsManagerUI>();
    if (signedInAccountBtnImg) signedInAccountBtnImg->sprite = DatabaseManager::userProfileSprite;
    if (signedInAccountUserNameTxt) signedInAccountUserNameTxt->text = DatabaseManager::userName;
}

Routine OnlineLevelsPanelUI::Request(DatabaseManager::Callback onError, DatabaseManager::Callback onSuccess) {
    using D = DatabaseManager;
    return D::LoadLevels(D::URL_LoadLevels, D::userID, dropDownItemSelected, levelsLoaded, userInputSearch,
                         std::move(onError), std::move(onSuccess));
}

void OnlineLevelsPanelUI::PageReceived(const std::string& reply) {
    std::optional<ServiceReplies::Listing> page = ServiceReplies::ReadListing(reply);
    if (!page) return;
    // The saved rows, then this page's rows, then this page's total: the text reads as one listing.
    std::string& saved = OnlineLevelsManagerUI::returnedFromLevelLoadedLevelsData;
    std::string rows;
    if (std::optional<ServiceReplies::Listing> before = ServiceReplies::ReadListing(saved))
        for (const std::string& r : before->rows) rows += r + "[";
    for (const std::string& r : page->rows) rows += r + "[";
    saved = rows + std::to_string(page->total);
}

bool OnlineLevelsPanelUI::FillEntry(GameObject* entry, const std::string& row) {
    auto* ui = entry->GetComponent<OnlineLevelListingUI>();
    std::vector<std::string> f = ServiceReplies::Fields(row);
    if (!ui || f.size() < kListingFields) return false;
    using L = OnlineLevelListingUI;
    using M = OnlineLevelsManagerUI;
    const int id = L::Number(f[0]);
    int likes = L::Number(f[5]);
    int plays = L::Number(f[6]);
    bool favourite = L::Word(f[8]);
    bool reported = L::Word(f[12]);
    if (M::returnedFromLevel && id == M::returnedFromLevelID) {
        // The played level as the pause menu last knew it, and the play it just counted.
        likes = M::returnedFromLevelLikes;
        plays += 1;
        favourite = M::returnedFromLevelFavorited;
        reported = M::returnedFromLevelReported;
    }
    const int image = L::Number(f[7], -1);
    M* manager = onlineLevelsManagerUI.get();
    ui->SetDetails(id, L::Number(f[1]), f[2], f[3], L::ParseDateTime(f[4]).value_or(DateTime{}), likes, plays,
                   image, favourite, f[9], manager ? manager->TerrainPicture(image) : nullptr,
                   manager ? manager->ProfilePicture(L::Number(f[10], -1)) : nullptr, f[11], reported);
    return true;
}

void OnlineLevelsPanelUI::OnEnable() {
    using M = OnlineLevelsManagerUI;
    if (M::returnedFromLevel && M::returnedFromLevelLoadedLevelsData.empty()) M::returnedFromLevel = false;
    if (!M::returnedFromLevel) {
        dropDownItemSelected = 0;
        if (sortDropDownMenu && sortDropDownMenu->value != 0)
            sortDropDownMenu->SetValue(0);  // its change handler resets and loads the first page
        else
            ClearSearch();
        return;
    }
    // Back from a played level: the same sort, entries, scroll position and search as when Play was
    // pressed; the played level's figures as the level left them.
    SetDropdownQuietly(M::returnedFromLevelDropDownItemSelected);
    ClearLoadedLevels();
    ResetCounts();
    const std::string saved = M::returnedFromLevelLoadedLevelsData;
    SpawnLevelUI(saved);
    if (levelsGrid)
        if (auto* grid = levelsGrid->GetComponent<GridLayoutGroup>()) grid->Layout();
    SetGridPosition(M::returnedFromLevelLevelsGridScrollRectPos);
    if (!M::returnedFromLevelSearch.empty()) {
        userInputSearch = M::returnedFromLevelSearch;
        if (searchResultTxt) searchResultTxt->text = "'" + userInputSearch + "'";
        PlaceBannerInGrid();
        SetTopPadding(kTopPaddingWithBanner);
    }
    M::returnedFromLevel = false;
}

void OnlineLevelsPanelUI::OnDisable() {
    userInputSearch.clear();
    if (searchInputField) searchInputField->SetText("");
    if (searchResultTxt) searchResultTxt->text.clear();
    if (loadedLevelsTxt) loadedLevelsTxt->text.clear();
    if (searchResultPanelLevelsFoundTxt) searchResultPanelLevelsFoundTxt->text.clear();
    if (searchResultPanel) searchResultPanel->SetActive(false);
    SetTopPadding(kTopPadding);
}

void OnlineLevelsPanelUI::BackBtnClicked() {
    OnlineLevelsManagerUI* manager = onlineLevelsManagerUI.get();
    if (!manager) return;
    if (manager->onlineLevelsMainContent)
        if (Transform* p = manager->onlineLevelsMainContent->transform()->parent())
            p->gameObject()->SetActive(false);
    if (manager->onlineLevelsPopupPanel) manager->onlineLevelsPopupPanel->SetActive(false);
    // The browser is a scene of its own here: the way back out of it is the main menu.
    manager->BackToMainMenu();
}
