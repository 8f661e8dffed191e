// The game's declared screens: every layout file reads cleanly, every kind of scene builds its screens
// with nothing unresolved, the menu's buttons open what they name, texts follow the chosen language, and
// a broken layout is reported while the battle still opens.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "menus/LanguageTable.h"
#include "menus/MenuScript.h"
#include "platform/Analytics.h"
#include "platform/ContentErrors.h"
#include "platform/ScreenLayout.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "scenes/UnitTemplates.h"

namespace {
namespace fs = std::filesystem;

// Screens are checked here from their JSON layouts to the widgets a player clicks. Problems met
// while a scene is built collect in ContentErrors, a process-wide list that the fixture clears
// before and after each test; an empty list means the screens resolved. Joined turns such a list
// into one string, so a failed comparison prints the messages themselves. The later cases work on
// a private copy of the data folder: they damage one layout, open the battle, and look for the
// expected report and for what must still work.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(ScreenFilesTest, EveryLayoutFileReadsCleanly) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(FIRESTEP_SOURCE_DIR) / "data" / "ui")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        ScreenLayout layout;
        std::vector<std::string> errors;
        EXPECT_TRUE(LoadScreenLayout(entry.path().string(), layout, errors)) << Joined(errors);
        EXPECT_FALSE(layout.widgets.empty()) << entry.path();
    }
    // Without a minimum, an empty folder would pass, since the loop would have checked nothing.
    EXPECT_GE(files, 8);
}

class ScreensTest : public SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
        // Cleared last, so that a test sees only the reports made by the scenes it opens itself.
        ContentErrors::Clear();
    }
    void TearDown() override {
        ContentErrors::Clear();
        SpineFixture::TearDown();
    }
    // The text may sit on a child, as a button's caption does. The search must also reach inactive
    // objects, since the pause and victory menus are closed when a battle opens. Gives null when
    // no object has the name.
    Text* Label(const std::string& name) {
        GameObject* g = scene->Find(name);
        return g ? g->GetComponentInChildren<Text>(true) : nullptr;
    }
};

TEST_F(ScreensTest, EveryKindOfSceneBuildsItsScreensWithNothingUnresolved) {
    std::vector<int> scenes = {0, 1, 2, 28, 29, 31, 32, 33, 34, 87, 173, 226, 279, 280};
    for (const LevelDesc& d : AllLevels())
        if (d.unlockNewUnit) {
            scenes.push_back(d.sceneIndex);  // with the new-unit popup's picture and text
            break;
        }
    for (int i : scenes) {
        scene = SceneManager::LoadSceneImmediate(i);
        Step();
        // Compared as text, not by count, so a failure shows which widget or handler did not
        // resolve. The list is then cleared, or one scene's reports would be blamed on the next.
        EXPECT_EQ(Joined(ContentErrors::All()), "") << "scene " << i;
        ContentErrors::Clear();
    }
}

TEST_F(ScreensTest, EverySoldierTemplateReceivesItsAnimationEvents) {
    UnitTemplates lib(*scene, nullptr);
    int built = 0;
    for (const char* army : {"british", "french", "russian", "redarmy", "american", "italian", "whitearmy",
                             "german", "ottoman", "austrian"})
        for (Side side : {Side::Player, Side::Enemy})
            for (int kind = kRifleman; kind <= kSpecialUnit; ++kind)
                built += lib.Unit(side, army, kind) != nullptr;
    // Ten armies on two sides with four units each: 10 x 2 x 4 = 80. A null template adds nothing,
    // so a single missing one makes the count fall short.
    EXPECT_EQ(built, 80);
    EXPECT_EQ(Joined(ContentErrors::All()), "");
}

TEST_F(ScreensTest, EveryOpenCampaignButtonOpensItsLevelListWhoseFirstLevelOpensItsFirstScene) {
    // Progress is stored at each campaign's last level, so that campaigns which start locked show
    // their open button.
    for (const CampaignInfo& c : kCampaigns) PlayerPrefs::SetInt(c.progressKey, c.lastLevel);
    for (size_t i = 0; i < kCampaigns.size(); ++i) {
        const CampaignInfo& c = kCampaigns[i];
        scene = SceneManager::LoadSceneImmediate(Scenes::CampaignSelection);
        Step();
        // The button table has no entry for the first campaign, hence i - 1: the campaign at index
        // 1 uses entry 0. This needs the first campaign to have no unlock key, or the index would
        // wrap below zero. A campaign without a key has a button named after itself.
        std::string name = c.unlockKey ? MenuScript::CampaignButtons()[i - 1].unlockedName
                                       : std::string(c.name) + "CampaignButton";
        GameObject* button = scene->Find(name);
        ASSERT_NE(button, nullptr) << c.name;
        ASSERT_TRUE(button->activeInHierarchy()) << c.name;
        button->GetComponent<Button>()->Click();
        Step();
        ASSERT_EQ(SceneManager::activeSceneIndex(), c.levelSelectionScene) << c.name;
        scene->Find("LevelButton0")->GetComponent<Button>()->Click();
        // The level need not open on the very next frame, so up to ten are allowed, and the loop
        // stops as soon as it is there.
        for (int f = 0; f < 10 && SceneManager::activeSceneIndex() != c.firstLevel; ++f) Step();
        EXPECT_EQ(SceneManager::activeSceneIndex(), c.firstLevel) << c.name;
    }
    // The campaign buttons are counted by name.
    ASSERT_FALSE(Analytics::SentEvents().empty());
    // The events outlast the scene changes, so the oldest one comes from the first pass of the
    // loop.
    EXPECT_EQ(Analytics::SentEvents().front(), "BritishLevelSelectionButtonClicked");
}

