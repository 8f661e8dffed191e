// The back key in the game's own scenes: a popup closes first, a battle pauses and resumes, a finished
// battle and a menu screen go back a screen, and the main menu asks before the game quits.
#include <functional>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "scenes/AppControl.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneRegistry.h"

namespace {

// Opens the registered scenes in-process and sends them the Escape key. The table test resets the
// process state for every case, opens a scene, optionally brings the player into some situation,
// presses back once and checks the outcome. The helpers sit in the public part because the table's
// lambdas reach them through a BackKeyTest reference, where protected members would not be
// accessible.
class BackKeyTest : public SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }

public:  // for the cases of the table
    using SceneFixture::Step;
    // A player past the first start: the main menu's one-time prompts were seen and answered.
    static void PastTheFirstStart() {
        PlayerPrefs::SetInt("ShowedBrassveilPopup", 1);
        PlayerPrefs::SetInt("SocialMediaButtonClicked", 1);
    }
    using SpineFixture::Cross;
    void Back() {
        // The press travels in a step of its own, and Input::BeginFrame separates it from the step
        // that follows, so what the cases judge is one press.
        StepWith([] { Input::KeyPressed(KeyCode::Escape); });
        Input::BeginFrame();
        Step();  // a scene the key opened is open now
    }
    void OpenOnAFreshInstallation(int index) {
        // Replaces the scene the table loop has already opened. The reset drops the answers stored
        // by PastTheFirstStart, so the main menu comes up with its one-time prompts again.
        ProcessState::Reset(kTestSeed);
        ReloadLevels();
        RegisterAllScenes();
        scene = SceneManager::LoadSceneImmediate(index);
        Step();
    }
    bool Shown(const char* name) {
        GameObject* g = scene->Find(name);
        // A name that is not found counts as not shown, just like an object hidden by itself or by
        // a parent.
        return g && g->activeInHierarchy();
    }
    void Click(const char* name) {
        GameObject* g = scene->Find(name);
        // A missing button records a fatal failure but leaves this helper alone; the calling test
        // runs on.
        ASSERT_NE(g, nullptr) << name;
        g->GetComponent<Button>()->Click();
        Step();
    }
    static int NewUnitLevel() { return FirstLevel(true); }
    static int PlainBattle() { return FirstLevel(false); }
    // The first British level after the tutorials that does, or does not, announce a new unit.
    static int FirstLevel(bool announcing) {
        // Scene indices 4 to 26 qualify. The flag and the name must both be set for a level to
        // count as announcing, so one with the flag and an empty name is a plain battle here.
        for (const LevelDesc& d : AllLevels())
            if (d.sceneIndex > 3 && d.sceneIndex < 27 &&
                (d.unlockNewUnit && !d.unitUnlockedName.empty()) == announcing)
                return d.sceneIndex;
        // No scene has this index; the table test turns it into a failure with ASSERT_GE before it
        // tries to load.
        return -1;
    }
};

