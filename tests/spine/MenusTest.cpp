// The menus: campaign unlocks from progress, the level lists' locks and won marks, the loading screen, the
// prompts and the menu script's hand-overs and links.
#include <cmath>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "menus/CampaignProgress.h"
#include "menus/IntroText.h"
#include "menus/LevelUnlockedChecker.h"
#include "menus/LoadingScreen.h"
#include "menus/MenuScript.h"
#include "menus/SetWidthElementUI.h"
#include "menus/SettingsScreen.h"
#include "menus/SocialMediaPopupManager.h"
#include "menus/UserFeedbackRating.h"
#include "platform/Analytics.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Display.h"
#include "platform/Render.h"
#include "scenes/LevelDesc.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneRegistry.h"

namespace {

// Opens the menu scenes, clicks their buttons by name and steps frames as a player would, then
// reads back what is shown, stored in the preferences or handed to the device. The helpers work on
// the scene opened last, and the set-up loads the levels and registers the scenes before a test
// opens one. Progress is arranged by writing preference keys before the scene opens, because the
// menus work out unlocks and locks from them when they start. The lock table, the loading bar's
// fill and the web address check are also tested as plain functions, without a scene.
class MenusTest : public SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    // Replaces the fixture's scene and steps one frame, so the start-up work of the new scene has
    // run before a test looks at it. Objects found in the earlier scene have to be looked up again
    // afterwards.
    void Open(int index) {
        scene = SceneManager::LoadSceneImmediate(index);
        Step();
    }
    // True only if the object exists and it and its parents are active. A name that is not in the
    // scene counts as not shown, so a negative check alone does not prove that the object is
    // there.
    bool Shown(const std::string& name) {
        GameObject* g = scene->Find(name);
        return g && g->activeInHierarchy();
    }
    // Null when the object or its Button component is missing. Tests that click the result at once
    // depend on the scene having that button.
    Button* ButtonNamed(const std::string& name) {
        GameObject* g = scene->Find(name);
        return g ? g->GetComponent<Button>() : nullptr;
    }
};

// The unlocked and locked buttons of the campaign at kCampaigns[i] (German to White Army).
const MenuScript::CampaignButtonFields& ButtonsOf(size_t i) {
    // The British campaign at index 0 has no such pair, so the button list starts with the German
    // one: ButtonsOf(1) reads entry 0. The index must be at least 1, since 0 would wrap around.
    return MenuScript::CampaignButtons()[i - 1];
}

TEST_F(MenusTest, AFreshInstallationStartsAtTheFirstBritishLevelWithEveryCampaignLocked) {
    Open(Scenes::MainMenu);
    // The fallback -1 tells a key that was never written from a stored value. Progress is kept as
    // a scene index, and 2 is the scene of the first British level.
    EXPECT_EQ(PlayerPrefs::GetInt("levelAt", -1), 2);
    for (const CampaignInfo& c : kCampaigns)
        if (c.unlockKey) {
            EXPECT_TRUE(PlayerPrefs::HasKey(c.unlockKey)) << c.name;
            EXPECT_EQ(PlayerPrefs::GetInt(c.unlockKey, -1), 0) << c.name;
        }
    Open(Scenes::CampaignSelection);
    EXPECT_TRUE(Shown("BritishCampaignButton"));
    EXPECT_TRUE(Shown("ChristmasCampaignButton"));
    // Each campaign has two objects, one for the open state and one for the locked state, and
    // exactly one of them may show.
    for (size_t i = 1; i <= 9; ++i) {
        EXPECT_FALSE(Shown(ButtonsOf(i).unlockedName)) << kCampaigns[i].name;
        EXPECT_TRUE(Shown(ButtonsOf(i).lockedName)) << kCampaigns[i].name;
    }
}

