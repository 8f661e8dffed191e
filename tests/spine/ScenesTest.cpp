// The level data, the scene registry and the battle builder: every scene opens, and a built battle is won
// by a unit walking into its far end.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "platform/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneRegistry.h"

namespace {

// Level data is followed here from JSON text to a battle that can be won. The first cases feed
// ParseLevels short texts and check which values are kept, replaced by a default or dropped. The
// next ones reload the real data folder and look levels up by scene index. The fixture cases then
// register the game's scenes, open them by index and drive them frame by frame through units,
// clicks and pointer input. The loaded levels are shared by the whole process, so a case that
// changes their source has to reload them before it ends.
TEST(LevelDataTest, BadFilesAreRefused) {
    std::vector<LevelDesc> out;
    std::string error;
    // In turn: no text, an object cut short, an array at the root, levels that are not a list, and
    // no levels at all. A refused file must leave the output list empty and give a message.
    for (const char* text : {"", "{", "[1, 2]", "{\"levels\": 3}", "{\"campaigns\": {}}"}) {
        EXPECT_FALSE(ParseLevels(text, out, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
}

TEST(LevelDataTest, CampaignDefaultsThenTheLevelsOwnValues) {
    const char* text = R"({
      "campaigns": {"French": {"playerArmy": "french", "playerCountry": 1, "fundsRate": 7, "mapType": 1}},
      "levels": [
        {"scene": 62, "campaign": "French", "name": "Marne", "mapType": 2, "length": 50},
        {"scene": 63, "campaign": "French", "length": "long", "fundsRate": 2.5, "weather": 9,
         "trenches": [{"x": -3, "owner": "player"}, {"x": 500, "owner": "enemy"}, {"x": 4, "owner": "nobody"}, 7]},
        {"scene": "64"}, 12, {"campaign": "French"},
        {"scene": 65, "length": -4, "playerCountry": 99}
      ]})";
    std::vector<LevelDesc> out;
    std::string error;
    ASSERT_TRUE(ParseLevels(text, out, error));
    // Six entries go in and three come out, in file order: scenes 62, 63 and 65. The scene given
    // as text, the bare number 12 and the entry without a scene are dropped without failing the
    // whole file.
    ASSERT_EQ(out.size(), 3u);
    const LevelDesc& marne = out[0];
    EXPECT_EQ(marne.name, "Marne");
    EXPECT_EQ(marne.playerArmy, "french");
    // The level gives no rate, so the campaign's 7 stands, while its own map type 2 wins over the
    // campaign's 1 on the next line.
    EXPECT_EQ(marne.fundsRate, 7);
    EXPECT_EQ(marne.mapType, MapType::Snow);
    EXPECT_EQ(marne.length, 50);
    ASSERT_FALSE(marne.trenches.empty());  // the plain layout, fitted to the length
    // The last trench of the plain layout lies 7 short of the far end, here 43 from the player's
    // end.
    EXPECT_FLOAT_EQ(marne.trenches.back().x, Battlefield::kPlayerEndX + 50 - 7);
    const LevelDesc& bad = out[1];
    // An entry without a name is called after its campaign with a number, here for scene 63.
    EXPECT_EQ(bad.name, "French 2");
    EXPECT_EQ(bad.length, 40);    // a text length is ignored
    EXPECT_EQ(bad.fundsRate, 7);  // so is a fractional rate
    // Weather 9 is out of range and falls back to Sunny, and the level still loads.
    EXPECT_EQ(bad.weather, Weather::Sunny);
    ASSERT_EQ(bad.trenches.size(), 1u);  // outside the field and unknown owners are dropped
    EXPECT_EQ(bad.trenches[0].owner, TrenchOwner::Player);
    // A length of -4 is raised to a usable field of at least 12, and below it country 99 falls
    // back to the first army's country value.
    EXPECT_GE(out[2].length, 12);
    EXPECT_EQ(out[2].playerCountry, PlayerCountry::Britian);
}

TEST(LevelDataTest, TrenchValuesAndEnemyWavesAreRead) {
    const char* text = R"({
      "campaigns": {"British": {"enemyWaves": [{"kind": 0, "spawnRate": 30}]}},
      "levels": [
        {"scene": 2, "campaign": "British",
         "trenches": [{"x": -3, "owner": "player", "playerSoldiersInTrenchBeforeEnemyAttack": 6, "fireRate": 90},
                      {"x": 20, "owner": "enemy", "enemiesInTrenchBeforeAttack": -2}],
         "enemyWaves": [{"kind": 4, "timeBeforeFirstSpawn": 60, "spawnRate": 45.5, "soldiersToSpawnPerWaveMin": 3,
                         "soldiersToSpawnPerWaveMax": 1, "includeSoldier": false, "unitsName": "Key"},
                        {"kind": 7}, {"kind": 1, "timeBeforeFirstSpawn": -5}],
         "enemySpawner": {"minY": -1.5, "tankMaxY": 0.1}},
        {"scene": 3, "campaign": "British"}
      ]})";
    std::vector<LevelDesc> out;
    std::string error;
    ASSERT_TRUE(ParseLevels(text, out, error));
    ASSERT_EQ(out.size(), 2u);
    const LevelDesc& l = out[0];
    ASSERT_EQ(l.trenches.size(), 2u);
    EXPECT_EQ(l.trenches[0].playerSoldiersInTrenchBeforeEnemyAttack, 6);
    EXPECT_FLOAT_EQ(l.trenches[0].fireRate, 90);
    EXPECT_EQ(l.trenches[1].enemiesInTrenchBeforeAttack, 0);  // a negative gathering is none
    // The level's own list replaces the campaign's and is not added to it: kinds 4 and 1 stay in
    // their order, and the campaign's single wave does not appear.
    ASSERT_EQ(l.enemyWaves.size(), 2u);                       // kind 7 is no unit kind
    const EnemyWaveDesc& tanks = l.enemyWaves[0];
    EXPECT_EQ(tanks.kind, kTank);
    EXPECT_EQ(tanks.timeBeforeFirstSpawn, 60);
    EXPECT_FLOAT_EQ(tanks.spawnRate, 45.5f);
    EXPECT_EQ(tanks.soldiersToSpawnPerWaveMin, 3);
    EXPECT_EQ(tanks.soldiersToSpawnPerWaveMax, 3);  // a bound below the minimum gives waves of the minimum
    EXPECT_FALSE(tanks.includeSoldier);
    EXPECT_EQ(tanks.unitsName, "Key");
    // A negative delay becomes 0, so the wave may come at once.
    EXPECT_EQ(l.enemyWaves[1].timeBeforeFirstSpawn, 0);
    EXPECT_FLOAT_EQ(l.enemySpawner.minY, -1.5f);
    // The level sets only minY and tankMaxY. The other two bounds keep their defaults, 0.9 and
    // -1.0, so a spawner can be given in part.
    EXPECT_FLOAT_EQ(l.enemySpawner.maxY, 0.9f);
    EXPECT_FLOAT_EQ(l.enemySpawner.tankMaxY, 0.1f);
    EXPECT_FLOAT_EQ(l.enemySpawner.tankMinY, -1.0f);
    ASSERT_EQ(out[1].enemyWaves.size(), 1u);  // the campaign's waves
    EXPECT_FLOAT_EQ(out[1].enemyWaves[0].spawnRate, 30);
}

