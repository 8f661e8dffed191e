// Builds the online browser from data/ui/online_browser.json and wires its components together; binds
// the online pause menu's figures and buttons of data/ui/online_pause.json.
#include "scenes/OnlineScenes.h"

#include <string>
#include <vector>

#include "battle/Vocabulary.h"
#include "menus/LanguageTable.h"
#include "online/DeleteLevelUI.h"
#include "online/LevelPopupUI.h"
#include "online/OnlineLevelListingUI.h"
#include "online/OnlineLevelsHeaderSignedInAccountUI.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/OnlineLevelsPanelUI.h"
#include "online/OnlineLevelsUserPageUI.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "online/ReportLevelUI.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "scenes/BattleScene.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenKit.h"
#include "scenes/UiKit.h"

namespace {
constexpr Color kDropdownPaper{0.96f, 0.94f, 0.88f, 1};
constexpr Color kDropdownInk{0.12f, 0.10f, 0.07f, 1};
// Black at 55 percent opacity, so the backdrop still shows through behind the grid.
constexpr Color kScrollBack{0, 0, 0, 0.55f};
constexpr int kDropdownFontSize = 22;
constexpr float kDropdownInset = 12;  // canvas pixels between the box's edge and its caption

// The position in this array is the dropdown's option index, so index 0 is newest and index 2 most
// played. Reordering the keys changes which index a label stands for, so the order has to stay in
// step with the service's own.
const char* const kSortKeys[] = {"browser.sortNewest", "browser.sortMostLiked", "browser.sortMostPlayed",
                                 "browser.sortOldest"};

// The browser's own widget kinds: the sort dropdown and the scroll view around a grid.
void AddBrowserKinds(ScreenBindings& b) {
    // The Dropdown component sits on the box that carries the widget's name, because BindListing
    // later asks for a Dropdown under that name. The caption and arrow are children whose names
    // add "Caption" and "Arrow" to it, which keeps them distinct when a screen holds two
    // dropdowns.
    b.AddKind("dropdown", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        Image* box = ui::MakeImage(s, parent, d.name, "", kDropdownPaper, true);
        auto* drop = box->gameObject()->AddComponent<Dropdown>();
        // The service's orders by sort index; the labels say them in the player's language.
        for (const char* key : kSortKeys) drop->options.push_back(LanguageTable::Text(key));
        // Created with an empty text; the refresh at the end of this builder writes the current
        // option's label into it.
        Text* caption = ui::MakeText(s, box->transform(), d.name + "Caption", "", kDropdownFontSize,
                                     TextAnchor::MiddleLeft, kDropdownInk);
        RectTransform* r = ui::Fill(caption->gameObject());
        // The text fills the box and is then narrowed by the inset on both sides: 2 * 12 gives 24
        // canvas pixels less width, and no change in height.
        r->sizeDelta = {-2 * kDropdownInset, 0};
        Text* arrow = ui::MakeText(s, box->transform(), d.name + "Arrow", "v", kDropdownFontSize,
                                   TextAnchor::MiddleRight, kDropdownInk);
        RectTransform* ar = ui::Fill(arrow->gameObject());
        ar->sizeDelta = {-2 * kDropdownInset, 0};
        drop->captionText = caption;
        // Runs after the options and the caption are in place, since it shows the one in the
        // other. Moved further up, it would leave the box without its first label.
        drop->RefreshShownValue();
        return box->gameObject();
    });
    // Makes the viewport alone. Its content stays unset here, because the grid it scrolls is a
    // separate widget; BindListing joins the two once the whole screen exists.
    b.AddKind("scroll", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        Image* view = ui::MakeImage(s, parent, d.name, "", kScrollBack, true);
        view->gameObject()->AddComponent<ScrollRect>();
        return view->gameObject();
    });
}

// Shorthand for the many text lookups below. The result can be null like that of the other
// lookups, so code that dereferences it here would have to test it first.
Text* Label(Screen& screen, const std::string& name) {
    return screen.Require<Text>(name);
}

