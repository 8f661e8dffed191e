// The online level browser and level page on the game's scene 32, against the real service on loopback:
// the listing's arithmetic, the restore after a played level, the level page's windows and failures.
#include <thread>

#include "ServiceFixture.h"
#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "online/DeleteLevelUI.h"
#include "online/LevelPopupUI.h"
#include "online/OnlineLevelListingUI.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/OnlineLevelsPanelUI.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "online/ReportLevelUI.h"
#include "platform/ContentErrors.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"

using D = DatabaseManager;
using M = OnlineLevelsManagerUI;

namespace {
// An empty list gives an empty text. Comparing the result with "" therefore prints the collected
// errors themselves when a check fails, not just their number.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// One listing row of the level listing format, with the figures a case needs.
std::string Row(int id, int likes = 0, int plays = 0, const std::string& favourite = "false") {
    // Thirteen fields separated by '|'. Counted from 0, the likes are field 5, the plays field 6
    // and the favourite mark field 8, the same places that are read from a real listing further
    // down.
    return std::to_string(id) + "|7|Creator|Level " + std::to_string(id) + "|2026-12-24T07:53:30Z|" +
           std::to_string(likes) + "|" + std::to_string(plays) + "|1|" + favourite +
           "|0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2|2|A level|false";
}
// Each row ends in '[' and the total follows the last one. Page(21, 5, 25) holds the ids 21 to 25
// and then "25": the total covers the whole listing, not just this page.
std::string Page(int first, int rows, int total) {
    std::string s;
    for (int i = 0; i < rows; ++i) s += Row(first + i) + "[";
    return s + std::to_string(total);
}
}  // namespace

// Scene 32 built as the game builds it.
class BrowserScene {
protected:
    // The panel belongs to the scene it was found in. After a scene change the old pointer must
    // not be used again, so the tests call this anew.
    OnlineLevelsPanelUI* Panel(Scene* s) {
        GameObject* g = s->Find("OnlineLevelsMainContent");
        return g ? g->GetComponent<OnlineLevelsPanelUI>() : nullptr;
    }
    // A missing object or text component gives a marker with its name, so the comparison fails
    // with a readable message instead of a null access.
    static std::string TextOf(Scene* s, const std::string& name) {
        GameObject* g = s->Find(name);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + name + ">";
    }
    // Returns the entries in listing order. Empty references and objects without the entry
    // component are skipped, so the size can be smaller than levelsLoaded.
    static std::vector<OnlineLevelListingUI*> Entries(OnlineLevelsListing* l) {
        std::vector<OnlineLevelListingUI*> out;
        for (const Ref<GameObject>& g : l->loadedLevels)
            if (g)
                if (auto* e = g->GetComponent<OnlineLevelListingUI>()) out.push_back(e);
        return out;
    }
};

class BrowserListing : public SceneFixture, public BrowserScene {
protected:
    // The scenes have to be registered before a test can load one by its number. The error list is
    // emptied so that a later check sees only what this test caused.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAllScenes();
        ContentErrors::Clear();
    }
};

