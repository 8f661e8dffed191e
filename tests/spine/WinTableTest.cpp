// The win trigger: every row of the win table, the Once rule, the progress write and its consequences.
#include <map>
#include <optional>

#include "CaseName.h"
#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Every key a win may write; a case lists the ones it changes and the rest must stay as they were.
std::map<std::string, std::optional<int>> ProgressKeys() {
    // The optional keeps a missing key apart from a key holding 0, so a win that merely creates a
    // key is noticed as a change.
    std::map<std::string, std::optional<int>> keys;
    for (const CampaignInfo& c : kCampaigns) {
        // The unlock key is null for a campaign that needs no unlocking, and such a null is
        // skipped.
        for (const char* k : {c.progressKey, c.unlockKey})
            if (k)
                keys[k] = PlayerPrefs::HasKey(k) ? std::optional<int>(PlayerPrefs::GetInt(k)) : std::nullopt;
    }
    return keys;
}

// The rows name their fields with designated initializers, which must follow the order of
// declaration here. The two maps may be left out and are then empty: no key prepared, or no key
// changed.
struct WinCase {
    const char* what;
    int scene;
    const char* tag;
    std::map<std::string, int> before = {};
    std::map<std::string, int> after = {};  // keys the win changes, with their new values
    // The same flag also decides the expected time scale, 0 after a win and 1 otherwise, and
    // whether playMusicOnce has been cleared.
    bool victory;                           // the victory screen and the statistics show
    // Kept apart from victory because some wins, such as those in the USA and Italian scenes, show
    // the screen in silence.
    bool sound;                             // the victory sound plays
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// WinCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.what;
}

// SpineFixture already brings the GoogleTest base class, so just the parameter interface is added.
// TestWithParam would bring in that base a second time.
class WinTableTest : public SpineFixture, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTableTest, CrossingTheFarEnd) {
    const WinCase& c = GetParam();
    // The keys are written before the battle opens, so its start-up already sees the progress the
    // case describes.
    for (auto& [k, v] : c.before) PlayerPrefs::SetInt(k, v);
    Battle b = OpenBattle(c.scene);
    Step();
    // The snapshot is taken after opening and one frame, so a key written during start-up is not
    // blamed on the win. The case's changes are laid over it, and comparing whole maps then also
    // catches a write to a key the case does not list.
    auto expected = ProgressKeys();
    for (auto& [k, v] : c.after) expected[k] = v;

    Cross(c.tag);

    EXPECT_EQ(ProgressKeys(), expected);
    EXPECT_EQ(b.gm->nextLevelMenu->activeSelf(), c.victory);
    EXPECT_EQ(b.stats->_userInterfacePanel->activeSelf(), c.victory);
    EXPECT_EQ(Time::timeScale(), c.victory ? 0.0f : 1.0f);
    // The flag starts true and a win clears it. It is what marks the battle as already won.
    EXPECT_EQ(b.gm->playMusicOnce, !c.victory);
    EXPECT_EQ(RecordingAudio::Count("victory"), c.sound ? 1 : 0);
}

