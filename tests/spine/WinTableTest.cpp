// The win trigger: every row of the win table, the Once rule, the progress write and its consequences.
#include <map>
#include <optional>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Every key a win may write; a case lists the ones it changes and the rest must stay as they were.
std::map<std::string, std::optional<int>> ProgressKeys() {
    std::map<std::string, std::optional<int>> keys;
    for (const CampaignInfo& c : kCampaigns) {
        for (const char* k : {c.progressKey, c.unlockKey})
            if (k)
                keys[k] = PlayerPrefs::HasKey(k) ? std::optional<int>(PlayerPrefs::GetInt(k)) : std::nullopt;
    }
    return keys;
}

struct WinCase {
    const char* what;
    int scene;
    const char* tag;
    std::map<std::string, int> before;
    std::map<std::string, int> after;  // keys the win changes, with their new values
    bool victory;                      // the victory screen and the statistics show
    bool sound;                        // the victory sound plays
};

class WinTableTest : public SpineFixture, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTableTest, CrossingTheFarEnd) {
    const WinCase& c = GetParam();
    for (auto& [k, v] : c.before) PlayerPrefs::SetInt(k, v);
    Battle b = OpenBattle(c.scene);
    Step();
    auto expected = ProgressKeys();
    for (auto& [k, v] : c.after) expected[k] = v;

    Cross(c.tag);

    EXPECT_EQ(ProgressKeys(), expected);
    EXPECT_EQ(b.gm->nextLevelMenu->activeSelf(), c.victory);
    EXPECT_EQ(b.stats->_userInterfacePanel->activeSelf(), c.victory);
    EXPECT_EQ(Time::timeScale(), c.victory ? 0.0f : 1.0f);
    EXPECT_EQ(b.gm->playMusicOnce, !c.victory);
    EXPECT_EQ(RecordingAudio::Count("victory"), c.sound ? 1 : 0);
}

const WinCase kCases[] = {
    {"Christmas raises its key", 280, "Player", {}, {{"levelAtChristmasCampaign", 281}}, true, true},
    {"Christmas mortar teams win nothing", 285, "PlayerMortar", {}, {}, false, false},
    {"Christmas tanks win but the USA and Italian rows stay untested",
     285,
     "PlayerTank",
     {},
     {{"levelAtChristmasCampaign", 286}},
     true,
     true},
    {"British level 10 leaves the Germans alone",
     10,
     "Player",
     {{"levelAt", 10}},
     {{"levelAt", 11}},
     true,
     true},
    {"British level 17 opens the Germans",
     17,
     "Player",
     {{"levelAt", 17}},
     {{"levelAt", 18}, {"germanCampaignUnlocked", 1}},
     true,
     true},
    {"British last level keeps its key",
     27,
     "PlayerTank",
     {{"levelAt", 27}},
     {{"germanCampaignUnlocked", 1}},
     true,
     true},
    {"a replayed level changes no key", 5, "Player", {{"levelAt", 12}}, {}, true, true},
    {"British mortar teams win nothing", 5, "PlayerMortar", {{"levelAt", 5}}, {}, false, false},
    {"scene 62 is won as a French level", 62, "Player", {}, {{"levelAtFrance", 63}}, true, true},
    {"French mortar teams win",
     70,
     "PlayerMortar",
     {{"levelAtFrance", 70}},
     {{"levelAtFrance", 71}},
     true,
     true},
    {"French last level keeps its key", 86, "Player", {{"levelAtFrance", 86}}, {}, true, true},
    {"French flamethrowers win nothing", 70, "PlayerFlamethrower", {}, {}, false, false},
    {"Russian flamethrowers win",
     95,
     "PlayerFlamethrower",
     {{"levelAtRussia", 95}},
     {{"levelAtRussia", 96}},
     true,
     true},
    {"Russian last level keeps its key", 114, "Player", {{"levelAtRussia", 114}}, {}, true, true},
    {"Ottoman flamethrowers win",
     130,
     "PlayerFlamethrower",
     {{"levelAtOttoman", 130}},
     {{"levelAtOttoman", 131}},
     true,
     true},
    {"Ottoman scene 125 opens scene 126",
     125,
     "Player",
     {{"levelAtOttoman", 125}},
     {{"levelAtOttoman", 126}},
     true,
     true},
    {"Ottoman last level keeps its key", 144, "Player", {{"levelAtOttoman", 144}}, {}, true, true},
    {"Austro-Hungarian level raises its key",
     150,
     "PlayerTank",
     {},
     {{"levelAtAustriaHungary", 151}},
     true,
     true},
    {"Austro-Hungarian last level keeps its key",
     170,
     "Player",
     {{"levelAtAustriaHungary", 170}},
     {},
     true,
     true},
    {"Red Army level raises its key",
     199,
     "Player",
     {{"levelAtRedArmy", 199}},
     {{"levelAtRedArmy", 200}},
     true,
     true},
    {"Red Army row keeps its key at 200", 200, "Player", {{"levelAtRedArmy", 200}}, {}, true, true},
    {"USA wins are silent", 230, "Player", {}, {{"levelAtUSA", 231}}, true, false},
    {"an Italian win raises both keys",
     251,
     "PlayerTank",
     {},
     {{"levelAtUSA", 252}, {"levelAtItaly", 252}},
     true,
     false},
    {"German level raises its key",
     40,
     "Player",
     {{"levelAtGerman", 40}},
     {{"levelAtGerman", 41}},
     true,
     true},
    {"German last level keeps its key", 59, "Player", {{"levelAtGerman", 59}}, {}, true, true},
    {"German mortar teams win nothing", 40, "PlayerMortar", {}, {}, false, false},
    {"White Army raises even its last level",
     224,
     "Player",
     {{"levelAtWhiteArmy", 224}},
     {{"levelAtWhiteArmy", 225}},
     true,
     true},
    {"a local custom level shows the victory screen", 31, "PlayerFlamethrower", {}, {}, true, true},
    {"the scene-28 battle has no win row", 28, "Player", {}, {}, false, false},
    {"other tags never win", 10, "Enemy", {}, {}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, WinTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WinCase>& i) {
                             return "Case" + std::to_string(i.index);
                         });