TEST_F(BrowserListing, PagesFillTheViewedLabelTheBarAndTheLoadMoreButton) {
    // Nobody is signed in, so the listing sends nothing and the pages are handed to it as replies.
    scene = SceneManager::LoadSceneImmediate(Scenes::OnlineLevelsMenu);
    Step();
    EXPECT_EQ(Joined(ContentErrors::All()), "");
    EXPECT_TRUE(scene->Find("NotSignedInWindow")->activeInHierarchy());
    OnlineLevelsPanelUI* panel = Panel(scene);
    ASSERT_NE(panel, nullptr);
    // The rows build on each other, as the panel is not reset between them. The bar is loaded /
    // count, for example 10 / 25 = 0.4, and a count of 0 gives an empty bar instead of a division
    // by zero. The button shows only while loaded is below count. In the last row 25 + 1 = 26 are
    // loaded, but the entries stay at 25.
    struct Case {
        const char* what;
        std::string reply;
        int loaded, count;
        float fill;
        bool button;
        size_t entries;
    } cases[] = {
        {"first page of 10 of 25", Page(1, 10, 25), 10, 25, 0.4f, true, 10},
        {"second page", Page(11, 10, 25), 20, 25, 0.8f, true, 20},
        {"total only: the count moves, nothing is added", "27", 20, 27, 20.0f / 27, true, 20},
        {"last page", Page(21, 5, 25), 25, 25, 1.0f, false, 25},
        {"a total of 0 that is not the text 0", "00", 25, 0, 0.0f, false, 25},
        {"a row too short to read is counted, not shown", "1|2|3[26", 26, 26, 1.0f, false, 25},
    };
    for (const Case& c : cases) {
        panel->SpawnLevelUI(c.reply);
        EXPECT_EQ(panel->levelsLoaded, c.loaded) << c.what;
        EXPECT_EQ(panel->levelsCount, c.count) << c.what;
        EXPECT_FLOAT_EQ(panel->levelsLoadedIndicatorImg->fillAmount, c.fill) << c.what;
        EXPECT_EQ(panel->loadLevelsBtn->activeSelf(), c.button) << c.what;
        EXPECT_EQ(Entries(panel).size(), c.entries) << c.what;
        EXPECT_EQ(TextOf(scene, "ViewedText"),
                  "You've viewed " + std::to_string(c.loaded) + " of " + std::to_string(c.count) + " levels")
            << c.what;
        EXPECT_EQ(TextOf(scene, "LevelsFoundText"), std::to_string(c.count) + " levels found") << c.what;
    }
    // The entries keep the order of the pages and show their rows.
    auto e = Entries(panel);
    // Ids started at 1, so entry i carries id i + 1 across all three pages. The bare totals and
    // the unreadable row have not disturbed that order.
    EXPECT_EQ(e[0]->LevelID, 1);
    EXPECT_EQ(e[24]->LevelID, 25);
    EXPECT_EQ(e[3]->levelNameTxt->text, "Level 4");
    EXPECT_EQ(e[3]->levelCreateDateTxt->text, "24/12/26");
    EXPECT_EQ(e[3]->levelCreatorUsernameTxt->text, "Creator");
}

TEST_F(BrowserListing, TheSearchBannerScrollsWithTheEntriesAndPinsWhileScrollingBackUp) {
    scene = SceneManager::LoadSceneImmediate(Scenes::OnlineLevelsMenu);
    Step();
    OnlineLevelsPanelUI* panel = Panel(scene);
    ASSERT_NE(panel, nullptr);
    panel->SpawnLevelUI(Page(1, 10, 10));
    GameObject* banner = panel->searchResultPanel.get();
    Transform* grid = panel->levelsGrid->transform();
    Transform* viewport = grid->parent();
    // No search in force: the banner never shows, wherever the grid goes.
    panel->SetGridPosition(200);
    panel->ShowHideSearchResultPanel();
    EXPECT_FALSE(banner->activeSelf());
    // Setting the text directly puts a search in force without sending a request.
    panel->userInputSearch = "hill";
    // The rows must run in this order, because the direction is judged against the offset of the
    // row before. From 150 to 120 the offset falls, which is scrolling up, and the banner is
    // pinned. From 120 to 60 it falls on below 95 and nothing changes. From 60 to 80 it rises
    // while still below 95, and the banner returns to the grid.
    struct Case {
        float y;
        bool shown;
        Transform* parent;
        const char* what;
    } cases[] = {
        {50, true, grid, "near the top it scrolls with the entries"},
        {150, false, grid, "scrolling down past 95 hides it"},
        {120, true, viewport, "scrolling back up pins it to the view"},
        {60, true, viewport, "still going up near the top: left as it was"},
        {80, true, grid, "going down again near the top: back in the grid"},
    };
    for (const Case& c : cases) {
        panel->SetGridPosition(c.y);
        panel->ShowHideSearchResultPanel();
        EXPECT_EQ(banner->activeSelf(), c.shown) << c.what;
        // For a hidden banner the parent is left unchecked, so the parent given in the hidden row
        // has no effect.
        if (c.shown) {
            EXPECT_EQ(banner->transform()->parent(), c.parent) << c.what;
        }
        // This stored offset is what the next row's direction is measured from, so it has to be
        // updated even when the banner stays as it was.
        EXPECT_FLOAT_EQ(panel->scrollRectLastValue, c.y) << c.what;
    }
}