// Looks for a child named "Icon" and returns its Image, so that the picture can be swapped without
// touching the button's own background. A null button, a button without such a child and a child
// without an Image all give null.
Image* IconOf(GameObject* button) {
    Transform* icon = button ? button->transform()->Find("Icon") : nullptr;
    return icon ? icon->gameObject()->GetComponent<Image>() : nullptr;
}

// Pushes one sprite per name in the given order, so that index i of the result belongs to
// names[i].
std::vector<Sprite> Sprites(const std::vector<std::string>& names) {
    std::vector<Sprite> out;
    for (const std::string& n : names) out.push_back(SpriteNamed(n));
    return out;
}

// The index of a flag equals the army's index in kPlayerArmyArt. The browser's popup and the
// online pause menu both take their player flags from here, so the two agree on the numbering.
std::vector<Sprite> PlayerFlags() {
    std::vector<Sprite> out;
    for (const char* army : kPlayerArmyArt) out.push_back(SpriteNamed(std::string("flag/") + army));
    return out;
}

// Same scheme for the other side, with its own numbering from kEnemyArmyArt; an index into one
// list means nothing in the other.
std::vector<Sprite> EnemyFlags() {
    std::vector<Sprite> out;
    for (const char* army : kEnemyArmyArt) out.push_back(SpriteNamed(std::string("flag/") + army));
    return out;
}

// One listing's widgets (the user page's names start with "User").
void BindListing(Screen& screen, OnlineLevelsListing* l, const std::string& p, GameObject* entryTemplate,
                 OnlineLevelsManagerUI* manager) {
    // Both listings receive the same template object, so a change to it at run time would affect
    // the main page and the user page alike. It is null if the template could not be built.
    l->levelTemplateUI = entryTemplate;
    // The prefix selects the page: an empty one looks up "LevelsGrid", while "User" looks up
    // "UserLevelsGrid". A widget added to one page's layout therefore needs its prefixed twin on
    // the other.
    l->levelsGrid = screen.Require(p + "LevelsGrid");
    // The grid's height has to follow the number of entries, because the scroll view below uses
    // this same object as its content and takes its scrolling range from it.
    if (l->levelsGrid)
        if (auto* grid = l->levelsGrid->GetComponent<GridLayoutGroup>()) grid->resizeContentHeight = true;
    if (auto* view = screen.Require<ScrollRect>(p + "LevelsView"))
        if (l->levelsGrid) view->content = ui::RectOf(l->levelsGrid.get());
    l->sortDropDownMenu = screen.Require<Dropdown>(p + "SortDropdown");
    l->searchInputField = screen.Require<InputField>(p + "SearchField");
    // Caps a search term at 40 characters while it is being typed.
    if (l->searchInputField) l->searchInputField->characterLimit = 40;
    l->searchResultPanel = screen.Require(p + "SearchBanner");
    // Takes the banner out of its parent's automatic layout, so that showing or hiding it does not
    // push its neighbours around.
    if (l->searchResultPanel) l->searchResultPanel->AddComponent<LayoutElement>()->ignoreLayout = true;
    l->searchResultTxt = Label(screen, p + "SearchResultText");
    l->searchResultPanelLevelsFoundTxt = Label(screen, p + "LevelsFoundText");
    l->loadLevelsBtn = screen.Require(p + "LoadMoreButton");
    l->errorMsg = screen.Require(p + "ErrorPanel");
    l->errorMsgTxt = Label(screen, p + "ErrorText");
    l->loadingLevelsTxt = Label(screen, p + "LoadingText");
    l->loadedLevelsTxt = Label(screen, p + "ViewedText");
    l->levelsLoadedIndicatorImg = screen.Require<Image>(p + "ViewedBar");
    if (l->levelsLoadedIndicatorImg) {
        // The fill amount has an effect only on a Filled image, so the type is set along with it.
        // Zero starts the bar empty, before any levels have been viewed.
        l->levelsLoadedIndicatorImg->type = Image::Type::Filled;
        l->levelsLoadedIndicatorImg->fillAmount = 0;
    }
    l->onlineLevelsManagerUI = manager;
    // The callback keeps a Ref instead of the raw pointer and tests it on each change, so a
    // listing that has since been destroyed is skipped. The new index is dropped, as
    // DropDownBtnClicked takes no argument.
    Ref<OnlineLevelsListing> ref(l);
    if (l->sortDropDownMenu)
        l->sortDropDownMenu->onValueChanged.push_back([ref](int) {
            if (ref) ref->DropDownBtnClicked();
        });
}