class WinRuleTest : public SpineFixture {};

TEST_F(WinRuleTest, TheBattleIsWonOnce) {
    Battle b = OpenBattle(64);
    Step();
    Cross(Tags::Player);
    ASSERT_EQ(PlayerPrefs::GetInt("levelAtFrance"), 65);
    // Even were the battle to run on, a second crossing must change nothing.
    PlayerPrefs::SetInt("levelAtFrance", 0);
    Time::SetTimeScale(1);
    b.gm->nextLevelMenu->SetActive(false);
    Cross(Tags::PlayerTank);
    EXPECT_EQ(PlayerPrefs::GetInt("levelAtFrance"), 0);
    EXPECT_FALSE(b.gm->nextLevelMenu->activeSelf());
    EXPECT_EQ(RecordingAudio::Count("victory"), 1);
}

TEST_F(WinRuleTest, EveryUnitCrossingInSurvivalPaysTen) {
    Battle b = OpenBattle(Scenes::Survival, [](Battle& d) { d.mm->funds = 100; });
    Step();
    auto before = ProgressKeys();
    for (const std::string& tag :
         {Tags::Player, Tags::PlayerTank, Tags::PlayerMortar, Tags::PlayerFlamethrower})
        Cross(tag);
    Cross(Tags::Enemy);
    EXPECT_EQ(b.mm->funds, 140);
    EXPECT_EQ(b.fundsText->text, "140");
    EXPECT_EQ(RecordingAudio::Count("victory"), 4);
    EXPECT_TRUE(b.gm->playMusicOnce);
    EXPECT_FALSE(b.gm->nextLevelMenu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ProgressKeys(), before);
}

TEST_F(WinRuleTest, AnOnlineLevelWonShowsItsResultPanel) {
    CustomLevelManager::levelCreativeGameType = 2;
    PauseMenuOnlineCreativeUI* panel = nullptr;
    Battle b = OpenBattle(Scenes::EditorBattlefield, [&](Battle& d) {
        Scene& s = *d.controller->scene();
        GameObject* root = s.CreateUIObject("PauseMenuOnlineCreative");
        panel = root->AddComponent<PauseMenuOnlineCreativeUI>();
        panel->levelNameTxt = s.CreateUIObject("LevelName", root->transform())->AddComponent<Text>();
        panel->resumeBtn = s.CreateUIObject("Resume", root->transform())->AddComponent<Button>();
        panel->buttonClosePanel = s.CreateUIObject("Close", root->transform())->AddComponent<Button>();
        root->SetActive(false);
        d.gm->pauseMenuOnlineCreative = root;
    });
    Step();
    Cross(Tags::PlayerMortar);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->levelNameTxt->text, "YOU WON!");
    EXPECT_EQ(panel->levelNameTxt->fontSize, 110);
    EXPECT_FALSE(panel->resumeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->buttonClosePanel->gameObject()->activeSelf());
    EXPECT_FALSE(b.gm->nextLevelMenu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(RecordingAudio::Count("victory"), 1);
}

}  // namespace