// Every rule just below and at its threshold, then the progress lowered again: the key follows the rule
// on every menu start, both ways.
TEST_F(MenusTest, EachCampaignOpensOnceThePreviousOnePassesItsThresholdAndClosesWhenProgressFalls) {
    for (size_t i = 1; i <= 9; ++i) {
        const CampaignInfo& c = kCampaigns[i];
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.unlockRuleKey, nullptr);
        struct Step {
            int progress;
            bool open;
        };
        // The progress has to pass the threshold, not just reach it. The third step goes back to
        // the threshold and proves that an unlock key already at 1 is written back to 0.
        for (Step st : {Step{c.unlockThreshold, false}, Step{c.unlockThreshold + 1, true},
                        Step{c.unlockThreshold, false}}) {
            PlayerPrefs::SetInt(c.unlockRuleKey, st.progress);
            Open(Scenes::CampaignSelection);
            EXPECT_EQ(PlayerPrefs::GetInt(c.unlockKey, -1), st.open ? 1 : 0) << st.progress;
            EXPECT_EQ(Shown(ButtonsOf(i).unlockedName), st.open) << st.progress;
            EXPECT_EQ(Shown(ButtonsOf(i).lockedName), !st.open) << st.progress;
        }
        // Progress set for this campaign must not carry over into the next one's round.
        PlayerPrefs::DeleteKey(c.unlockRuleKey);
    }
    // The cases a player meets: British level 9 (scene 10) won opens the German campaign, and the Red
    // Army waits for Italian level 9.
    PlayerPrefs::SetInt("levelAt", 11);
    // 259 is the last value that keeps the Red Army closed and 260 the first that opens it, while
    // the British progress of 11 opens the German campaign in the same menu start.
    PlayerPrefs::SetInt("levelAtItaly", 259);
    Open(Scenes::MainMenu);
    EXPECT_EQ(PlayerPrefs::GetInt("germanCampaignUnlocked"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RedArmyCampaignUnlocked"), 0);
    PlayerPrefs::SetInt("levelAtItaly", 260);
    Open(Scenes::MainMenu);
    EXPECT_EQ(PlayerPrefs::GetInt("RedArmyCampaignUnlocked"), 1);
}

TEST_F(MenusTest, ALockedCampaignSaysWhichLevelOpensIt) {
    Open(Scenes::CampaignSelection);
    GameObject* caption = scene->Find("GermanUnlockCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "Win British level 9");
    // The level number is worked out from the campaign's entry. The Christmas campaign is open
    // from the start, so no level opens it and the answer is 0.
    EXPECT_EQ(CampaignProgress::UnlockingLevel(kCampaigns[kCampaignRedArmy]), 9);
    EXPECT_EQ(CampaignProgress::UnlockingLevel(kCampaigns[kCampaignChristmas]), 0);
}

// The level table, row by row, at each campaign's first level: level 0 open, every other one locked as
// the row says, the tenth keeping its picture where the row says so.
TEST_F(MenusTest, EveryLevelListLocksTheLevelsOutOfReachAsItsRowSays) {
    enum class Tenth { Grey, KeepsPicture };
    struct Row {
        size_t campaign;
        Tenth tenth;
    };
    // The column tells the two kinds of lock apart for the tenth button: greyed like its
    // neighbours, or no longer clickable but with its normal picture.
    const Row rows[] = {
        {kCampaignBritish, Tenth::KeepsPicture}, {kCampaignGerman, Tenth::Grey},
        {kCampaignFrench, Tenth::KeepsPicture},  {kCampaignRussian, Tenth::KeepsPicture},
        {kCampaignOttoman, Tenth::KeepsPicture}, {kCampaignAustriaHungary, Tenth::KeepsPicture},
        {kCampaignUSA, Tenth::KeepsPicture},     {kCampaignItaly, Tenth::KeepsPicture},
        {kCampaignRedArmy, Tenth::KeepsPicture}, {kCampaignWhiteArmy, Tenth::Grey},
        {kCampaignChristmas, Tenth::Grey},
    };
    Sprite grey = SpriteNamed("ui/button_disabled");
    Sprite normal = SpriteNamed("ui/button");
    for (const Row& r : rows) {
        const CampaignInfo& c = kCampaigns[r.campaign];
        SCOPED_TRACE(c.name);
        Open(c.levelSelectionScene);
        // Both ends are levels of the campaign, hence the plus one. The check after the loop looks
        // for a button with exactly this number, which must not exist.
        int count = c.lastLevel - c.firstLevel + 1;
        for (int k = 0; k < count; ++k) {
            Button* b = ButtonNamed("LevelButton" + std::to_string(k));
            ASSERT_NE(b, nullptr) << k;
            // The first level is open without any stored progress, and its picture must be the
            // normal one.
            if (k == 0) {
                EXPECT_TRUE(b->interactable);
                EXPECT_EQ(b->targetGraphic->sprite, normal);
                continue;
            }
            EXPECT_FALSE(b->interactable) << k;
            // Buttons count from 0, so the tenth level is k = 9. It is locked in every row; only
            // the picture differs.
            bool keepsPicture = k == 9 && r.tenth == Tenth::KeepsPicture;
            EXPECT_EQ(b->targetGraphic->sprite, keepsPicture ? normal : grey) << k;
        }
        EXPECT_FALSE(scene->Find("LevelButton" + std::to_string(count)));
    }
}

// Without the design flag of its campaign a row locks differently; the flags are scene data, so the
// table is checked here apart from the scenes.
TEST(LevelTableTest, TheFlagsOfTheRowsDecideBetweenGreyInactiveAndNothing) {
    using Lock = LevelUnlockedChecker::Lock;
    // The checkers are made without a scene, with at most one flag set, because LockOutOfReach
    // needs only the flags, the scene and the button index.
    LevelUnlockedChecker none;
    LevelUnlockedChecker british;
    british.isBritishCampaign = true;
    LevelUnlockedChecker french;
    french.isFrenchCampaign = true;
    struct Case {
        const LevelUnlockedChecker* checker;
        int scene, k;
        Lock expected;
    };
    // Inactive only stops the button from reacting, Grey changes its picture too, and None leaves
    // it alone. The same place can differ by flag: scene 1 with k 3 is Grey for the British
    // checker and Inactive without a flag. The French exception covers the tenth button alone, as
    // k 9 is Inactive and k 10 is Grey. Scene 174 is Grey even without a flag, and scene 500 gives
    // None.
    const Case cases[] = {
        {&british, 1, 3, Lock::Grey},   {&british, 1, 9, Lock::Inactive}, {&none, 1, 3, Lock::Inactive},
        {&none, 34, 3, Lock::Inactive}, {&none, 61, 3, Lock::None},       {&french, 61, 9, Lock::Inactive},
        {&french, 61, 10, Lock::Grey},  {&french, 89, 3, Lock::None},     {&none, 277, 9, Lock::Inactive},
        {&none, 174, 2, Lock::Grey},    {&none, 200, 9, Lock::Grey},      {&none, 279, 9, Lock::Grey},
        {&none, 500, 3, Lock::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.checker->LockOutOfReach(c.scene, c.k), c.expected) << c.scene << " k " << c.k;
    EXPECT_STREQ(LevelUnlockedChecker::RowForScene(0)->key, "levelAt");
    EXPECT_EQ(LevelUnlockedChecker::RowForScene(276)->first, 226);
    // Not every scene index has a row, so a caller has to be ready for null.
    EXPECT_EQ(LevelUnlockedChecker::RowForScene(33), nullptr);
}

TEST_F(MenusTest, TheGermanListWithProgressAtSceneFortyOpensSixLevelsAndMarksFiveWon) {
    // The stored value is the scene of the furthest open level. Scene 40 is button 5 here, so
    // buttons 0 to 5 react, and the five before it carry the won mark; the level at the progress
    // itself is open but not yet won.
    PlayerPrefs::SetInt("levelAtGerman", 40);
    Open(kCampaigns[kCampaignGerman].levelSelectionScene);
    for (int k = 0; k < 25; ++k) {
        std::string n = "LevelButton" + std::to_string(k);
        EXPECT_EQ(ButtonNamed(n)->interactable, k <= 5) << k;
        EXPECT_EQ(Shown("Canvas/LevelButtons/" + n + "/WonMark"), k < 5) << k;
    }
    // The French list, at its start, with its flag: level 9 (scene 71) only stops reacting.
    Open(kCampaigns[kCampaignFrench].levelSelectionScene);
    EXPECT_FALSE(ButtonNamed("LevelButton9")->interactable);
    EXPECT_EQ(ButtonNamed("LevelButton9")->targetGraphic->sprite, SpriteNamed("ui/button"));
    EXPECT_FALSE(Shown("Canvas/LevelButtons/LevelButton0/WonMark"));
}

TEST(LoadingBarTest, TheBarFillsToTheLoadedMarkAndNoFurther) {
    struct Case {
        float progress, fill;
    };
    // The fill is the progress divided by 0.9 and held between 0 and 1: 0.45 gives half a bar, 0.9
    // a full one, and 1 stays full. The comparison allows a small error because 0.45 and 0.9 have
    // no exact float form.
    for (Case c : {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{1, 1}, Case{-0.2f, 0}})
        EXPECT_NEAR(LoadingScreen::BarFill(c.progress), c.fill, 1e-6f) << c.progress;
}

TEST_F(MenusTest, ALevelOpensBehindTheLoadingBarWhichFillsFirst) {
    Open(kCampaigns[kCampaignBritish].levelSelectionScene);
    GameObject* panel = scene->Find(MenuObjects::LoadingScreen);
    ASSERT_NE(panel, nullptr);
    // The panel can be found while it is switched off, so it is looked up before the click that
    // shows it.
    EXPECT_FALSE(panel->activeSelf());
    Image* bar = scene->Find(MenuObjects::LoadingBar)->GetComponent<Image>();
    ButtonNamed("LevelButton0")->Click();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(bar->fillAmount, 0.0f);
    std::vector<float> fills;
    // At most 20 fills are collected, so a load that never finishes ends in a failed check and not
    // in an endless loop.
    while (SceneManager::activeSceneIndex() == kCampaigns[kCampaignBritish].levelSelectionScene &&
           fills.size() < 20) {
        Step();
        // The step may just have replaced the list by the level, and the bar belongs to the list's
        // scene, so it is read only while that scene is still the active one.
        if (SceneManager::activeSceneIndex() == kCampaigns[kCampaignBritish].levelSelectionScene)
            fills.push_back(bar->fillAmount);
    }
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::FirstBritishLevel);
    ASSERT_GE(fills.size(), 2u);  // the bar was seen between empty and full
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GT(fills[i], fills[i - 1]);
    EXPECT_LT(fills.back(), 1.0f);  // full in the frame the level replaces the list
}

// The prompt is due on the first start and every fifth after it, until the player follows a link.
TEST_F(MenusTest, TheSocialPromptComesOnTheFirstStartAndEveryFifthUntilFollowed) {
    struct Case {
        bool followed;
        int count;
        bool shown;
        int countAfter;
    };
    // The prompt shows when the count before this start is a multiple of 5, so 0, 5 and 10 show it
    // and 1 and 4 do not. After a followed link the count stands still as well: 5 stays 5. A
    // negative count is treated like a first start, so -3 shows the prompt and stores 1.
    const Case cases[] = {
        {false, 0, true, 1},   {false, 1, false, 2}, {false, 4, false, 5}, {false, 5, true, 6},
        {false, 10, true, 11}, {true, 0, false, 0},  {true, 5, false, 5},  {false, -3, true, 1},
    };
    for (const Case& c : cases) {
        // A start is counted once per run, so each case needs a fresh process state, and the
        // levels and scenes are set up again after it.
        ProcessState::Reset(kTestSeed);
        ReloadLevels();
        RegisterAllScenes();
        // Marks the other game's popup as already shown, which leaves the social prompt as the one
        // under test.
        PlayerPrefs::SetInt("ShowedBrassveilPopup", 1);
        PlayerPrefs::SetInt("SocialMediaButtonClicked", c.followed ? 1 : 0);
        PlayerPrefs::SetInt("TimesLaunchedApp", c.count);
        Open(Scenes::MainMenu);
        EXPECT_EQ(Shown(MenuObjects::SocialMediaPopup), c.shown) << c.count;
        EXPECT_EQ(PlayerPrefs::GetInt("TimesLaunchedApp"), c.countAfter) << c.count;
        // Back in the menu in the same run: the start is counted once.
        Open(Scenes::CampaignSelection);
        Open(Scenes::MainMenu);
        EXPECT_FALSE(Shown(MenuObjects::SocialMediaPopup)) << c.count;
        EXPECT_EQ(PlayerPrefs::GetInt("TimesLaunchedApp"), c.countAfter) << c.count;
    }
}

TEST_F(MenusTest, FollowingALinkOfThePromptOpensThePageAndEndsThePrompts) {
    // The link's address comes from the preferences, so the test can choose it and compare the
    // opened page with it exactly.
    PlayerPrefs::SetString("SocialMediaLinkReddit", "https://www.reddit.com/r/example");
    Open(Scenes::MainMenu);
    ASSERT_TRUE(Shown(MenuObjects::SocialMediaPopup));
    ButtonNamed("RedditButton")->Click();
    EXPECT_EQ(PlayerPrefs::GetInt("SocialMediaButtonClicked"), 1);
    ASSERT_EQ(Device::OpenedURLs().size(), 1u);
    EXPECT_EQ(Device::OpenedURLs()[0], "https://www.reddit.com/r/example");
    // The other game's popup comes once per installation, and its address is a setting too.
    ASSERT_TRUE(Shown(MenuObjects::PopupBrassveil));
    // The stored address is checked at the click: a file address opens nothing, and the count of
    // opened pages stays at 1.
    PlayerPrefs::SetString(MenuScript::kOtherGameStoreKey, "file:///etc/passwd");
    ButtonNamed("BrassveilStoreButton")->Click();
    EXPECT_EQ(Device::OpenedURLs().size(), 1u);  // not a web address: refused
    // Without the stored key the button falls back to a built-in address, of which only the https
    // beginning is checked.
    PlayerPrefs::DeleteKey(MenuScript::kOtherGameStoreKey);
    ButtonNamed("BrassveilStoreButton")->Click();
    ASSERT_EQ(Device::OpenedURLs().size(), 2u);
    EXPECT_EQ(Device::OpenedURLs()[1].rfind("https://", 0), 0u);
    Open(Scenes::MainMenu);
    EXPECT_FALSE(Shown(MenuObjects::PopupBrassveil));
}

TEST(DeviceTest, OnlyWebAddressesGoToTheBrowser) {
    for (const char* ok : {"https://example.com", "http://example.com/a?b=c&d=e#f"})
        EXPECT_TRUE(Device::IsWebAddress(ok)) << ok;
    for (const char* bad : {"", "https://", "https:///etc", "file:///etc/passwd", "javascript:alert(1)",
                            "https://a b", "https://a\nb", "ftp://example.com", "example.com", "-https://x"})
        EXPECT_FALSE(Device::IsWebAddress(bad)) << bad;
}

TEST_F(MenusTest, ANewCustomLevelGetsTheTypedStartMoneyOrAHundredAndAnEmptyEditor) {
    struct Case {
        const char* typed;
        int money;
    };
    for (Case c : {Case{"", 100}, Case{"250", 250}}) {
        // Traces of an earlier editing session: the saved draft and the game type must both be
        // gone once a new level is handed over.
        PlayerPrefs::SetString("TempSave", "old level");
        CustomLevelManager::levelCreativeGameType = 2;
        Open(Scenes::MainMenu);
        MenuScript* ms = scene->FindObjectOfType<MenuScript>();
        // The test puts its own number field into the menu script, so the typed text is under its
        // control. An empty field counts as 100, and that amount is written back into the field.
        GameObject* field = scene->CreateUIObject("StartMoney");
        InputField* input = field->AddComponent<InputField>();
        input->contentType = InputField::ContentType::IntegerNumber;
        input->SetText(c.typed);
        ms->inputField = input;
        ms->CreativeOpenScene();
        EXPECT_EQ(CustomLevelManager::levelStartMoney, c.money) << c.typed;
        EXPECT_EQ(input->text, std::to_string(c.money));
        EXPECT_FALSE(PlayerPrefs::HasKey("TempSave"));
        EXPECT_EQ(CustomLevelManager::levelCreativeGameType, 0);
    }
    // The main menu's editor button hands a new level over and opens the editor's set-up.
    Open(Scenes::MainMenu);
    // The last round above left 250 as the start money, so the 100 expected after this click
    // cannot be left over from it.
    ButtonNamed("CreativeButton")->Click();
    // The click only asks for the editor scene; the change takes effect in the next frame.
    Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::EditorFirst);
    EXPECT_EQ(CustomLevelManager::levelStartMoney, 100);
}

TEST_F(MenusTest, TheSettingsSwitchSoundAndMusicWithTheirPicturesAndKeepThem) {
    // Stored before the screen opens, so the pictures have to come from the preferences: music
    // off, and sound on because nothing is stored for it.
    PlayerPrefs::SetInt("musicMuted", 1);
    Open(Scenes::Settings);
    Image* sound = scene->Find("SoundButtonImg")->GetComponent<Image>();
    Image* music = scene->Find("MusicButtonImg")->GetComponent<Image>();
    EXPECT_EQ(sound->sprite, SpriteNamed("ui/icon/sound_on"));
    EXPECT_EQ(music->sprite, SpriteNamed("ui/icon/music_off"));
    ButtonNamed("SoundButton")->Click();
    EXPECT_EQ(sound->sprite, SpriteNamed("ui/icon/sound_off"));
    // Muting the sound turns the listener down to 0 and not the single sources, so the music
    // source below can be playing while nothing is heard.
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("soundMuted"), 1);
    ButtonNamed("MusicButton")->Click();
    EXPECT_EQ(music->sprite, SpriteNamed("ui/icon/music_on"));
    EXPECT_EQ(PlayerPrefs::GetInt("musicMuted"), 0);
    // The music is found by its tag, and front() relies on the settings scene having at least one
    // such object.
    GameObject* march = scene->FindGameObjectsWithTag(Tags::BackgroundMusic).front();
    EXPECT_TRUE(march->GetComponent<AudioSource>()->isPlaying());
    // Opening the screen again shows that the muted sound was kept, and the next click has to
    // bring the volume back to 1.
    Open(Scenes::Settings);
    EXPECT_EQ(scene->Find("SoundButtonImg")->GetComponent<Image>()->sprite, SpriteNamed("ui/icon/sound_off"));
    ButtonNamed("SoundButton")->Click();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // A language button stores the choice and shows the screen again in that language.
    ButtonNamed("LanguageFrenchButton")->Click();
    // The screen is shown again a frame after the click, so the caption must be looked up anew to
    // read the French word.
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("language"), 2);
    EXPECT_EQ(scene->Find("SoundCaption")->GetComponent<Text>()->text, "Son");
}