// The template every entry is copied from, with its component and the references into its own widgets.
GameObject* BuildEntryTemplate(Scene& s, Screen& screen, Transform* holder, const ScreenBindings& b,
                               OnlineLevelsManagerUI* manager) {
    // The copy's root is renamed to "LevelEntryTemplate", the name the next lookup uses. The
    // lookups go through the returned Screen, which covers this copy's widgets and not the
    // browser's. The same bindings are passed on, so buttons inside an entry can use the handlers
    // registered there.
    Screen e = screen.Instantiate(s, "LevelEntry", holder, b, "LevelEntryTemplate");
    GameObject* root = e.Require("LevelEntryTemplate");
    // Without a root there is nothing to attach the component to; the caller passes the null on to
    // both listings.
    if (!root) return nullptr;
    auto* entry = root->AddComponent<OnlineLevelListingUI>();
    entry->levelNameTxt = e.Require<Text>("LevelName");
    entry->levelCreateDateTxt = e.Require<Text>("LevelDate");
    entry->levelLikesTxt = e.Require<Text>("LevelLikes");
    entry->levelViewsTxt = e.Require<Text>("LevelViews");
    GameObject* nameButton = e.Require("CreatorNameButton");
    // The creator's name is the caption inside the button, so it is found by searching the
    // children. The true argument includes inactive ones.
    entry->levelCreatorUsernameTxt = nameButton ? nameButton->GetComponentInChildren<Text>(true) : nullptr;
    // The name and the picture are two separate buttons, each with its own reference in the entry.
    entry->userBtn = nameButton ? nameButton->GetComponent<Button>() : nullptr;
    entry->userPictureBtn = e.Require<Button>("CreatorPictureButton");
    entry->levelCreatorProfilePictureImg = e.Require<Image>("CreatorPicture");
    entry->levelImg = e.Require<Image>("LevelTerrain");
    GameObject* star = e.Require("FavoriteButton");
    entry->favoriteBtn = star ? star->GetComponent<Button>() : nullptr;
    // The star's picture is the button's "Icon" child; the two sprites below are its unselected
    // and selected looks.
    entry->favoriteIconImg = IconOf(star);
    entry->favoriteDefault = SpriteNamed("ui/icon/star_empty");
    entry->favoriteSelected = SpriteNamed("ui/icon/star");
    // The whole entry is clickable: its Button is on the root itself, unlike the name and star
    // buttons, which are widgets within it.
    entry->levelBtn = root->GetComponent<Button>();
    (void)manager;
    // Switched off after the references are filled, so that the template does not appear on the
    // screen as a level of its own.
    root->SetActive(false);
    return root;
}

template <class T>
void Bind(ScreenBindings& b, const char* name, T* target, void (T::*m)()) {
    Ref<T> ref(target);
    b.On(name, std::function<void()>([ref, m] {
             if (ref) (ref.get()->*m)();
         }));
}
template <class T>
void BindBack(ScreenBindings& b, const char* name, T* target, void (T::*m)()) {
    Ref<T> ref(target);
    b.OnBack(name, [ref, m] {
        if (ref) (ref.get()->*m)();
    });
}
}  // namespace