// A date without a time is accepted. 2026-02-30 has the right form but is no day of the calendar,
// and it is refused instead of rolling over into March.
TEST(BrowserDates, TheServiceDateReadsAndShowsAsDayMonthTwoDigitYear) {
    struct Case {
        const char* text;
        const char* shown;  // "" when the text is no date
    } cases[] = {{"2026-12-24T07:53:30Z", "24/12/26"},
                 {"2001-02-03", "03/02/01"},
                 {"2000-01-01T00:00:00Z", "01/01/00"},
                 {"2026-02-30T00:00:00Z", ""},
                 {"24/12/2026", ""},
                 {"", ""}};
    for (const Case& c : cases) {
        auto t = OnlineLevelListingUI::ParseDateTime(c.text);
        // ShortDate is called only for a text that parsed; a refused one becomes the empty string
        // that the table expects.
        EXPECT_EQ(t ? OnlineLevelListingUI::ShortDate(*t) : std::string(), c.shown) << c.text;
    }
}

// The browser and a played online level against the real service.
class Browser : public ServiceFixture, public BrowserScene {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so the rest of this one would
        // still run without the check.
        if (IsSkipped()) return;
        ReloadLevels();
        RegisterAllScenes();
        ContentErrors::Clear();
    }
    // Steps frames until the condition holds (a guard against a hung service, not a speed check).
    bool StepUntil(const std::function<bool()>& done) {
        // The condition is tested once more after the loop, so one that comes true in the very
        // last frame still counts. The short sleep leaves the service time to answer between
        // frames.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // Returns after a single frame, when the first page may still be on its way. Callers wait for
    // levelsLoaded before they touch the entries. Objects of the scene shown before are gone after
    // this call.
    OnlineLevelsPanelUI* OpenBrowser() {
        scene = SceneManager::LoadSceneImmediate(Scenes::OnlineLevelsMenu);
        Step();
        return Panel(scene);
    }
    // Gives null when the level is not among the loaded entries, which includes one that sits on a
    // page not yet fetched.
    OnlineLevelListingUI* EntryOf(OnlineLevelsListing* l, int id) {
        for (auto* e : Entries(l))
            if (e->LevelID == id) return e;
        return nullptr;
    }
    // at() throws for an index past the end, so a listing that is too short fails the test instead
    // of reading beyond it.
    int LevelId(const std::string& listing, size_t i) { return Ids(listing).at(i); }
};