TEST_F(ScreensTest, TextsFollowTheChosenLanguage) {
    // The language is stored before the scene is loaded, and each further language below loads its
    // scene anew.
    PlayerPrefs::SetInt("language", 1);
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    EXPECT_EQ(Label("ResumeButton")->text, "Продолжить");
    // Two translations meet here: the level's name is translated by itself and then set into the
    // translated victory text.
    EXPECT_EQ(Label("VictoryLevelName")->text, LanguageTable::Translate(LevelForScene(2).name) + ": победа");
    EXPECT_EQ(Label(BattleObjects::FundsText)->text, std::to_string(LevelForScene(2).startFunds));

    PlayerPrefs::SetInt("language", 4);
    scene = SceneManager::LoadSceneImmediate(Scenes::MainMenu);
    Step();
    EXPECT_EQ(Label("StatisticsButton")->text, "统计");
    EXPECT_EQ(Label("Title")->text, "FIRESTEP");  // the same in every language

    PlayerPrefs::SetInt("language", 9);  // not a language: English
    scene = SceneManager::LoadSceneImmediate(Scenes::MainMenu);
    Step();
    EXPECT_EQ(Label("QuitButton")->text, "Quit");
}

// A copy of the data folder whose layouts a test may break.
class BrokenLayoutTest : public ScreensTest {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the tests of this file side by side, and other
        // checkouts on the same machine may run them at the same time.
        dir = fs::temp_directory_path() / (std::string("firestep_layouts_") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                           "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same test name and process number may have left, so
        // the copy starts from an empty place.
        fs::remove_all(dir);
        fs::copy(fs::path(FIRESTEP_SOURCE_DIR) / "data", dir, fs::copy_options::recursive);
        // Must come before the base set-up, which reloads the levels and would otherwise read them
        // from the usual folder.
        setenv("FIRESTEP_DATA", dir.c_str(), 1);
        ScreensTest::SetUp();
    }
    // The order matters: the scene is taken down while its folder still exists, then the variable
    // is removed and the levels are reloaded from the usual place, and only then is the copy
    // deleted.
    void TearDown() override {
        ScreensTest::TearDown();
        unsetenv("FIRESTEP_DATA");
        ReloadLevels();
        fs::remove_all(dir);
    }
    // Changes the first match only. The text must be present, so a renamed widget or handler fails
    // here and does not leave the layout unbroken. Call it before loading the scene, since the
    // layouts are read when a scene is built.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        fs::path p = dir / "ui" / file;
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(p) << text;
    }
    // Looks for part of a report, so a message may carry more text around the expected words.
    bool Reported(const std::string& message) {
        for (const std::string& e : ContentErrors::All())
            if (e.find(message) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
};

TEST_F(BrokenLayoutTest, AMistypedHandlerIsReportedAndItsButtonDoesNothing) {
    Replace("pause.json", "\"ResumeButtonClicked\"", "\"ResumeButtonClick\"");
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    EXPECT_TRUE(
        Reported("pause.json: PauseMenu/PausePanel/ResumeButton: unknown handler 'ResumeButtonClick'"))
        << Joined(ContentErrors::All());
    // The handler it meant is then named by no button.
    EXPECT_TRUE(
        Reported("the battle's screens: the handler 'ResumeButtonClicked' is bound, but no button names it"));
    // One mistake is seen from both ends, the unknown name and the unused handler, and it must
    // cause no further reports.
    EXPECT_EQ(ContentErrors::All().size(), 2u);
    auto* gm = scene->FindObjectOfType<GameManager>();
    gm->PauseButtonClicked();
    scene->Find("ResumeButton")->GetComponent<Button>()->Click();
    // The menu was opened by the call above. It stays open because the button has no handler left
    // to close it.
    EXPECT_TRUE(gm->pauseMenu->activeSelf());
}

TEST_F(BrokenLayoutTest, AFileThatIsNotAScreenIsReportedAndTheBattleStillRuns) {
    // The extra bracket makes the file invalid JSON, so none of its widgets exist. That gives a
    // second report, for the menu the battle looks up by name.
    Replace("victory.json", "\"widgets\"", "\"widgets\" [");
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    EXPECT_TRUE(Reported("victory.json: not valid JSON (")) << Joined(ContentErrors::All());
    EXPECT_TRUE(Reported("victory.json: no widget 'NextLevelMenu', which the game needs"));
    // Everything else of the battle is there and works.
    auto* gm = scene->FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(gm->pauseMenu, nullptr);
    Cross(Tags::Player)
        ->transform()
        ->SetPosition({Battlefield::kPlayerEndX + LevelForScene(2).length, -1.6f, 0});
    Step(2);
    // Winning still stores the progress, although there is no victory menu to show.
    EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 3);
}

TEST_F(BrokenLayoutTest, AMissingTemplateLeavesTheBarEmptyAndSaysWhy) {
    Replace("buy_bar.json", "\"BuyButton\"", "\"UnitButton\"");
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    EXPECT_TRUE(Reported("buy_bar.json: no template 'BuyButton'")) << Joined(ContentErrors::All());
    // The bar's buttons are made from the template, so without it not even the rifleman's exists.
    EXPECT_EQ(scene->Find("Rifleman"), nullptr);
    EXPECT_NE(scene->FindObjectOfType<GameManager>(), nullptr);
}

}  // namespace