// Works in a fixed order: manager, handlers, layout, entry template, then the components on their
// widgets. Handlers must be registered before the layout is built, yet most of their targets can
// be created only afterwards, so the two meet in the shared Parts object.
void BuildOnlineLevels(Scene& s) {
    BuildBackdrop(s, MapType::Mud);
    GameObject* root = s.CreateObject("OnlineLevelsManager");
    AddSoundBanks(s, root);
    AddBackgroundMusic(s);
    // The components exist before the layout is built, so that its buttons bind straight to them; they
    // move onto their widgets' objects below.
    auto* manager = root->AddComponent<OnlineLevelsManagerUI>();

    // Starts from the common widget kinds and adds the dropdown and scroll view, which the
    // browser's layout needs before it can be built.
    ScreenBindings b = ui::ScreenKit();
    AddBrowserKinds(b);
    // The handlers reach the components through holders filled once the widgets exist.
    struct Parts {
        // Each Ref starts empty and is set in the block below that adds the component. If that
        // block's widget is not found, the Ref stays empty and the buttons aimed at it do nothing.
        Ref<OnlineLevelsPanelUI> panel;
        Ref<OnlineLevelsUserPageUI> user;
        Ref<OnlineLevelsHeaderSignedInAccountUI> header;
        Ref<LevelPopupUI> popup;
        Ref<ReportLevelUI> report;
        Ref<DeleteLevelUI> remove;
    };
    // Shared ownership, because the handlers are called long after this function has returned.
    // Each handler holds a copy of the pointer, so all of them see the components filled in later.
    auto parts = std::make_shared<Parts>();
    // The outer lambda captures b by reference and is used only within this function. The inner
    // one outlives it and so copies both the pointer and the call.
    auto on = [&](const char* name, auto call) {
        b.On(name, std::function<void()>([parts, call] { call(*parts); }));
    };
    // The manager already exists at this point, so its handler can hold it directly instead of
    // going through Parts.
    Ref<OnlineLevelsManagerUI> mref(manager);
    b.On("MainBackBtnClicked", std::function<void()>([mref] {
             if (mref) mref->BackToMainMenu();
         }));
    on("SearchBtnClicked", [](Parts& p) {
        if (p.panel) p.panel->SearchBtnClicked();
    });
    on("ClearSearch", [](Parts& p) {
        if (p.panel) p.panel->ClearSearch();
    });
    on("LoadLevelsBtnClicked", [](Parts& p) {
        if (p.panel) p.panel->LoadLevelsBtnClicked();
    });
    // The user page's actions carry a "User" prefix because both listings offer methods of the
    // same name; "SearchBtnClicked" goes to the main panel and "UserSearchBtnClicked" to the user
    // page.
    on("UserSearchBtnClicked", [](Parts& p) {
        if (p.user) p.user->SearchBtnClicked();
    });
    on("UserClearSearch", [](Parts& p) {
        if (p.user) p.user->ClearSearch();
    });
    on("UserLoadLevelsBtnClicked", [](Parts& p) {
        if (p.user) p.user->LoadLevelsBtnClicked();
    });
    on("UserBackBtnClicked", [](Parts& p) {
        if (p.user) p.user->BackBtnClicked();
    });
    on("SignedInAccountBtnClicked", [](Parts& p) {
        if (p.header) p.header->SignedInAccountBtnClicked();
    });
    on("PopupCloseBtnClicked", [](Parts& p) {
        if (p.popup) p.popup->CloseBtnClicked();
    });
    on("PlayBtnClicked", [](Parts& p) {
        if (p.popup) p.popup->PlayBtnClicked();
    });
    // Reporting takes two steps with separate handler names: this one calls the popup, while
    // "ReportConfirmBtnClicked" calls the report component. Both end in a method named
    // ReportBtnClicked, so the handler names tell them apart.
    on("PopupReportBtnClicked", [](Parts& p) {
        if (p.popup) p.popup->ReportBtnClicked();
    });
    on("DeleteBtnClicked", [](Parts& p) {
        if (p.popup) p.popup->DeleteBtnClicked();
    });
    on("ReportConfirmBtnClicked", [](Parts& p) {
        if (p.report) p.report->ReportBtnClicked();
    });
    on("ReportCloseBtnClicked", [](Parts& p) {
        if (p.report) p.report->CloseBtnClicked();
    });
    // The popup's "DeleteBtnClicked" comes first in the same way; this one is the delete panel's
    // own action.
    on("DeleteLevel", [](Parts& p) {
        if (p.remove) p.remove->DeleteLevel();
    });
    on("DeleteCloseBtnClicked", [](Parts& p) {
        if (p.remove) p.remove->CloseBtnClicked();
    });

    // From here on the widgets exist and can be looked up by name. A handler registered after this
    // call would come too late for the buttons of this layout.
    Screen screen = ui::BuildScreen(s, nullptr, "online_browser", b);
    manager->onlineLevelsMenuUI = screen.Require("OnlineLevelsMenu");
    manager->onlineLevelsMain = screen.Require("OnlineLevelsMain");
    manager->onlineLevelsMainContent = screen.Require("OnlineLevelsMainContent");
    manager->onlineLevelsUser = screen.Require("OnlineLevelsUser");
    manager->onlineLevelsUserContent = screen.Require("OnlineLevelsUserContent");
    manager->onlineLevelsPopupBackground = screen.Require("OnlineLevelsPopupBackground");
    manager->onlineLevelsPopupPanel = screen.Require("OnlineLevelsPopupPanel");
    manager->notSignedInWindow = screen.Require("NotSignedInWindow");
    // Only the sprites are stored, not their names, so a picture is identified by its position in
    // ProfilePictureNames.
    manager->userProfilePictureImgs = Sprites(OnlineLevelsManagerUI::ProfilePictureNames());
    // The position is the terrain's index: mud 0, grass 1, snow 2, desert 3. The order matters,
    // since the names are not kept beside the sprites.
    for (const char* t : {"mud", "grass", "snow", "desert"})
        manager->levelTerrainImgs.push_back(SpriteNamed(std::string("background/") + t));

    GameObject* canvas = screen.Require("OnlineCanvas");
    // A holder of its own keeps the template out of both grids, so that it is not laid out or
    // scrolled among real entries.
    GameObject* templates = s.CreateUIObject("EntryTemplates", canvas ? canvas->transform() : nullptr);
    GameObject* entry = BuildEntryTemplate(s, screen, templates->transform(), b, manager);

    if (GameObject* g = manager->onlineLevelsMainContent.get()) {
        auto* panel = g->AddComponent<OnlineLevelsPanelUI>();
        BindListing(screen, panel, "", entry, manager);
        panel->signedInAccountBtnImg = screen.Require<Image>("SignedInAccountPicture");
        panel->signedInAccountUserNameTxt = Label(screen, "SignedInAccountName");
        // Set before the popup block further down, which copies this reference; swapping the
        // blocks would hand the popup an empty one.
        parts->panel = panel;
    }
    if (GameObject* g = screen.Require("SignedInAccountButton")) {
        auto* header = g->AddComponent<OnlineLevelsHeaderSignedInAccountUI>();
        // The same picture and name widgets that the panel above refers to, so both components act
        // on one display of the account.
        header->image = screen.Require<Image>("SignedInAccountPicture");
        header->label = Label(screen, "SignedInAccountName");
        header->onlineLevelsManagerUI = manager;
        parts->header = header;
    }
    if (GameObject* g = manager->onlineLevelsUserContent.get()) {
        auto* user = g->AddComponent<OnlineLevelsUserPageUI>();
        // Fills the part shared with the main listing from the "User" widgets; the lines after it
        // add the profile figures that only this page has.
        BindListing(screen, user, "User", entry, manager);
        user->clickedUserProfileImg = screen.Require<Image>("UserProfileImage");
        user->clickedUsernameTxt = Label(screen, "UserNameText");
        user->clickedUserJoinedDateTxt = Label(screen, "UserJoinedText");
        user->clickedUserLevelsCreatedTxt = Label(screen, "UserLevelsCreatedText");
        user->clickedUserLevelsTotalLikesTxt = Label(screen, "UserTotalLikesText");
        user->clickedUserLevelsTotalPlaysTxt = Label(screen, "UserTotalPlaysText");
        parts->user = user;
    }
    if (GameObject* g = manager->onlineLevelsPopupPanel.get()) {
        auto* popup = g->AddComponent<LevelPopupUI>();
        // These two panels receive their own components in the blocks below; the popup holds the
        // panel objects, not those components.
        popup->panelReport = screen.Require("ReportPanel");
        popup->panelDeleteLevel = screen.Require("DeletePanel");
        popup->buttonDeleteLevel = screen.Require("DeleteButton");
        popup->playerCountryFlags = PlayerFlags();
        popup->enemyCountryFlags = EnemyFlags();
        // Empty when the main content was not found, so the popup has to cope without a panel.
        popup->onlineLevelsPanelUI = parts->panel;
        popup->playerCountryImg = screen.Require<Image>("PopupPlayerFlag");
        popup->enemyCountryImg = screen.Require<Image>("PopupEnemyFlag");
        popup->levelNameTxt = Label(screen, "PopupLevelName");
        popup->levelDescriptionTxt = Label(screen, "PopupDescription");
        popup->levelTotalLikesTxt = Label(screen, "PopupLikes");
        popup->levelTotalViewsTxt = Label(screen, "PopupViews");
        popup->levelCreateDateTxt = Label(screen, "PopupDate");
        popup->levelCreatorUsernameTxt = Label(screen, "PopupCreatorName");
        popup->levelStartMoneyTxt = Label(screen, "PopupStartMoney");
        popup->levelMapTypeTxt = Label(screen, "PopupMapType");
        popup->levelLengthTxt = Label(screen, "PopupLength");
        popup->levelWeatherTxt = Label(screen, "PopupWeather");
        popup->levelDifficultyTxt = Label(screen, "PopupDifficulty");
        popup->levelCreatorProfileImg = screen.Require<Image>("PopupCreatorPicture");
        popup->popupBackground = manager->onlineLevelsPopupBackground;
        parts->popup = popup;
    }
    if (GameObject* g = screen.Require("ReportPanel")) {
        auto* report = g->AddComponent<ReportLevelUI>();
        // Needs the popup block to have run first, for the same reason as the popup's own link to
        // the panel.
        report->levelPopupUI = parts->popup;
        report->background = screen.Require("ReportBackground");
        report->panelReportedLevel = screen.Require("ReportedPanel");
        report->serverError = screen.Require("ReportServerError");
        report->internetError = screen.Require("ReportInternetError");
        parts->report = report;
    }
    if (GameObject* g = screen.Require("DeletePanel")) {
        auto* remove = g->AddComponent<DeleteLevelUI>();
        remove->background = screen.Require("DeleteBackground");
        remove->serverError = screen.Require("DeleteServerError");
        remove->internetError = screen.Require("DeleteInternetError");
        // Receives both pages as well as the popup and its background, because a level can be
        // opened for deletion from either listing.
        remove->mainContent = manager->onlineLevelsMainContent;
        remove->userContent = manager->onlineLevelsUserContent;
        remove->popupLevelBackground = manager->onlineLevelsPopupBackground;
        remove->popupLevel = manager->onlineLevelsPopupPanel;
        parts->remove = remove;
    }
    // Comes last, after the browser layout and the entry template have both been built with these
    // bindings; earlier, a handler named only in the entry's layout could be reported as unused.
    ui::ReportUnusedHandlers(b, "the online browser");
}

