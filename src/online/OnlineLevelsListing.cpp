// The shared listing: pages, counts, the banner and the resets of the main listing and the user page.
#include "online/OnlineLevelsListing.h"

#include <algorithm>

#include "menus/LanguageTable.h"
#include "online/OnlineLevelListingUI.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/ServiceReplies.h"
#include "platform/Scene.h"

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
void Write(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void OnlineLevelsListing::Awake() {
    if (levelsGrid) levelsGridRectTransform = As<RectTransform>(levelsGrid->transform());
    if (searchResultPanel) searchResultPanelRectTransform = As<RectTransform>(searchResultPanel->transform());
}

// The rectangles as looked up when the component woke, or now for one that has not woken yet (a listing
// whose screen was never shown is still handed pages by the restore).
RectTransform* OnlineLevelsListing::GridRect() const {
    if (levelsGridRectTransform) return levelsGridRectTransform.get();
    return levelsGrid ? As<RectTransform>(levelsGrid->transform()) : nullptr;
}

RectTransform* OnlineLevelsListing::BannerRect() const {
    if (searchResultPanelRectTransform) return searchResultPanelRectTransform.get();
    return searchResultPanel ? As<RectTransform>(searchResultPanel->transform()) : nullptr;
}

float OnlineLevelsListing::GridPosition() const {
    RectTransform* r = GridRect();
    return r ? r->anchoredPosition.y : 0;
}

void OnlineLevelsListing::SetGridPosition(float y) {
    if (RectTransform* r = GridRect()) r->anchoredPosition = {0, y};
}

void OnlineLevelsListing::SetDropdownQuietly(int value) {
    dropDownItemSelected = value;
    if (!sortDropDownMenu) return;
    quietDropdown_ = true;
    sortDropDownMenu->SetValue(value);
    quietDropdown_ = false;
}

void OnlineLevelsListing::ShowError(const std::string& text) {
    Write(errorMsgTxt, text);
    Show(errorMsg, true);
}

void OnlineLevelsListing::ResetCounts() {
    levelsLoaded = 0;
    levelsCount = 0;
}

void OnlineLevelsListing::SetTopPadding(float padding) {
    if (!levelsGrid) return;
    if (auto* grid = levelsGrid->GetComponent<GridLayoutGroup>()) {
        grid->paddingTop = padding;
        grid->Layout();
    }
}

void OnlineLevelsListing::PlaceBannerInGrid() {
    if (!searchResultPanel || !levelsGrid) return;
    searchResultPanel->transform()->SetParent(levelsGrid->transform(), false);
    if (RectTransform* r = BannerRect()) r->anchoredPosition = {0, 0};
    searchResultPanel->SetActive(true);
}

void OnlineLevelsListing::LoadLevels() {
    Show(loadLevelsBtn, false);
    Write(loadingLevelsTxt, LanguageTable::Text("browser.loadingLevels"));
    Ref<OnlineLevelsListing> self(this);
    StartCoroutine(Request(
        [self](const std::string&) {
            if (!self) return;
            self->ShowError(LanguageTable::Text("browser.noConnection"));
            Write(self->loadingLevelsTxt, "");
        },
        [self](const std::string& reply) {
            if (!self) return;
            Write(self->loadingLevelsTxt, "");
            if (reply == "0") {
                if (!self->userInputSearch.empty())
                    Write(self->searchResultPanelLevelsFoundTxt,
                          LanguageTable::Format("browser.levelsFound",
                                                {{"count", std::to_string(self->levelsCount)}}));
                self->ShowError(LanguageTable::Text("browser.noLevels"));
                return;
            }
            // A reply that is no listing at all (a broken service, a proxy's page) is a failure of the
            // service, never counted as entries.
            if (reply == "error" || !ServiceReplies::ReadListing(reply)) {
                if (self->IsMainListing()) self->ShowError(LanguageTable::Text("browser.serverError"));
                return;
            }
            self->PageReceived(reply);
            self->SpawnLevelUI(reply);
        }));
}

void OnlineLevelsListing::SpawnLevelUI(const std::string& reply) {
    std::optional<ServiceReplies::Listing> page = ServiceReplies::ReadListing(reply);
    if (!page) return;
    levelsCount = page->total;
    levelsLoaded += int(page->rows.size());
    Write(loadedLevelsTxt, LanguageTable::Format("browser.viewed", {{"viewed", std::to_string(levelsLoaded)},
                                                                    {"total", std::to_string(levelsCount)}}));
    Write(searchResultPanelLevelsFoundTxt,
          LanguageTable::Format("browser.levelsFound", {{"count", std::to_string(levelsCount)}}));
    // A total of 0 that came with the rows of a page (or none) has no share to show: an empty bar.
    if (levelsLoadedIndicatorImg)
        levelsLoadedIndicatorImg->fillAmount =
            levelsCount > 0 ? std::clamp(float(levelsLoaded) / float(levelsCount), 0.0f, 1.0f) : 0.0f;
    Show(loadLevelsBtn, levelsLoaded < levelsCount);

    Scene* s = scene();
    if (!s || !levelTemplateUI || !levelsGrid) return;
    for (const std::string& row : page->rows) {
        GameObject* entry = s->Instantiate(levelTemplateUI.get());
        entry->transform()->SetParent(levelsGrid->transform(), false);
        entry->transform()->SetLocalScale({1, 1, 1});
        entry->SetActive(true);
        if (!FillEntry(entry, row)) {
            // A row that cannot be read is counted (the next page starts after it) but not shown.
            Destroy(entry);
            continue;
        }
        // Named by its level, so that a script or a person reading a dump finds the entry of a level.
        if (auto* ui = entry->GetComponent<OnlineLevelListingUI>())
            entry->name = "Level" + std::to_string(ui->LevelID);
        loadedLevels.emplace_back(entry);
    }
    if (auto* grid = levelsGrid->GetComponent<GridLayoutGroup>()) grid->Layout();
}

void OnlineLevelsListing::LoadLevelsBtnClicked() {
    Show(errorMsg, false);
    LoadLevels();
}

void OnlineLevelsListing::DropDownBtnClicked() {
    if (quietDropdown_ || OnlineLevelsManagerUI::returnedFromLevel) return;
    int index = sortDropDownMenu ? sortDropDownMenu->value : 0;
    if (IsMainListing()) {
        OnlineLevelsManagerUI::returnedFromLevelLoadedLevelsData.clear();
        OnlineLevelsManagerUI::returnedFromLevelDropDownItemSelected = index;
    }
    dropDownItemSelected = index;
    ResetCounts();
    Show(errorMsg, false);
    ClearLoadedLevels();
    LoadLevels();
}

void OnlineLevelsListing::SearchBtnClicked() {
    if (!searchInputField || searchInputField->text.empty()) return;
    const std::string text = searchInputField->text;
    if (IsMainListing() && !OnlineLevelsManagerUI::returnedFromLevel)
        OnlineLevelsManagerUI::returnedFromLevelLoadedLevelsData.clear();
    ResetCounts();
    Show(errorMsg, false);
    userInputSearch = text;
    Write(searchResultTxt, "'" + text + "'");
    // The count of the search before stays out of the banner until this one's answer arrives.
    Write(searchResultPanelLevelsFoundTxt, "");
    searchInputField->SetText("");
    if (IsMainListing()) OnlineLevelsManagerUI::returnedFromLevelSearch = text;
    ClearLoadedLevels();
    PlaceBannerInGrid();
    SetTopPadding(kTopPaddingWithBanner);
    LoadLevels();
}

void OnlineLevelsListing::ClearSearch() {
    ResetCounts();
    userInputSearch.clear();
    if (searchInputField) searchInputField->SetText("");
    Write(searchResultTxt, "");
    Write(loadedLevelsTxt, "");
    Write(searchResultPanelLevelsFoundTxt, "");
    Show(searchResultPanel, false);
    SetTopPadding(kTopPadding);
    if (IsMainListing()) {
        if (!OnlineLevelsManagerUI::returnedFromLevel)
            OnlineLevelsManagerUI::returnedFromLevelLoadedLevelsData.clear();
        OnlineLevelsManagerUI::returnedFromLevelSearch.clear();
    }
    Show(errorMsg, false);
    ClearLoadedLevels();
    LoadLevels();
}

void OnlineLevelsListing::ClearLoadedLevels() {
    for (const Ref<GameObject>& g : loadedLevels)
        if (g) {
            // Out of the grid now, so that the layout of this frame no longer counts it.
            g->SetActive(false);
            Destroy(g.get());
        }
    loadedLevels.clear();
}

bool OnlineLevelsListing::ScrollRectScrollingUp(float value) {
    bool up = value < scrollRectLastValue;
    scrollRectLastValue = value;
    return up;
}

void OnlineLevelsListing::ShowHideSearchResultPanel() {
    if (userInputSearch.empty() || !searchResultPanel || !levelsGrid) return;
    const float y = GridPosition();
    const float p = scrollRectLastValue;
    scrollRectLastValue = y;
    if (y <= kBannerScrollLimit) {
        if (y < p) return;
        PlaceBannerInGrid();
        return;
    }
    if (y >= p) {
        searchResultPanel->SetActive(false);
        return;
    }
    // Scrolling back up from far down: the banner stays pinned at the top of the fixed viewport.
    if (Transform* viewport = levelsGrid->transform()->parent()) {
        searchResultPanel->transform()->SetParent(viewport, false);
        if (RectTransform* r = BannerRect()) r->anchoredPosition = {0, 0};
        searchResultPanel->SetActive(true);
    }
}

void OnlineLevelsListing::LateUpdate() {
    // The scroll view's change event: the grid moved since the last frame.
    const float y = GridPosition();
    if (sawGrid_ && y != lastSeenGridY_) ShowHideSearchResultPanel();
    sawGrid_ = true;
    lastSeenGridY_ = y;
}
