// The battle controller around the win: battle start, pause and resume, sound, restart, leaving, the
// new-unit announcement and the ad reward.
#include "SpineFixture.h"
#include "ads/AdManager.h"
#include "battle/Vocabulary.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Drives the battle controller's button handlers directly on battles built by OpenBattle. The
// callback given to OpenBattle fills in fields before the first Step, so the controller finds them
// when it starts. Scene changes take effect during a later Step, which is why the tests check the
// old scene's objects before stepping and the active scene after it.
class BattleFlowTest : public SpineFixture {
protected:
    static constexpr int kLevel = 40;
};

TEST_F(BattleFlowTest, StartAppliesTheStoredSoundSetting) {
    struct Case {
        int stored;
        float volume;
        bool muted;
    };
    for (Case c : {Case{1, 0.0f, true}, Case{0, 1.0f, false}}) {
        PlayerPrefs::SetInt("soundMuted", c.stored);
        // Any two different sprites would do; the test only has to tell which one the icon
        // received.
        Sprite normal = SpriteNamed("ui/white"), muted = SpriteNamed("flag/british");
        Image* icon = nullptr;
        Battle b = OpenBattle(kLevel, [&](Battle& d) {
            icon = d.controller->scene()->CreateUIObject("SoundIcon")->AddComponent<Image>();
            d.gm->SoundButton = icon;
            d.gm->soundButtonNormal = normal;
            d.gm->soundButtonMuted = muted;
        });
        Step();
        EXPECT_EQ(AudioListener::volume(), c.volume);
        EXPECT_EQ(b.gm->muteSound, c.muted);
        EXPECT_EQ(icon->sprite, c.muted ? muted : normal);
        EXPECT_EQ(b.gm->nextSceneLoad, kLevel + 1);
    }
}