// Registers handlers that hold no component. Each click looks up the menu in the scene active at
// that moment, so this can run before the pause menu exists, and the handlers keep no pointer that
// could go stale.
void AddOnlinePauseHandlers(ScreenBindings& b) {
    auto menu = [] {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->FindObjectOfType<PauseMenuOnlineCreativeUI>() : nullptr;
    };
    // Reaches the report component through the menu's panelReportLevel, which BindOnlinePauseMenu
    // sets. Until then, or with no active scene or menu, it gives null and the click has no
    // effect.
    auto report = [menu]() -> ReportLevelUI* {
        PauseMenuOnlineCreativeUI* m = menu();
        return m && m->panelReportLevel ? m->panelReportLevel->GetComponent<ReportLevelUI>() : nullptr;
    };
    b.On("LikeLevelBtnClicked", std::function<void()>([menu] {
             if (auto* m = menu()) m->LikeLevelBtnClicked();
         }));
    b.On("AddToFavoriteBtnClicked", std::function<void()>([menu] {
             if (auto* m = menu()) m->AddToFavoriteBtnClicked();
         }));
    // Goes to the menu, while the confirm and close handlers below go to the report panel. The
    // "Online" prefix sets these names apart from the browser's report handlers.
    b.On("OnlineReportLevelBtnClicked", std::function<void()>([menu] {
             if (auto* m = menu()) m->ReportLevelBtnClicked();
         }));
    b.On("OnlineReportConfirmBtnClicked", std::function<void()>([report] {
             if (auto* r = report()) r->ReportBtnClicked();
         }));
    b.On("OnlineReportCloseBtnClicked", std::function<void()>([report] {
             if (auto* r = report()) r->CloseBtnClicked();
         }));
}