TEST_P(Browser, APlayedLevelReturnsToTheSameListingWithItsNewFigures) {
    NewUser("Ada");
    // Thirty-one levels make three full pages and one level more, so there is still something to
    // load after the 30 entries have been restored.
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(Upload("Trench " + std::to_string(i)), "0");
    // The listing starts with the newest level, so index 4 of the levels 31, 30, 29, 28, 27 is
    // "Trench 27".
    const int played = LevelId(Levels(), 4);  // the fifth newest
    OnlineLevelsPanelUI* panel = OpenBrowser();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 10; }));
    // Each page is awaited before the next click, so the requests for 10, 20 and 30 entries do not
    // overlap.
    for (int page = 2; page <= 3; ++page) {
        panel->LoadLevelsBtnClicked();
        ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == page * 10; })) << page;
    }
    ASSERT_EQ(Entries(panel).size(), 30u);
    std::vector<int> before;
    for (auto* e : Entries(panel)) before.push_back(e->LevelID);
    OnlineLevelListingUI* entry = EntryOf(panel, played);
    ASSERT_NE(entry, nullptr);
    // Copied into a plain number, because the entry itself disappears with this scene.
    const int playsBefore = entry->LevelViews();
    EXPECT_EQ(playsBefore, 0);
    Step(2);
    panel->SetGridPosition(300);
    Step();
    // Read back after a frame, so the later comparison uses the position the grid really held and
    // not the 300 that was asked for.
    const float scrolled = panel->GridPosition();
    EXPECT_GT(scrolled, 0);

    // The level page, then Play: the play is counted and the editor battlefield opens on the level.
    entry->LevelBtnClicked();
    Step();
    auto* popup = scene->Find("OnlineLevelsPopupPanel")->GetComponent<LevelPopupUI>();
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->levelStartMoneyTxt->text, "250");
    EXPECT_TRUE(popup->buttonDeleteLevel->activeSelf());  // Ada made it
    popup->PlayBtnClicked();
    // The scene changes some frames after the click, so the test waits for the new scene index.
    ASSERT_TRUE(StepUntil([&] { return SceneManager::activeSceneIndex() == Scenes::EditorBattlefield; }));
    Step(3);
    EXPECT_EQ(CustomLevelManager::levelCreativeGameType, 2);
    // The figure already includes the play that has just started.
    EXPECT_EQ(PauseMenuOnlineCreativeUI::levelViews, playsBefore + 1);

    // In the level: pause, like and favourite; each switches when the service answers.
    auto* gm = scene->FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    gm->PauseButtonClicked();
    Step();
    auto* menu = scene->FindObjectOfType<PauseMenuOnlineCreativeUI>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->gameObject()->activeInHierarchy());
    EXPECT_EQ(menu->levelTotalViewsTxt->text, std::to_string(playsBefore + 1));
    EXPECT_EQ(menu->addToLikedLevelsBtnText->text, "like level");
    menu->LikeLevelBtnClicked();
    // The liked and favourite marks are static, so they outlive the battlefield scene. The labels
    // are read only after the mark has switched.
    ASSERT_TRUE(StepUntil([] { return PauseMenuOnlineCreativeUI::userHasLikedLevel; }));
    EXPECT_EQ(menu->addToLikedLevelsBtnText->text, "level liked");
    EXPECT_EQ(menu->levelTotalLikesTxt->text, "1");
    menu->AddToFavoriteBtnClicked();
    ASSERT_TRUE(StepUntil([] { return PauseMenuOnlineCreativeUI::userHasFavoritedLevel; }));
    EXPECT_EQ(menu->addToFavriteBtnText->text, "added to favorites");
    // Reported from the pause menu: the window opens without the already-reported panel, then shows it.
    menu->ReportLevelBtnClicked();
    Step();
    auto* report = menu->panelReportLevel->GetComponent<ReportLevelUI>();
    EXPECT_FALSE(report->panelReportedLevel->activeSelf());
    report->ReportBtnClicked();
    ASSERT_TRUE(StepUntil([&] { return report->panelReportedLevel->activeSelf(); }));
    gm->ExitOnlineCreativeGame();
    ASSERT_TRUE(StepUntil([] { return SceneManager::activeSceneIndex() == Scenes::OnlineLevelsMenu; }));
    Step();

    // The same entries in the same order at the same place, the played one brought up to date.
    panel = Panel(scene);
    // This is a new panel in a newly built scene. The checks below follow without waiting for a
    // reply, so the entries must already be restored by now.
    ASSERT_NE(panel, nullptr);
    // The mark has been used up by the restore and is down again.
    EXPECT_FALSE(M::returnedFromLevel);
    std::vector<int> after;
    for (auto* e : Entries(panel)) after.push_back(e->LevelID);
    EXPECT_EQ(after, before);
    EXPECT_FLOAT_EQ(panel->GridPosition(), scrolled);
    // Looked up again by id, since the earlier pointer went with the first scene.
    entry = EntryOf(panel, played);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->LevelViews(), playsBefore + 1);
    EXPECT_EQ(entry->LevelLikes(), 1);
    EXPECT_TRUE(entry->IsLevelUserFavorite);
    EXPECT_EQ(entry->favoriteIconImg->sprite, entry->favoriteSelected);
    EXPECT_TRUE(entry->hasUserReportedLevel);
    EXPECT_EQ(entry->levelViewsTxt->text, std::to_string(playsBefore + 1));
    EXPECT_EQ(TextOf(scene, "ViewedText"), "You've viewed 30 of 31 levels");
    // Load more goes on after the restored entries.
    ASSERT_TRUE(panel->loadLevelsBtn->activeSelf());
    panel->LoadLevelsBtnClicked();
    // The one level left is the oldest, "Trench 1". With 31 of 31 loaded the button has to go.
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 31; }));
    EXPECT_EQ(Entries(panel).back()->levelNameTxt->text, "Trench 1");
    EXPECT_FALSE(panel->loadLevelsBtn->activeSelf());
    // The service agrees about what the level left behind (asked by an owner in this scene: the test's
    // went with the scene it was made in).
    owner = scene->CreateObject("Requests")->AddComponent<RequestOwner>();
    // Nothing was uploaded in between, so the played level is still at index 4.
    auto row = Fields(Split(Levels(), '[')[4]);
    EXPECT_EQ(row[5], "1");
    EXPECT_EQ(row[6], "1");
    EXPECT_EQ(row[8], "true");
    EXPECT_EQ(Joined(ContentErrors::All()), "");
}