TEST_F(BattleFlowTest, TheSoundSwitchIsKeptForTheNextBattle) {
    Battle b = OpenBattle(kLevel);
    Step();
    b.gm->SoundButtonClicked();
    EXPECT_EQ(PlayerPrefs::GetInt("soundMuted"), 1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The following scene holds nothing but a controller, so its muted state can come from the
    // stored setting alone.
    SceneManager::Register(kLevel + 1, "Next",
                           [](Scene& s) { s.CreateObject("C")->AddComponent<GameManager>(); });
    b.gm->NextLevelButtonClicked();
    // The first step carries out the scene change, the second lets the new controller start and
    // read the setting.
    Step(2);
    ASSERT_EQ(SceneManager::activeSceneIndex(), kLevel + 1);
    GameManager* next = scene->FindObjectOfType<GameManager>();
    EXPECT_TRUE(next->muteSound);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The new controller must have taken over the muted state, because the same click now has to
    // switch the sound on.
    next->SoundButtonClicked();
    EXPECT_EQ(PlayerPrefs::GetInt("soundMuted"), 0);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(BattleFlowTest, PauseFreezesAndResumeRuns) {
    Battle b = OpenBattle(kLevel);
    Step();
    EXPECT_FALSE(b.gm->pauseMenu->activeSelf());
    b.gm->PauseButtonClicked();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(GameManager::gameIsPaused);
    EXPECT_TRUE(b.gm->pauseMenu->activeSelf());
    b.gm->ResumeButtonClicked();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::gameIsPaused);
    EXPECT_FALSE(b.gm->pauseMenu->activeSelf());
}

TEST_F(BattleFlowTest, PausingAnOnlineLevelShowsItsBackground) {
    struct Case {
        int scene;
        int gameType;
        bool online;
    };
    // The online panel needs both conditions: the editor battlefield and game type 2. The second
    // case drops the type and the third drops the scene, and both must get the ordinary pause
    // menu.
    for (Case c : {Case{Scenes::EditorBattlefield, 2, true}, Case{Scenes::EditorBattlefield, 1, false},
                   Case{kLevel, 2, false}}) {
        CustomLevelManager::levelCreativeGameType = c.gameType;
        Battle b = OpenBattle(c.scene, [](Battle& d) {
            Scene& s = *d.controller->scene();
            d.gm->pauseMenuOnlineCreative = s.CreateObject("OnlinePanel");
            d.gm->backgroundPauseMenuOnlineCreative = s.CreateObject("OnlineBackground");
            // Both panels start hidden, so one that is visible later was opened by the pause.
            d.gm->pauseMenuOnlineCreative->SetActive(false);
            d.gm->backgroundPauseMenuOnlineCreative->SetActive(false);
        });
        Step();
        b.gm->PauseButtonClicked();
        EXPECT_EQ(b.gm->backgroundPauseMenuOnlineCreative->activeSelf(), c.online)
            << c.scene << " " << c.gameType;
        EXPECT_EQ(b.gm->pauseMenuOnlineCreative->activeSelf(), c.online);
        EXPECT_EQ(b.gm->pauseMenu->activeSelf(), !c.online);
        if (c.online) {
            // The online panel has its own resume handler, which must clear the same flag and time
            // scale as the ordinary one.
            b.gm->ResumeButtonClickedOnlineCreative();
            EXPECT_FALSE(b.gm->pauseMenuOnlineCreative->activeSelf());
            EXPECT_FALSE(GameManager::gameIsPaused);
            EXPECT_EQ(Time::timeScale(), 1.0f);
        }
    }
}

// Leaving a paused battle closes its pause menu, so the flag that says one is open must not follow.
TEST_F(BattleFlowTest, LeavingAPausedBattleEndsThePause) {
    struct Case {
        const char* how;
        void (GameManager::*leave)();
        int opens;
    };
    const Case cases[] = {
        {"restart", &GameManager::RestartButtonClicked, kLevel},
        {"main menu", &GameManager::MainMenuButtonClicked, Scenes::MainMenu},
        {"leave online level", &GameManager::ExitOnlineCreativeGame, Scenes::OnlineLevelsMenu}};
    // Empty scenes are enough as destinations, since the test looks at the active index and the
    // pause flag.
    SceneManager::Register(Scenes::MainMenu, "Menu", [](Scene&) {});
    SceneManager::Register(Scenes::OnlineLevelsMenu, "Online", [](Scene&) {});
    for (const Case& c : cases) {
        Battle b = OpenBattle(kLevel);
        Step();
        b.gm->PauseButtonClicked();
        (b.gm->*c.leave)();
        Step();
        EXPECT_EQ(SceneManager::activeSceneIndex(), c.opens) << c.how;
        EXPECT_FALSE(GameManager::gameIsPaused) << c.how;
    }
    EXPECT_TRUE(OnlineLevelsManagerUI::returnedFromLevel);
}

TEST_F(BattleFlowTest, RestartReloadsAtTheEndOfTheFrame) {
    GameObject* bunker = nullptr;
    Battle b = OpenBattle(Scenes::EditorBattlefield, [&](Battle& d) {
        // A hidden bunker on the controller's list. Restart has to show it again and empty the
        // list at once, before the scene is replaced.
        bunker = d.controller->scene()->CreateObject("Bunker");
        bunker->SetActive(false);
        d.gm->customLevelBunkers.emplace_back(bunker);
    });
    Step();
    auto* editor = scene->FindObjectOfType<CustomLevelManager>();
    editor->playButtonClickedOnlyBunkerCheck = editor->playButtonClickedRepositionCheck = true;
    b.gm->RestartButtonClicked();
    EXPECT_TRUE(b.gm->restartButtonClicked);
    EXPECT_TRUE(bunker->activeSelf());
    EXPECT_TRUE(b.gm->customLevelBunkers.empty());
    EXPECT_FALSE(editor->playButtonClickedOnlyBunkerCheck);
    EXPECT_FALSE(editor->playButtonClickedRepositionCheck);
    EXPECT_EQ(scene->FindObjectOfType<GameManager>(), b.gm);  // still this frame's scene
    Step();
    // The old controller is used here for comparison only, as it belongs to the replaced scene.
    EXPECT_NE(scene->FindObjectOfType<GameManager>(), b.gm);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::EditorBattlefield);
}