TEST_F(BackKeyTest, ClosesThePopupElsePausesOrResumesElseGoesBackAndAsksBeforeQuitting) {
    struct Case {
        const char* what;
        int scene;
        std::function<void(BackKeyTest&)> before;  // where the player is when the key goes down
        std::function<void(BackKeyTest&)> after;   // what one press did
    };
    // The table is built once, so PlainBattle and NewUnitLevel read the levels that SetUp loaded.
    // An empty "before" means the key goes down right after the scene's first step.
    const Case cases[] = {
        {"a popup over the main menu closes", Scenes::MainMenu,
         [](BackKeyTest& t) { t.Click(MenuObjects::StatisticsButton); },
         [](BackKeyTest& t) {
             EXPECT_FALSE(t.Shown(MenuObjects::StatisticsPanel));
             EXPECT_FALSE(t.Shown(MenuObjects::QuitConfirm));
         }},
        {"the main menu asks before quitting", Scenes::MainMenu, nullptr,
         [](BackKeyTest& t) {
             EXPECT_TRUE(t.Shown(MenuObjects::QuitConfirm));
             EXPECT_FALSE(QuitRequested());
         }},
        {"the question is a popup: back keeps the game open", Scenes::MainMenu,
         [](BackKeyTest& t) { t.Back(); },
         [](BackKeyTest& t) {
             EXPECT_FALSE(t.Shown(MenuObjects::QuitConfirm));
             EXPECT_FALSE(QuitRequested());
             EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::MainMenu);
         }},
        {"a running battle pauses", PlainBattle(), nullptr,
         [](BackKeyTest& t) {
             EXPECT_TRUE(t.Shown(BattleObjects::PauseMenu));
             EXPECT_TRUE(GameManager::gameIsPaused);
             EXPECT_EQ(Time::timeScale(), 0.0f);
         }},
        {"a paused battle resumes", PlainBattle(), [](BackKeyTest& t) { t.Click("PauseButton"); },
         [](BackKeyTest& t) {
             EXPECT_FALSE(t.Shown(BattleObjects::PauseMenu));
             EXPECT_FALSE(GameManager::gameIsPaused);
             EXPECT_EQ(Time::timeScale(), 1.0f);
         }},
        {"the new unit's announcement closes and the battle runs", NewUnitLevel(), nullptr,
         [](BackKeyTest& t) {
             // One press must do one thing: close the announcement without also opening the pause
             // menu.
             EXPECT_FALSE(t.Shown(BattleObjects::UnlockedUnitUI));
             EXPECT_FALSE(t.Shown(BattleObjects::PauseMenu));
             EXPECT_EQ(Time::timeScale(), 1.0f);
         }},
        {"a won battle goes back to the menu", PlainBattle(),
         [](BackKeyTest& t) {
             // Wins without a fight by moving a player-side object to the player's end plus the
             // level's length. The assertion below makes sure the victory menu is up before the
             // key is pressed.
             t.Cross(Tags::Player)
                 ->transform()
                 ->SetPosition({Battlefield::kPlayerEndX + FindLevel(PlainBattle())->length, -1.6f, 0});
             t.Step(2);
             ASSERT_TRUE(t.Shown(BattleObjects::NextLevelMenu));
         },
         [](BackKeyTest&) { EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::MainMenu); }},
        {"a menu screen goes back a screen", Scenes::CampaignSelection, nullptr,
         [](BackKeyTest&) { EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::MainMenu); }},
        {"a level list goes back to the campaigns", kCampaigns[kCampaignFrench].levelSelectionScene, nullptr,
         [](BackKeyTest&) { EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::CampaignSelection); }},
        {"the first start's prompts close first, the topmost one first", Scenes::MainMenu,
         [](BackKeyTest& t) { t.OpenOnAFreshInstallation(Scenes::MainMenu); },
         [](BackKeyTest& t) {
             // Both prompts are open before the press, and one press takes away the upper one
             // alone.
             EXPECT_FALSE(t.Shown(MenuObjects::SocialMediaPopup));
             EXPECT_TRUE(t.Shown(MenuObjects::PopupBrassveil));
             EXPECT_FALSE(t.Shown(MenuObjects::QuitConfirm));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.scene, 0);
        // The reset has to come before PastTheFirstStart, because it would wipe the stored
        // answers. Without them a prompt would take the key press meant for the menu.
        ProcessState::Reset(kTestSeed);
        PastTheFirstStart();
        ReloadLevels();
        RegisterAllScenes();
        scene = SceneManager::LoadSceneImmediate(c.scene);
        Step();
        if (c.before) c.before(*this);
        Back();
        c.after(*this);
    }
}

TEST_F(BackKeyTest, TheQuestionsQuitButtonQuits) {
    // With the prompts still unanswered, the press below would close one of them instead of
    // bringing up the quit question.
    PastTheFirstStart();
    scene = SceneManager::LoadSceneImmediate(Scenes::MainMenu);
    Step();
    Back();
    Click("QuitYesButton");
    EXPECT_TRUE(QuitRequested());
}

}  // namespace