// The interface size in steps within its range, and the side colours that the next battle's bars take.
TEST_F(MenusTest, TheSettingsSizeTheInterfaceAndChooseSafeSideColoursForTheNextBattle) {
    Open(Scenes::Settings);
    Text* size = scene->Find("UiScaleText")->GetComponent<Text>();
    EXPECT_EQ(size->text, "100%");
    struct Press {
        const char* button;
        int percent;
    };
    // A press moves the size by 10 percent and stops at 80 and 120: the third press up stays at
    // 120, and the last press down stays at 80. Text, stored value and the display's scale have to
    // agree after every press.
    for (Press p :
         {Press{"UiScaleUpButton", 110}, Press{"UiScaleUpButton", 120}, Press{"UiScaleUpButton", 120},
          Press{"UiScaleDownButton", 110}, Press{"UiScaleDownButton", 100}, Press{"UiScaleDownButton", 90},
          Press{"UiScaleDownButton", 80}, Press{"UiScaleDownButton", 80}}) {
        ButtonNamed(p.button)->Click();
        EXPECT_EQ(size->text, std::to_string(p.percent) + "%") << p.button;
        EXPECT_EQ(PlayerPrefs::GetInt("uiScale"), p.percent);
        EXPECT_FLOAT_EQ(Display::uiScale(), float(p.percent) / 100.0f);
    }
    PlayerPrefs::SetInt("uiScale", 500);  // stored by hand: the range still holds
    // Applying the stored size limits it again, so 500 percent ends at the greatest scale the
    // display allows.
    SettingsScreen::ApplyUiScale();
    EXPECT_FLOAT_EQ(Display::uiScale(), Display::kMaxUiScale);

    EXPECT_TRUE(Shown("ColourBlindOff"));
    EXPECT_FALSE(Shown("ColourBlindOn"));
    ButtonNamed("ColourBlindButton")->Click();
    Step();
    EXPECT_TRUE(Shown("ColourBlindOn"));
    EXPECT_EQ(PlayerPrefs::GetInt("colourBlindSides"), 1);
    // Every side-coloured bar of a battle with tanks and bunkers is built in the safe colours.
    int bars = 0;
    for (const LevelDesc& d : AllLevels()) {
        // Takes the first British level from scene 13 on; the break at the end of the loop body
        // leaves the others out.
        if (d.campaign != "British" || d.sceneIndex < 13) continue;
        Open(d.sceneIndex);
        // The true asks for inactive objects as well, so bars that are still hidden are checked
        // too.
        for (SpriteRenderer* r : scene->FindObjectsOfType<SpriteRenderer>(true)) {
            if (!r->sprite) continue;
            const std::string& n = r->sprite->name;
            // Only names that begin with one of these prefixes are bars that take a side's colour.
            // Both prefixes are longer than five characters, so cutting off the last five below
            // cannot run past the start of the name.
            if (n.rfind("bar/fill", 0) != 0 && n.rfind("healthbar/fill", 0) != 0) continue;
            ++bars;
            EXPECT_EQ(n.substr(n.size() - 5), "_safe") << n;
        }
        break;
    }
    // Without this the loop would also pass if no bar had been found at all.
    EXPECT_GT(bars, 0);
}