TEST_F(BattleFlowTest, MainMenuFromTheEditorClearsItsBunkerCheck) {
    SceneManager::Register(Scenes::MainMenu, "Menu", [](Scene&) {});
    Battle b = OpenBattle(Scenes::EditorBattlefield);
    Step();
    auto* editor = scene->FindObjectOfType<CustomLevelManager>();
    editor->playButtonClickedOnlyBunkerCheck = true;
    b.gm->MainMenuButtonClicked();
    // Read before the step, while the editor's scene is still the current one.
    EXPECT_FALSE(editor->playButtonClickedOnlyBunkerCheck);
    EXPECT_TRUE(b.gm->mainMenuButtonClicked);
    Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::MainMenu);
}

TEST_F(BattleFlowTest, NextLevelOpensTheFollowingSceneOrTheMenu) {
    SceneManager::Register(Scenes::MainMenu, "Menu", [](Scene&) {});
    SceneManager::Register(kLevel + 1, "Next", [](Scene&) {});
    Battle b = OpenBattle(kLevel);
    Step();
    b.gm->NextLevelButtonClicked();
    Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), kLevel + 1);
    // After the last scene there is nothing to go on to.
    const int last = 600;
    b = OpenBattle(last);
    Step();
    b.gm->NextLevelButtonClicked();
    Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::MainMenu);
}

TEST_F(BattleFlowTest, ANewUnitIsAnnouncedOnce) {
    const std::string key = "UnitUnlockedBritianAssault";
    // Used for both battles, so the stored key is what makes them differ. The panel starts hidden,
    // but the button is left as created; finding it inactive later shows that the controller put
    // it away.
    auto design = [&](Battle& d) {
        Scene& s = *d.controller->scene();
        d.gm->unlockNewUnit = true;
        d.gm->unitUnlockedName = key;
        d.gm->unlockedUnitUI = s.CreateObject("UnlockedUnitUI");
        d.gm->unlockedUnitUI->SetActive(false);
        d.gm->unlockedUnitButton = s.CreateObject("UnlockedUnitButton");
    };
    Battle b = OpenBattle(kLevel, design);
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(b.gm->unlockedUnitUI->activeSelf());
    // The key is stored as soon as the announcement appears, not when it is closed.
    EXPECT_EQ(PlayerPrefs::GetInt(key), 1);
    b.gm->UnlockedUnitButtonClick();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(b.gm->unlockedUnitUI->activeSelf());
    EXPECT_FALSE(b.gm->unlockedUnitButton->activeSelf());

    // The key is now 1, so the same design starts running with neither panel nor button.
    b = OpenBattle(kLevel, design);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(b.gm->unlockedUnitUI->activeSelf());
    EXPECT_FALSE(b.gm->unlockedUnitButton->activeSelf());
}

TEST_F(BattleFlowTest, AcceptingTheAdRewardPaysAndResumes) {
    Battle b = OpenBattle(kLevel, [](Battle& d) {
        // A reward of 75 on top of 20 makes the 95 expected below, in the funds and in their text
        // alike.
        d.controller->AddComponent<AdManager>()->rewardedVideoReward = 75;
        d.mm->funds = 20;
        d.gm->RewardedAdFinishedPopupBox = d.controller->scene()->CreateObject("Popup");
    });
    Step();
    // Stops the clock by hand, so the handler itself must be what sets it running again.
    Time::SetTimeScale(0);
    b.gm->AcceptPopUpAdRewardButton();
    EXPECT_EQ(b.mm->funds, 95);
    EXPECT_EQ(b.fundsText->text, "95");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(b.gm->RewardedAdFinishedPopupBox->activeSelf());
}

}  // namespace
