// OnlineLevelsListing: what the main listing and a user's page share: requesting pages, adding their
// entries, the viewed label and bar, the search banner and its scroll rule, sort and search resets.
#pragma once
#include <string>

#include "online/DatabaseManager.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class OnlineLevelsManagerUI;

class OnlineLevelsListing : public Component {
public:
    static constexpr float kTopPadding = 60;             // canvas pixels above the first entry
    static constexpr float kTopPaddingWithBanner = 120;  // while the search banner sits at the grid's top
    static constexpr float kBannerScrollLimit = 95;      // grid position beyond which the banner pins

    Ref<GameObject> levelTemplateUI;  // carries OnlineLevelListingUI; inactive
    Ref<GameObject> levelsGrid;       // the scroll view's content, with a grid layout
    Ref<Dropdown> sortDropDownMenu;
    Ref<InputField> searchInputField;
    Ref<GameObject> searchResultPanel;
    Ref<Text> searchResultTxt, searchResultPanelLevelsFoundTxt;
    Ref<GameObject> loadLevelsBtn;
    Ref<GameObject> errorMsg;
    Ref<Text> errorMsgTxt;
    Ref<Text> loadingLevelsTxt;
    Ref<Text> loadedLevelsTxt;
    Ref<Image> levelsLoadedIndicatorImg;
    RefList<GameObject> loadedLevels;
    int dropDownItemSelected = 0;
    int levelsLoaded = 0;
    int levelsCount = 0;
    std::string userInputSearch;  // empty: no search in force
    Ref<RectTransform> levelsGridRectTransform, searchResultPanelRectTransform;
    float scrollRectLastValue = 0;
    Ref<Image> signedInAccountBtnImg;
    Ref<Text> signedInAccountUserNameTxt;
    Ref<OnlineLevelsManagerUI> onlineLevelsManagerUI;

    // Requests the next page.
    void LoadLevels();
    // Adds the rows of one listing reply (already known not to be "0" or "error").
    void SpawnLevelUI(const std::string& reply);
    void LoadLevelsBtnClicked();
    void DropDownBtnClicked();
    void SearchBtnClicked();
    void ClearSearch();
    void ClearLoadedLevels();
    bool ScrollRectScrollingUp(float value);
    void ShowHideSearchResultPanel();

    // The grid's anchored vertical position: how far the player has scrolled down.
    float GridPosition() const;
    void SetGridPosition(float y);

    void Awake() override;
    void LateUpdate() override;

protected:
    // The main listing sends LoadLevels, a user page LoadUserLevels.
    virtual Routine Request(DatabaseManager::Callback onError, DatabaseManager::Callback onSuccess) = 0;
    // Whether this is the main listing (which keeps the return state and says so on "error").
    virtual bool IsMainListing() const = 0;
    // A listing page arrived (the main listing keeps it for the return).
    virtual void PageReceived(const std::string& /*reply*/) {}
    // Fills one new entry from one row; false for a row it cannot read (the entry is removed).
    virtual bool FillEntry(GameObject* entry, const std::string& row) = 0;
    // The main listing's sort change and opening handle the return state around the shared reset.
    bool ChangingDropdownQuietly() const { return quietDropdown_; }
    void SetDropdownQuietly(int value);
    void PlaceBannerInGrid();
    void SetTopPadding(float padding);
    void ShowError(const std::string& text);
    void ResetCounts();

private:
    RectTransform* GridRect() const;
    RectTransform* BannerRect() const;
    bool quietDropdown_ = false;
    Runtime<float> lastSeenGridY_;
    Runtime<bool> sawGrid_;
};
