// Survival's five-minute ad reward: the countdown after a claim, the time the game was closed taken off at
// the next start, a fraction of a second stored as nothing, and the saved moment read back whatever the
// locale it was written under.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <locale>
#include <string>

#include "SceneFixture.h"
#include "ads/TimeTrackedAd.h"
#include "platform/CalendarTime.h"
#include "stats/WallClock.h"

namespace {

// A locale that groups digits and writes a decimal comma, as many devices do.
struct GroupingPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class TimeTrackedAdTest : public SceneFixture {
protected:
    std::string dir;
    TimeTrackedAd* timer = nullptr;
    GameObject* items = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
    double clockOffset = 0;  // seconds the test has moved the calendar on

    void SetUp() override {
        SceneFixture::SetUp();
        dir = (std::filesystem::temp_directory_path() / ("firestep-timed-ad-" + std::to_string(getpid())))
                  .string();
        std::filesystem::remove_all(dir);
        PlayerPrefs::Open(dir);
    }
    void TearDown() override {
        WallClock::SetForTests(nullptr);
        SceneFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    // The survival scene's part: the offer, its button and the countdown label.
    void OpenScene() {
        SceneManager::Register(kTestSceneIndex, "Survival", [this](Scene& s) {
            items = s.CreateObject("AdItems");
            button = s.CreateUIObject("RewardButton")->AddComponent<Button>();
            label = s.CreateUIObject("Countdown")->AddComponent<Text>();
            timer = s.CreateObject("TimedReward")->AddComponent<TimeTrackedAd>();
            timer->adItems = items;
            timer->rewardBtn = button;
            timer->countdownTxt = label;
        });
        scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
        Step();
    }
    // The game quits, the calendar moves on, and a new process starts on the same store.
    void RestartAfter(double seconds) {
        PlayerPrefs::Flush();
        ProcessState::Reset(kTestSeed);
        clockOffset += seconds;
        WallClock::SetForTests(nullptr);
        double moved = std::floor(WallClock::Now()) + clockOffset;
        WallClock::SetForTests([moved] { return moved; });
        PlayerPrefs::Open(dir);
        OpenScene();
    }
    bool Available() { return items->activeSelf() && button->interactable && label->text.empty(); }
};

TEST_F(TimeTrackedAdTest, AClaimCountsDownFromFiveMinutesAndAnAbsenceIsTakenOff) {
    OpenScene();
    EXPECT_TRUE(Available());
    timer->ClaimReward();
    Step();
    EXPECT_EQ(label->text, "05:00");
    EXPECT_FALSE(items->activeSelf());
    EXPECT_FALSE(button->interactable);
    StepSeconds(1.5f);
    EXPECT_EQ(label->text, "04:59");

    // Saved under a device locale that writes numbers its own way, read back under another.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
    timer->OnApplicationPause(true);
    PlayerPrefs::Flush();
    std::locale::global(before);
    EXPECT_TRUE(CalendarTime::Parse(PlayerPrefs::GetString(timer->savedDateTimeKey)).has_value());
    EXPECT_EQ(PlayerPrefs::GetInt(TimeTrackedAd::kTimeRemainingKey), 298);

    RestartAfter(120);
    EXPECT_FALSE(Available());
    EXPECT_NEAR(timer->timeRemaining, 178, 1.05);
    EXPECT_TRUE(label->text == "02:58" || label->text == "02:59" || label->text == "03:00") << label->text;

    // Long enough away and the reward waits again.
    RestartAfter(600);
    EXPECT_TRUE(Available());
}

TEST_F(TimeTrackedAdTest, AFractionOfASecondLeftIsStoredAsNothing) {
    OpenScene();
    timer->ClaimReward();
    Step();
    timer->timeRemaining = 0.4;
    timer->OnApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetInt(TimeTrackedAd::kTimeRemainingKey, -1), 0);
    RestartAfter(0);
    EXPECT_TRUE(Available());
}

TEST_F(TimeTrackedAdTest, ComingBackToTheSceneKeepsTheWait) {
    OpenScene();
    timer->ClaimReward();
    StepSeconds(10);
    // Another scene and back, in the same process: the wait goes on from where it was.
    SceneManager::Register(kTestSceneIndex + 1, "Menu", [](Scene&) {});
    SceneManager::LoadSceneImmediate(kTestSceneIndex + 1);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt(TimeTrackedAd::kTimeRemainingKey), 289);
    OpenScene();
    EXPECT_FALSE(Available());
    EXPECT_GT(timer->timeRemaining, 280);
}

TEST_F(TimeTrackedAdTest, ASavedMomentThatDoesNotReadLeavesTheRewardAvailable) {
    for (const char* saved : {"", "24.12.2026 07:30:00", "garbage"}) {
        SCOPED_TRACE(saved);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(TimeTrackedAd::kTimeRemainingKey, 200);
        PlayerPrefs::SetString("SavedDateTimeSurvivalInGameAd", saved);
        OpenScene();
        EXPECT_TRUE(Available());
    }
}

}  // namespace