// Fills the menu's references from a screen that has already been built. A null menu is accepted
// and leaves everything untouched.
void BindOnlinePauseMenu(Screen& screen, PauseMenuOnlineCreativeUI* m) {
    if (!m) return;
    m->playerCountryImg = screen.Require<Image>("OnlinePlayerFlag");
    m->enemyCountryImg = screen.Require<Image>("OnlineEnemyFlag");
    // Built by the same helpers as the browser popup's flags, so an army index picks the same flag
    // in both places.
    m->playerCountryFlags = PlayerFlags();
    m->enemyCountryFlags = EnemyFlags();
    GameObject* fav = screen.Require("OnlineFavoriteButton");
    // IconOf accepts the null that a failed lookup gives, so the button needs no test of its own
    // here.
    m->favoriteBtnImg = IconOf(fav);
    m->notFavoriteSprite = SpriteNamed("ui/icon/star_empty");
    m->favoritedSprite = SpriteNamed("ui/icon/star");
    m->addToFavriteBtnText = screen.Require<Text>("OnlineFavoriteText");
    GameObject* like = screen.Require("OnlineLikeButton");
    m->likeBtnImg = IconOf(like);
    m->notLikedSprite = SpriteNamed("ui/icon/like");
    m->likedSprite = SpriteNamed("ui/icon/like");
    m->addToLikedLevelsBtnText = screen.Require<Text>("OnlineLikeText");
    m->levelTotalLikesTxt = screen.Require<Text>("OnlineLikes");
    m->levelTotalViewsTxt = screen.Require<Text>("OnlineViews");
    m->levelCreateDateTxt = screen.Require<Text>("OnlineDate");
    m->levelCreatorProfileImg = screen.Require<Image>("OnlineCreatorPicture");
    m->levelCreatorUsernameTxt = screen.Require<Text>("OnlineCreatorName");
    m->levelStartMoneyTxt = screen.Require<Text>("OnlineStartMoney");
    m->levelMapTypeTxt = screen.Require<Text>("OnlineMapType");
    m->levelLengthTxt = screen.Require<Text>("OnlineLength");
    m->levelWeatherTxt = screen.Require<Text>("OnlineWeather");
    m->levelDifficultyTxt = screen.Require<Text>("OnlineDifficulty");
    // Without this panel the rest of the menu is still bound, and the report handlers find no
    // component to call.
    if (GameObject* g = screen.Require("OnlineReportPanel")) {
        m->panelReportLevel = g;
        // Must be added to the very object stored in panelReportLevel, because the confirm and
        // close handlers call GetComponent on that object and do not search its children.
        auto* report = g->AddComponent<ReportLevelUI>();
        report->background = screen.Require("OnlineReportBackground");
        report->panelReportedLevel = screen.Require("OnlineReportedPanel");
        report->serverError = screen.Require("OnlineReportServerError");
        report->internetError = screen.Require("OnlineReportInternetError");
    }
}