// A win stores the number of the next scene, 280 giving 281, and only raises a key: replaying
// scene 5 with levelAt at 12 leaves 12. Most last levels keep their own number, while White Army
// goes from 224 to 225. British scene 17 also sets germanCampaignUnlocked, and so does scene 27
// although its levelAt stays. Which tags win depends on the scene: mortar teams win in French
// scene 70 but not in British scene 5. Scene 251 meets two rows and raises both keys to 252.
const WinCase kCases[] = {
    {.what = "Christmas raises its key",
     .scene = 280,
     .tag = "Player",
     .after = {{"levelAtChristmasCampaign", 281}},
     .victory = true,
     .sound = true},
    {.what = "Christmas mortar teams win nothing",
     .scene = 285,
     .tag = "PlayerMortar",
     .victory = false,
     .sound = false},
    {.what = "Christmas tanks win but the USA and Italian rows stay untested",
     .scene = 285,
     .tag = "PlayerTank",
     .after = {{"levelAtChristmasCampaign", 286}},
     .victory = true,
     .sound = true},
    {.what = "British level 10 leaves the Germans alone",
     .scene = 10,
     .tag = "Player",
     .before = {{"levelAt", 10}},
     .after = {{"levelAt", 11}},
     .victory = true,
     .sound = true},
    {.what = "British level 17 opens the Germans",
     .scene = 17,
     .tag = "Player",
     .before = {{"levelAt", 17}},
     .after = {{"levelAt", 18}, {"germanCampaignUnlocked", 1}},
     .victory = true,
     .sound = true},
    {.what = "British last level keeps its key",
     .scene = 27,
     .tag = "PlayerTank",
     .before = {{"levelAt", 27}},
     .after = {{"germanCampaignUnlocked", 1}},
     .victory = true,
     .sound = true},
    {.what = "a replayed level changes no key",
     .scene = 5,
     .tag = "Player",
     .before = {{"levelAt", 12}},
     .victory = true,
     .sound = true},
    {.what = "British mortar teams win nothing",
     .scene = 5,
     .tag = "PlayerMortar",
     .before = {{"levelAt", 5}},
     .victory = false,
     .sound = false},
    {.what = "scene 62 is won as a French level",
     .scene = 62,
     .tag = "Player",
     .after = {{"levelAtFrance", 63}},
     .victory = true,
     .sound = true},
    {.what = "French mortar teams win",
     .scene = 70,
     .tag = "PlayerMortar",
     .before = {{"levelAtFrance", 70}},
     .after = {{"levelAtFrance", 71}},
     .victory = true,
     .sound = true},
    {.what = "French last level keeps its key",
     .scene = 86,
     .tag = "Player",
     .before = {{"levelAtFrance", 86}},
     .victory = true,
     .sound = true},
    {.what = "French flamethrowers win nothing",
     .scene = 70,
     .tag = "PlayerFlamethrower",
     .victory = false,
     .sound = false},
    {.what = "Russian flamethrowers win",
     .scene = 95,
     .tag = "PlayerFlamethrower",
     .before = {{"levelAtRussia", 95}},
     .after = {{"levelAtRussia", 96}},
     .victory = true,
     .sound = true},
    {.what = "Russian last level keeps its key",
     .scene = 114,
     .tag = "Player",
     .before = {{"levelAtRussia", 114}},
     .victory = true,
     .sound = true},
    {.what = "Ottoman flamethrowers win",
     .scene = 130,
     .tag = "PlayerFlamethrower",
     .before = {{"levelAtOttoman", 130}},
     .after = {{"levelAtOttoman", 131}},
     .victory = true,
     .sound = true},
    {.what = "Ottoman scene 125 opens scene 126",
     .scene = 125,
     .tag = "Player",
     .before = {{"levelAtOttoman", 125}},
     .after = {{"levelAtOttoman", 126}},
     .victory = true,
     .sound = true},
    {.what = "Ottoman last level keeps its key",
     .scene = 144,
     .tag = "Player",
     .before = {{"levelAtOttoman", 144}},
     .victory = true,
     .sound = true},
    {.what = "Austro-Hungarian level raises its key",
     .scene = 150,
     .tag = "PlayerTank",
     .after = {{"levelAtAustriaHungary", 151}},
     .victory = true,
     .sound = true},
    {.what = "Austro-Hungarian last level keeps its key",
     .scene = 170,
     .tag = "Player",
     .before = {{"levelAtAustriaHungary", 170}},
     .victory = true,
     .sound = true},
    {.what = "Red Army level raises its key",
     .scene = 199,
     .tag = "Player",
     .before = {{"levelAtRedArmy", 199}},
     .after = {{"levelAtRedArmy", 200}},
     .victory = true,
     .sound = true},
    {.what = "Red Army row keeps its key at 200",
     .scene = 200,
     .tag = "Player",
     .before = {{"levelAtRedArmy", 200}},
     .victory = true,
     .sound = true},
    {.what = "USA wins are silent",
     .scene = 230,
     .tag = "Player",
     .after = {{"levelAtUSA", 231}},
     .victory = true,
     .sound = false},
    {.what = "an Italian win raises both keys",
     .scene = 251,
     .tag = "PlayerTank",
     .after = {{"levelAtUSA", 252}, {"levelAtItaly", 252}},
     .victory = true,
     .sound = false},
    {.what = "German level raises its key",
     .scene = 40,
     .tag = "Player",
     .before = {{"levelAtGerman", 40}},
     .after = {{"levelAtGerman", 41}},
     .victory = true,
     .sound = true},
    {.what = "German last level keeps its key",
     .scene = 59,
     .tag = "Player",
     .before = {{"levelAtGerman", 59}},
     .victory = true,
     .sound = true},
    {.what = "German mortar teams win nothing",
     .scene = 40,
     .tag = "PlayerMortar",
     .victory = false,
     .sound = false},
    {.what = "White Army raises even its last level",
     .scene = 224,
     .tag = "Player",
     .before = {{"levelAtWhiteArmy", 224}},
     .after = {{"levelAtWhiteArmy", 225}},
     .victory = true,
     .sound = true},
    {.what = "a local custom level shows the victory screen",
     .scene = 31,
     .tag = "PlayerFlamethrower",
     .victory = true,
     .sound = true},
    {.what = "the scene-28 battle has no win row",
     .scene = 28,
     .tag = "Player",
     .victory = false,
     .sound = false},
    {.what = "other tags never win", .scene = 10, .tag = "Enemy", .victory = false, .sound = false},
};