TEST(LevelDataTest, EveryCampaignLevelHasItsEntry) {
    ReloadLevels();
    for (const CampaignInfo& c : kCampaigns)
        for (int i = c.firstLevel; i <= c.lastLevel; ++i) {
            const LevelDesc* d = FindLevel(i);
            ASSERT_NE(d, nullptr) << i;
            EXPECT_EQ(d->campaign, c.name) << i;
            // The sprite's name is built from the army's name, so a misspelt army in the data
            // shows up here as a missing flag.
            EXPECT_NE(SpriteNamed("flag/" + d->playerArmy), nullptr) << i;
            EXPECT_NE(SpriteNamed("flag/" + d->enemyArmy), nullptr) << i;
            // The name is required only where a unit is unlocked.
            if (d->unlockNewUnit) {
                EXPECT_FALSE(d->unitUnlockedName.empty()) << i;
            }
        }
}

TEST(LevelDataTest, TheDataFolderCanBeMovedByTheEnvironment) {
    auto dir = std::filesystem::temp_directory_path() / "firestep_spine_levels";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "levels.json") << R"({"levels": [{"scene": 2, "name": "Elsewhere", "length": 25}]})";
    // The variable has to be set before the reload, which is when the folder is read. Setting it
    // alone changes nothing that is already loaded.
    setenv("FIRESTEP_DATA", dir.c_str(), 1);
    ReloadLevels();
    EXPECT_EQ(LevelForScene(2).name, "Elsewhere");
    EXPECT_EQ(LevelForScene(3).name, "British 2");  // missing entries get the plain layout
    unsetenv("FIRESTEP_DATA");
    // With the variable gone, this second reload brings the game's own levels back for the tests
    // that follow in this process.
    ReloadLevels();
    EXPECT_EQ(LevelForScene(2).name, "Mons");
    std::filesystem::remove_all(dir);
}

class ScenesTest : public SpineFixture {
protected:
    // The base set-up comes first, so the recording mixer is in place before a scene can open and
    // play something.
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
};

