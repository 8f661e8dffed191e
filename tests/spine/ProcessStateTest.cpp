// One reset of every process-wide field: a case that changes them all leaves nothing for the next.
#include <algorithm>

#include "SpineFixture.h"
#include "online/DatabaseManager.h"
#include "platform/Analytics.h"
#include "platform/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/AppControl.h"
#include "scenes/MenuBattle.h"

namespace {

// The two cases here guard the registry that puts process-wide state back between tests. One looks
// for twelve known entries among the registered names. The other changes fields all over the
// engine and the game, calls Reset once, and compares each one with the value a new process has. A
// module that keeps state but registers no reset can slip through the second case unless its field
// is changed and checked there, so a new field needs a line on both sides of the Reset call.
class ProcessStateTest : public SpineFixture {};

TEST_F(ProcessStateTest, EveryGameModuleRegistersItsReset) {
    std::vector<std::string> names = ProcessState::Registered();
    for (const char* what : {"battle pause flag", "online browser return flag", "custom level settings",
                             "battle statistics counters", "lifetime play clock", "test wall clock",
                             "loaded levels", "quit request", "signed-in user", "menu battle switch",
                             "level page settings", "online level hand-over"})
        EXPECT_NE(std::find(names.begin(), names.end(), what), names.end()) << what;
}

TEST_F(ProcessStateTest, ResetPutsBackEveryFieldAsANewProcessHasIt) {
    // Taken from the same seed that Reset is given below, so the first draw after the reset must
    // equal it.
    const uint32_t firstDraw = [] {
        Random::InitState(kTestSeed);
        return Random::NextU32();
    }();
    Step(40);  // two thirds of a second: the play clock saves one second below
    Time::SetTimeScale(0);
    Input::PointerPressed({3, 4});
    // These draws move the generator on. Without a reseed the draw compared below would be the
    // fifth of the sequence, not the first.
    for (int i = 0; i < 3; ++i) Random::NextU32();
    PlayerPrefs::SetInt("levelAt", 9);
    Audio::soundVolume = 0.25f;
    Audio::oneShotsPlayed = 4;
    AudioListener::SetVolume(0);
    GameManager::gameIsPaused = true;
    OnlineLevelsManagerUI::returnedFromLevel = true;
    CustomLevelManager::levelMapType = 3;
    CustomLevelManager::unitsAndFireSupportInclude = {1, 1, 1, 1, 1, 1, 1};
    BattleStatistics::SetMoneySpent(70);
    BattleStatistics::UnitsKilled()[2] = 5;
    GameStatistics::SaveTimePlayed();
    WallClock::SetForTests([] { return 42.0; });
    RequestQuit();
    DatabaseManager::signedIn = true;
    DatabaseManager::userID = 42;
    Analytics::CustomEvent("LevelLostBattle2");
    MenuBattle::enabled = false;

    ProcessState::Reset(kTestSeed);

    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_EQ(Random::NextU32(), firstDraw);
    EXPECT_FALSE(PlayerPrefs::HasKey("levelAt"));
    EXPECT_EQ(Audio::soundVolume, 1);
    EXPECT_EQ(Audio::oneShotsPlayed, 0);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_TRUE(Audio::backend().silent());
    EXPECT_FALSE(GameManager::gameIsPaused);
    EXPECT_FALSE(OnlineLevelsManagerUI::returnedFromLevel);
    EXPECT_EQ(CustomLevelManager::levelMapType, 0);
    EXPECT_EQ(CustomLevelManager::unitsAndFireSupportInclude[1], 0);
    EXPECT_EQ(BattleStatistics::MoneySpent(), 0);
    EXPECT_EQ(BattleStatistics::UnitsKilled()[2], 0);
    EXPECT_NE(WallClock::Now(), 42.0);
    EXPECT_FALSE(QuitRequested());
    EXPECT_FALSE(DatabaseManager::signedIn);
    // A new process starts with user 1, not 0, so a check for zero would be wrong here.
    EXPECT_EQ(DatabaseManager::userID, 1);
    EXPECT_TRUE(Analytics::SentEvents().empty());
    EXPECT_TRUE(MenuBattle::enabled);
    // The play clock starts again: a second of this run is owed again, not taken as saved already.
    for (int i = 0; i < 40; ++i) Engine::Frame(Engine::kHeadlessFrameTime);
    // Reset left no active scene, so the frames above go straight to the engine. Forty of them
    // make two thirds of a second, which counts as one whole second.
    EXPECT_EQ(GameStatistics::UnsavedSeconds(), 1);
}
}  // namespace