TEST_P(Browser, ASearchAndSortComeBackAndLoadMoreGoesOnFromTheRestoredOffset) {
    NewUser("Bo");
    // Odd numbers become hills: 1, 3, 5, 7, 9, 11 and 13. That makes 7 hills and 7 woods, and with
    // the marsh 15 levels. The search fits on one page, while the full listing needs two.
    for (int i = 1; i <= 14; ++i) ASSERT_EQ(Upload((i % 2 ? "Hill " : "Wood ") + std::to_string(i)), "0");
    Upload("Marsh");
    OnlineLevelsPanelUI* panel = OpenBrowser();
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 10; }));
    panel->sortDropDownMenu->SetValue(3);  // oldest first
    // levelsLoaded is already 10 before the sort changes, so the count alone would not show that
    // the new order has been taken over.
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 10 && panel->dropDownItemSelected == 3; }));
    panel->searchInputField->SetText("hill");
    panel->SearchBtnClicked();
    // The search text is in lower case and still finds the names that begin with "Hill".
    ASSERT_TRUE(StepUntil([&] { return panel->levelsCount == 7 && panel->levelsLoaded == 7; }));
    EXPECT_EQ(TextOf(scene, "SearchResultText"), "'hill'");
    EXPECT_EQ(TextOf(scene, "LevelsFoundText"), "7 levels found");
    EXPECT_TRUE(panel->searchResultPanel->activeInHierarchy());
    const int first = Entries(panel).front()->LevelID;
    // Play the first hill and leave at once.
    Entries(panel).front()->LevelBtnClicked();
    Step();
    scene->Find("OnlineLevelsPopupPanel")->GetComponent<LevelPopupUI>()->PlayBtnClicked();
    ASSERT_TRUE(StepUntil([&] { return SceneManager::activeSceneIndex() == Scenes::EditorBattlefield; }));
    Step(2);
    scene->FindObjectOfType<GameManager>()->ExitOnlineCreativeGame();
    ASSERT_TRUE(StepUntil([] { return SceneManager::activeSceneIndex() == Scenes::OnlineLevelsMenu; }));
    Step();
    panel = Panel(scene);
    EXPECT_EQ(panel->dropDownItemSelected, 3);
    // Both the panel's own choice and the value shown in the menu must be back; with only one of
    // them, the menu and the listing would disagree.
    EXPECT_EQ(panel->sortDropDownMenu->value, 3);
    EXPECT_EQ(panel->userInputSearch, "hill");
    EXPECT_EQ(TextOf(scene, "SearchResultText"), "'hill'");
    EXPECT_TRUE(panel->searchResultPanel->activeInHierarchy());
    ASSERT_EQ(Entries(panel).size(), 7u);
    EXPECT_EQ(Entries(panel).front()->LevelID, first);
    EXPECT_EQ(Entries(panel).front()->LevelViews(), 1);
    // Clearing the search starts the listing afresh with every level under the same sort.
    panel->ClearSearch();
    // Seven entries were loaded until now, so reaching 10 can only come from the new, unfiltered
    // listing.
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 10; }));
    EXPECT_EQ(panel->levelsCount, 15);
    EXPECT_FALSE(panel->searchResultPanel->activeSelf());
    // The remembered search is static and would outlast this scene, so clearing the search has to
    // empty it too.
    EXPECT_TRUE(M::returnedFromLevelSearch.empty());
    panel->LoadLevelsBtnClicked();
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 15; }));
    EXPECT_EQ(Entries(panel).back()->levelNameTxt->text, "Marsh");  // oldest first: the last upload last
}