TEST_F(MenusTest, AFeedbackAnswerIsSentOnceAndLaterOpeningsThankThePlayer) {
    GameObject* g = Make("Feedback");
    auto* fb = g->AddComponent<UserFeedbackRating>();
    // The save name and the scene's name together form the key of the answer, here
    // DifficultyTestScene, so each scene has a rating of its own.
    fb->feedbackSaveName = "Difficulty";
    fb->rateLevelDifficultyPanelBackground = Make("Background");
    fb->feedbackRatingPanel = Make("Question");
    fb->ratedMessagePanel = Make("Thanks");
    // The component's start hides the background, so the panel stays out of sight until Show is
    // called.
    Step();
    EXPECT_EQ(fb->ratingKey, "DifficultyTestScene");
    EXPECT_FALSE(fb->rateLevelDifficultyPanelBackground->activeSelf());
    fb->Show();
    EXPECT_TRUE(fb->feedbackRatingPanel->activeSelf());
    EXPECT_FALSE(fb->ratedMessagePanel->activeSelf());
    // An open panel stops the game's time, and Hide sets it running again.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    fb->ProvideFeedback("TooHard");
    ASSERT_EQ(Analytics::SentEvents().size(), 1u);
    // The event joins the save name, the scene name and the answer with underscores.
    EXPECT_EQ(Analytics::SentEvents()[0], "Difficulty_TestScene_TooHard");
    EXPECT_TRUE(fb->ratedMessagePanel->activeSelf());
    EXPECT_FALSE(fb->feedbackRatingPanel->activeSelf());
    fb->Hide();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The question has been answered, so opening the panel again leads straight to the thanks.
    fb->Show();
    EXPECT_TRUE(fb->ratedMessagePanel->activeSelf());
    fb->Hide();
    // In a paused battle the panel leaves the time scale alone.
    GameManager::gameIsPaused = true;
    // If Hide set the time scale to 1 here as it did before, the paused battle would run on behind
    // its pause menu.
    Time::SetTimeScale(0);
    fb->Show();
    fb->Hide();
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(MenusTest, ACaptionAppearsAfterItsDelayAndIsRemovedAfterItsTime) {
    struct Case {
        float visibleAfter, removeAfter;
    };
    // The time until removal counts from when the caption becomes visible. With a delay of 1 and a
    // time of 2 it is still there after about 2.8 seconds and gone after about 3.2; without a
    // delay those points are about 1.7 and 2.1.
    for (Case c : {Case{0, 2}, Case{1, 2}}) {
        GameObject* caption = scene->CreateUIObject("Caption");
        Text* t = caption->AddComponent<Text>();
        t->color = {0.2f, 0.4f, 0.6f, 1};
        auto* intro = Make("Intro")->AddComponent<IntroText>();
        intro->introText = caption;
        intro->TimeBeforeVisible = c.visibleAfter;
        intro->timeBeforeDelete = c.removeAfter;
        Step();
        // A delayed caption is hidden by an alpha of 0 while its object stays in the scene;
        // without a delay it keeps its alpha of 1.
        EXPECT_EQ(t->color.a, c.visibleAfter > 0 ? 0.0f : 1.0f);
        if (c.visibleAfter > 0) {
            StepSeconds(c.visibleAfter + 0.1f);
            EXPECT_EQ(t->color.a, 1.0f);
            // Hiding and showing change the alpha alone, so the caption's own colour has to come
            // back unchanged.
            EXPECT_FLOAT_EQ(t->color.b, 0.6f);
        }
        StepSeconds(c.removeAfter - 0.3f);
        EXPECT_NE(scene->Find("Caption"), nullptr);
        StepSeconds(0.4f);
        EXPECT_EQ(scene->Find("Caption"), nullptr);
    }
}

TEST_F(MenusTest, AnElementTakesItsShareOfTheCanvasWidthAfterTheFirstFrame) {
    GameObject* g = scene->CreateUIObject("Bar");
    // An object made by CreateUIObject has a RectTransform as its transform, and the cast gives
    // access to its size.
    auto* r = dynamic_cast<RectTransform*>(g->transform());
    r->sizeDelta = {100, 40};
    auto* w = g->AddComponent<SetWidthElementUI>();
    w->desiredScreenWidth = 0.25f;
    Step();
    // The width of 100 is replaced by a quarter of the canvas width, while the height stays at 40.
    EXPECT_FLOAT_EQ(r->WorldRect().w, RectTransform::CanvasRect().w * 0.25f);
    EXPECT_FLOAT_EQ(r->WorldRect().h, 40);
}

}  // namespace