TEST_F(ScenesTest, EverySceneIndexOfTheGameIsRegistered) {
    // The fixed scenes are listed by hand. Each campaign adds its level list and its whole range
    // of levels, both ends included.
    std::vector<int> indices = {0, 1, 28, 29, 30, 31, 32, 33, 173};
    for (const CampaignInfo& c : kCampaigns) {
        indices.push_back(c.levelSelectionScene);
        for (int i = c.firstLevel; i <= c.lastLevel; ++i) indices.push_back(i);
    }
    for (int i : indices) EXPECT_TRUE(SceneManager::IsRegistered(i)) << i;
}

TEST_F(ScenesTest, EveryKindOfSceneOpens) {
    for (int i : {0, 1, 2, 28, 29, 31, 32, 33, 62, 87, 120, 173, 226, 280, 289}) {
        // LoadScene only asks for the change, which takes place in the frames stepped next.
        // Looking at the active index without stepping would still find the scene before.
        SceneManager::LoadScene(i);
        Step(3);
        ASSERT_EQ(SceneManager::activeSceneIndex(), i);
        EXPECT_NE(Camera::main(), nullptr) << i;
        EXPECT_NE(scene->FindObjectOfType<AudioManager>(), nullptr) << i;
    }
}

TEST_F(ScenesTest, ABuiltBattleIsWonAtItsFarEnd) {
    // Level 2 is the furthest one reached, so winning it must move the stored progress on to 3.
    PlayerPrefs::SetInt("levelAt", 2);
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    const LevelDesc* level = FindLevel(2);
    ASSERT_NE(level, nullptr);
    auto* gm = scene->FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(scene->Find("FundsText")->GetComponent<Text>()->text, std::to_string(level->startFunds));
    EXPECT_FALSE(gm->nextLevelMenu->activeSelf());
    EXPECT_FALSE(gm->pauseMenu->activeSelf());

    // Cross makes the unit at the controller's position. It is then set on the far end worked out
    // from the level's length, and two more frames let the win take effect.
    Cross(Tags::Player)->transform()->SetPosition({Battlefield::kPlayerEndX + level->length, -1.6f, 0});
    Step(2);
    EXPECT_TRUE(gm->nextLevelMenu->activeSelf());
    EXPECT_TRUE(scene->Find(BattleObjects::StatisticsPanel)->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 3);
}

TEST_F(ScenesTest, TheCameraStaysOnTheBattlefield) {
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    auto* cam = Camera::main();
    auto* bc = cam->GetComponent<CameraController>();
    // The camera's position is the middle of its view, so its limits lie half a view width inside
    // the field's edges.
    float half = cam->WorldWidth() / 2;
    EXPECT_FLOAT_EQ(cam->transform()->position().x, bc->minX + half);  // opens on the player's end
    // Far beyond the field, so the move has to be clamped to the right-hand limit.
    bc->MoveTo(1000);
    EXPECT_FLOAT_EQ(cam->transform()->position().x, bc->maxX - half);
    StepWith([] { Input::Scrolled(4); });  // the wheel scrolls back towards home
    EXPECT_LT(cam->transform()->position().x, bc->maxX - half);
    // A drag that starts on the battlefield moves the view against the pointer.
    float x = cam->transform()->position().x;
    // Press, move and release each get a frame of their own, because StepWith clears the input
    // edges before it feeds the next. The pointer goes 200 pixels to the right, so the view must
    // go left.
    StepWith([] { Input::PointerPressed({640, 400}); });
    StepWith([] { Input::PointerMoved({840, 400}); });
    EXPECT_LT(cam->transform()->position().x, x);
    StepWith([] { Input::PointerReleased({840, 400}); });
}

TEST_F(ScenesTest, AMenuOpensRunningWithTheStoredSound) {
    PlayerPrefs::SetInt("soundMuted", 1);
    Time::SetTimeScale(0);  // left from a frozen battle
    scene = SceneManager::LoadSceneImmediate(0);
    // No frame is stepped before these checks: opening the scene must itself restart time and
    // apply the stored mute.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(ScenesTest, TheMainMenuShowsTheLifetimeStatistics) {
    PlayerPrefs::SetInt("TotalMoneySpentSaveKey", 1234);
    scene = SceneManager::LoadSceneImmediate(0);
    Step();
    GameObject* panel = scene->Find(MenuObjects::StatisticsPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    scene->Find(MenuObjects::StatisticsButton)->GetComponent<Button>()->Click();
    Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(scene->Find("TotalMoneySpentText")->GetComponent<Text>()->text, "1234");
    // The click asks for the next scene, and the step after it carries the change out.
    scene->Find("CampaignsButton")->GetComponent<Button>()->Click();
    Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::CampaignSelection);
}

}  // namespace