TEST_P(Browser, TheLevelPageShowsDeleteToItsCreatorAndReportsOnce) {
    User maker = NewUser("Cy");
    ASSERT_EQ(Upload("Cy's ridge"), "0");
    // Creating Di also makes her the current user, so the level on the page belongs to somebody
    // else.
    NewUser("Di");
    OnlineLevelsPanelUI* panel = OpenBrowser();
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 1; }));
    OnlineLevelListingUI* entry = Entries(panel).front();
    entry->LevelBtnClicked();
    Step();
    auto* popup = scene->Find("OnlineLevelsPopupPanel")->GetComponent<LevelPopupUI>();
    EXPECT_FALSE(popup->buttonDeleteLevel->activeSelf());
    auto* report = popup->panelReport->GetComponent<ReportLevelUI>();
    // Not yet reported: the window opens without the already-reported panel.
    popup->ReportBtnClicked();
    // The window appears only after some frames, because the service is first asked whether this
    // user has already reported the level.
    ASSERT_TRUE(StepUntil([&] { return popup->panelReport->activeSelf(); }));
    EXPECT_FALSE(report->panelReportedLevel->activeSelf());
    report->ReportBtnClicked();
    ASSERT_TRUE(StepUntil([&] { return report->panelReportedLevel->activeSelf(); }));
    EXPECT_TRUE(popup->isReported);
    report->CloseBtnClicked();
    Step();
    // Asked again, the service says so.
    popup->ReportBtnClicked();
    ASSERT_TRUE(StepUntil([&] { return popup->panelReport->activeSelf(); }));
    // The panel is there as soon as the window opens, without a second press of the report button
    // in it.
    EXPECT_TRUE(report->panelReportedLevel->activeSelf());
    popup->CloseBtnClicked();

    // Its creator sees delete; deleting closes the page and reloads the listing on screen.
    ActAs(maker);
    D::userName = maker.name;
    panel = OpenBrowser();
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 1; }));
    Entries(panel).front()->LevelBtnClicked();
    Step();
    // Fetched again because the browser was reopened and the first page belonged to the earlier
    // scene.
    popup = scene->Find("OnlineLevelsPopupPanel")->GetComponent<LevelPopupUI>();
    ASSERT_TRUE(popup->buttonDeleteLevel->activeSelf());
    popup->DeleteBtnClicked();
    Step();
    scene->Find("DeletePanel")->GetComponent<DeleteLevelUI>()->DeleteLevel();
    ASSERT_TRUE(StepUntil([&] { return !popup->gameObject()->activeSelf(); }));
    // A second wait, as the listing is requested anew after the page has closed. The deleted level
    // was the only one, so the reply leads to "No levels found".
    ASSERT_TRUE(StepUntil([&] { return panel->errorMsg->activeSelf(); }));
    EXPECT_EQ(TextOf(scene, "ErrorText"), "No levels found");
    EXPECT_TRUE(Entries(panel).empty());
}

TEST_P(Browser, AStoppedServiceShowsTheNoConnectionTextAndKeepsTheEntries) {
    NewUser("Ed");
    // Twelve levels leave two for a second page, so the click after the service has stopped has
    // something to ask for.
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(Upload("Line " + std::to_string(i)), "0");
    OnlineLevelsPanelUI* panel = OpenBrowser();
    ASSERT_TRUE(StepUntil([&] { return panel->levelsLoaded == 10; }));
    StopServer();
    panel->LoadLevelsBtnClicked();
    ASSERT_TRUE(StepUntil([&] { return panel->errorMsg->activeSelf(); }));
    EXPECT_EQ(TextOf(scene, "ErrorText"),
              "No internet connection. Enable mobile data or connect your phone to WiFi and try again");
    // A failed request must also clear the loading text; otherwise the screen would seem to be
    // waiting still.
    EXPECT_EQ(TextOf(scene, "LoadingText"), "");
    EXPECT_FALSE(panel->loadLevelsBtn->activeSelf());
    EXPECT_EQ(Entries(panel).size(), 10u);
    // Play without a connection does nothing visible; the browser stays.
    Entries(panel).front()->LevelBtnClicked();
    Step();
    scene->Find("OnlineLevelsPopupPanel")->GetComponent<LevelPopupUI>()->PlayBtnClicked();
    // There is no event to wait for when nothing should happen, so a fixed number of frames is run
    // before the scene is checked.
    Step(30);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::OnlineLevelsMenu);
    // The star flips offline all the same.
    OnlineLevelListingUI* e = Entries(panel).front();
    e->AddRemoveLevelToUserFavoritesBtnClicked();
    Step(5);
    EXPECT_TRUE(e->IsLevelUserFavorite);
}

INSTANTIATE_TEST_SUITE_P(Backends, Browser, ::testing::Values("sqlite"), BackendName);