// Each row runs as a test of its own with a newly built fixture, so a failure in one does not stop
// the others.
INSTANTIATE_TEST_SUITE_P(Rows, WinTableTest, ::testing::ValuesIn(kCases), NameOfCase<WinCase>);

// These rules need several crossings or a specially prepared scene, which a table row cannot
// describe, so this fixture takes no parameter.
class WinRuleTest : public SpineFixture {};

TEST_F(WinRuleTest, TheBattleIsWonOnce) {
    Battle b = OpenBattle(64);
    Step();
    Cross(Tags::Player);
    // The first win has to be certain here. Otherwise the unchanged 0 checked further down would
    // prove nothing.
    ASSERT_EQ(PlayerPrefs::GetInt("levelAtFrance"), 65);
    // Even were the battle to run on, a second crossing must change nothing.
    PlayerPrefs::SetInt("levelAtFrance", 0);
    // The win froze time and showed the menu. Both are undone, and the key was put back to 0, so
    // that a second win would show itself: it would raise the key to 65 again and reopen the menu.
    Time::SetTimeScale(1);
    b.gm->nextLevelMenu->SetActive(false);
    // A different winning tag is used because the rule holds for the battle, not for the unit that
    // crossed.
    Cross(Tags::PlayerTank);
    EXPECT_EQ(PlayerPrefs::GetInt("levelAtFrance"), 0);
    EXPECT_FALSE(b.gm->nextLevelMenu->activeSelf());
    EXPECT_EQ(RecordingAudio::Count("victory"), 1);
}

TEST_F(WinRuleTest, EveryUnitCrossingInSurvivalPaysTen) {
    // The callback sets the funds while the battle is being put together, before the first step,
    // so the count starts from a known 100.
    Battle b = OpenBattle(Scenes::Survival, [](Battle& d) { d.mm->funds = 100; });
    Step();
    auto before = ProgressKeys();
    for (const std::string& tag :
         {Tags::Player, Tags::PlayerTank, Tags::PlayerMortar, Tags::PlayerFlamethrower})
        Cross(tag);
    // The enemy crosses last and must add nothing: 100 + 4 * 10 = 140, with four sounds for the
    // four player units.
    Cross(Tags::Enemy);
    EXPECT_EQ(b.mm->funds, 140);
    EXPECT_EQ(b.fundsText->text, "140");
    EXPECT_EQ(RecordingAudio::Count("victory"), 4);
    // The flag stays true in survival. Were it cleared as in a campaign win, the second unit to
    // cross would no longer pay.
    EXPECT_TRUE(b.gm->playMusicOnce);
    EXPECT_FALSE(b.gm->nextLevelMenu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Survival belongs to no campaign, so the progress keys stay as they were before the
    // crossings.
    EXPECT_EQ(ProgressKeys(), before);
}

TEST_F(WinRuleTest, AnOnlineLevelWonShowsItsResultPanel) {
    // This is a static value and not part of the scene, so it is set before the battle is opened.
    CustomLevelManager::levelCreativeGameType = 2;
    PauseMenuOnlineCreativeUI* panel = nullptr;
    // The panel is built inside the callback, so the game manager has it before the first step.
    // Its texts and buttons are connected first and the root is then switched off, so finding it
    // active later shows that the win opened it. The pointer is captured by reference because the
    // checks after the crossing use it.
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
    // A battle that is won cannot be resumed, so both ways back into it are hidden.
    EXPECT_FALSE(panel->resumeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->buttonClosePanel->gameObject()->activeSelf());
    // The result panel takes the place of the usual victory menu, while the freeze and the sound
    // stay the same as for a local win.
    EXPECT_FALSE(b.gm->nextLevelMenu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(RecordingAudio::Count("victory"), 1);
}

}  // namespace
