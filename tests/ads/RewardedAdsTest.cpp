// The simulated ad network: the order of its events for each way an ad can go, with stand-in screens and
// with the game's own overlay pressed through the pointer, the privacy question asked once, and the
// written form of a saved moment whatever the locale.
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "ads/AdViews.h"
#include "ads/TestAdManager.h"
#include "platform/CalendarTime.h"
#include "platform/RewardedAds.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace {

// Stand-in screens: the video is "shown" at once, the privacy question waits for the test to answer.
class FakeViews : public RewardedAdViews {
public:
    std::function<void(bool)> pendingAnswer;
    int questions = 0, videos = 0;
    bool AskPrivacy(std::function<void(bool)> answer) override {
        ++questions;
        pendingAnswer = std::move(answer);
        return true;
    }
    bool ShowVideo() override {
        ++videos;
        return true;
    }
};

class RewardedAdsTest : public SceneFixture {
protected:
    std::vector<std::string> heard;
    std::shared_ptr<FakeViews> fake;

    void SetUp() override {
        SceneFixture::SetUp();
        fake = std::make_shared<FakeViews>();
        AdSdk::InstallViews(fake);
    }
    void TearDown() override {
        AdSdk::InstallViews(nullptr);
        SceneFixture::TearDown();
    }
    void Listen() {
        RewardedAdEvents h;
        h.loaded = [this] { heard.push_back("loaded"); };
        h.loadFailed = [this](const std::string&) { heard.push_back("load failed"); };
        h.opened = [this] { heard.push_back("opened"); };
        h.openFailed = [this](const std::string&) { heard.push_back("open failed"); };
        h.closed = [this] { heard.push_back("closed"); };
        h.earned = [this](const std::string&, int) { heard.push_back("earned"); };
        RewardedAd::Subscribe(h);
    }
    // Starts the network and loads an ad, as the battle's manager does.
    void StartAndLoad(bool privacyDialog = false) {
        AdSdk::ApplyConfiguration({.userPrivacyDialog = privacyDialog});
        AdSdk::Initialize();
        StepSeconds(float(AdSdk::kInitialiseSeconds) + 0.1f);
        ASSERT_TRUE(AdSdk::IsInitialized());
        Listen();
        RewardedAd::Load();
        StepSeconds(float(AdSdk::kLoadSeconds) + 0.1f);
    }
};

struct OrderCase {
    std::string name;
    int failure;       // the simulated failure preference
    float closeAfter;  // seconds of video before the player closes it
    std::vector<std::string> events;
};

TEST_F(RewardedAdsTest, EventsComeInTheOrderOfWhatHappened) {
    const std::vector<OrderCase> cases = {
        {"watched to the end", 0, 5.5f, {"loaded", "opened", "earned", "closed"}},
        {"closed early", 0, 2.0f, {"loaded", "opened", "closed"}},
        {"no ad to load", 1, 1.0f, {"load failed", "open failed"}},
        {"the video does not open", 2, 1.0f, {"loaded", "open failed"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        heard.clear();
        PlayerPrefs::SetInt(AdSdk::kSimulatedFailureKey, c.failure);
        StartAndLoad();
        RewardedAd::Show();
        EXPECT_TRUE(heard.size() < c.events.size()) << "an event came inside the call";
        StepSeconds(c.closeAfter);
        RewardedAd::Close();
        Step(2);
        EXPECT_EQ(heard, c.events);
        EXPECT_FALSE(RewardedAd::IsShowing());
        // The network froze nothing it did not thaw: its own pause is on by default.
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(RewardedAdsTest, ItsOwnPauseFreezesTheGameOnlyWhileTheVideoShows) {
    StartAndLoad();
    RewardedAd::Show();
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The video runs on real time while the game stands still.
    StepSeconds(float(AdSdk::kVideoSeconds) + 0.1f);
    EXPECT_EQ(RewardedAd::state(), RewardedAd::State::Ended);
    RewardedAd::Close();
    EXPECT_EQ(Time::timeScale(), 1.0f);

    AdSdk::SetPauseGameAutomatically(false);
    RewardedAd::Load();
    StepSeconds(float(AdSdk::kLoadSeconds) + 0.1f);
    RewardedAd::Show();
    Step();
    EXPECT_TRUE(RewardedAd::IsShowing());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RewardedAdsTest, ThePrivacyQuestionIsAskedOnceBeforeTheFirstVideo) {
    StartAndLoad(true);
    RewardedAd::Show();
    Step();
    EXPECT_EQ(fake->questions, 1);
    EXPECT_EQ(fake->videos, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    fake->pendingAnswer(false);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt(AdSdk::kPrivacyAnswerKey), 2);
    EXPECT_EQ(fake->videos, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened"}));
    RewardedAd::Close();

    // The answer is kept: the next start of the network, in a new process, does not ask again.
    TearDown();
    SetUp();
    PlayerPrefs::SetInt(AdSdk::kPrivacyAnswerKey, 2);
    StartAndLoad(true);
    RewardedAd::Show();
    Step();
    EXPECT_EQ(fake->questions, 0);
    EXPECT_EQ(fake->videos, 1);
}

TEST_F(RewardedAdsTest, AQuestionLeftUnansweredKeepsTheAdForAnotherTry) {
    StartAndLoad(true);
    RewardedAd::Show();
    RewardedAd::Close();  // its screen went away
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "open failed"}));
    EXPECT_TRUE(RewardedAd::IsLoaded());
    EXPECT_FALSE(PlayerPrefs::HasKey(AdSdk::kPrivacyAnswerKey));
    fake->pendingAnswer(true);  // a late answer to a question that is gone changes nothing
    Step();
    EXPECT_FALSE(RewardedAd::IsShowing());
}

// The same network with the game's own screens, pressed as a player presses them.
class RewardedAdOverlayTest : public SceneFixture {
protected:
    std::vector<std::string> heard;
    void SetUp() override {
        SceneFixture::SetUp();
        InstallRewardedAdViews();
        PlayerPrefs::SetInt(AdSdk::kPrivacyAnswerKey, 1);
        RewardedAdEvents h;
        h.opened = [this] { heard.push_back("opened"); };
        h.closed = [this] { heard.push_back("closed"); };
        h.earned = [this](const std::string&, int) { heard.push_back("earned"); };
        h.openFailed = [this](const std::string&) { heard.push_back("open failed"); };
        RewardedAd::Subscribe(h);
        AdSdk::SetPauseGameAutomatically(false);
        AdSdk::Initialize();
        StepSeconds(0.5f);
        RewardedAd::Load();
        StepSeconds(float(AdSdk::kLoadSeconds) + 0.1f);
        ASSERT_TRUE(RewardedAd::IsLoaded());
    }
    Text* Label(const char* name) {
        GameObject* g = scene->Find(name);
        return g ? g->GetComponentInChildren<Text>() : nullptr;
    }
    // Presses and releases the pointer on the centre of a widget.
    void PressWidget(const char* name) {
        GameObject* g = scene->Find(name);
        ASSERT_NE(g, nullptr) << name;
        auto r = static_cast<RectTransform*>(g->transform())->WorldRect();
        Vector2 c{r.x + r.w / 2, r.y + r.h / 2};
        Input::PointerPressed(c);
        Step();
        Input::PointerReleased(c);
        Step();
    }
};

TEST_F(RewardedAdOverlayTest, WatchedToTheEndEarnsThenClosesOnTheCloseButton) {
    Time::SetTimeScale(0);  // as the battle's manager freezes it
    RewardedAd::Show();
    Step();
    ASSERT_NE(scene->Find("RewardedAdCanvas"), nullptr);
    EXPECT_EQ(Label("RewardedAdCountdown")->text, "5");
    StepSeconds(2.5f);
    EXPECT_EQ(Label("RewardedAdCountdown")->text, "3");  // real time runs though the game stands still
    EXPECT_EQ(Label("RewardedAdStatus")->text, "Reward in 3 s");
    StepSeconds(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "earned"}));
    EXPECT_EQ(Label("RewardedAdStatus")->text, "Reward earned!");
    EXPECT_EQ(Label("RewardedAdCloseButton")->text, "Close and collect");
    PressWidget("RewardedAdCloseButton");
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "earned", "closed"}));
    EXPECT_EQ(scene->Find("RewardedAdCanvas"), nullptr);
}

TEST_F(RewardedAdOverlayTest, ClosedEarlyOrWithItsSceneEarnsNothing) {
    RewardedAd::Show();
    Step();
    EXPECT_EQ(Label("RewardedAdCloseButton")->text, "Close (no reward)");
    StepSeconds(1);
    PressWidget("RewardedAdCloseButton");
    StepSeconds(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_EQ(scene->Find("RewardedAdCanvas"), nullptr);

    // The scene closes under a playing video: the network hears that it was closed.
    heard.clear();
    RewardedAd::Load();
    StepSeconds(float(AdSdk::kLoadSeconds) + 0.1f);
    RewardedAd::Show();
    Step();
    scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
    StepSeconds(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(RewardedAd::IsShowing());
}

TEST_F(RewardedAdOverlayTest, ThePrivacyQuestionIsAnsweredOnItsButtons) {
    PlayerPrefs::DeleteKey(AdSdk::kPrivacyAnswerKey);
    AdSdk::ApplyConfiguration({.userPrivacyDialog = true});
    RewardedAd::Show();
    Step();
    ASSERT_NE(scene->Find("AdPrivacyCanvas"), nullptr);
    EXPECT_EQ(scene->Find("RewardedAdCanvas"), nullptr);
    PressWidget("AdPrivacyAllowButton");
    EXPECT_EQ(PlayerPrefs::GetInt(AdSdk::kPrivacyAnswerKey), 1);
    EXPECT_EQ(scene->Find("AdPrivacyCanvas"), nullptr);
    EXPECT_NE(scene->Find("RewardedAdCanvas"), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"opened"});
}

TEST_F(RewardedAdOverlayTest, TheTestManagerWiresTheSameCallsAndChangesNothing) {
    ProcessState::Reset(kTestSeed);  // a network not yet started
    SceneManager::Register(kTestSceneIndex, "TestScene", [](Scene&) {});
    scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
    PlayerPrefs::SetInt(AdSdk::kPrivacyAnswerKey, 1);
    auto* t = Make("Ads")->AddComponent<TestAdManager>();
    t->ShowRewardedAds();
    StepSeconds(1.5f);
    t->ShowRewardedAds();
    StepSeconds(6);
    PressWidget("RewardedAdCloseButton");
    StepSeconds(1.5f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"no rewarded video is cached", "initialised", "loaded",
                                                   "opened", "earned", "closed", "loaded"}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A locale that groups digits and writes a decimal comma, as many devices do.
struct GroupingPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CalendarTimeTest, AMomentIsWrittenAndReadTheSameWhateverTheLocale) {
    const int64_t moment = 1798097400;  // 2026-12-24T07:30:00Z
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
    std::string written = CalendarTime::Format(moment);
    std::optional<int64_t> read = CalendarTime::Parse(written);
    std::locale::global(before);
    EXPECT_EQ(written, "2026-12-24T07:30:00Z");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, moment);
    EXPECT_EQ(CalendarTime::Parse(CalendarTime::Format(0)), 0);
    EXPECT_EQ(CalendarTime::Format(951782400), "2000-02-29T00:00:00Z");
}

TEST(CalendarTimeTest, AnythingButItsOwnFormIsRefused) {
    for (const char* text :
         {"", "24/12/2026 07:30:00", "2026-12-24 07:30:00", "2026-02-30T00:00:00Z", "2026-12-24T24:00:00Z",
          "2026-12-24T07:30:00", "2026-12-24T07:3a:00Z", "12/24/2026 7:30:00 AM", "2026-12-24T07:30:00Z "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CalendarTime::Parse(text).has_value());
    }
}

}  // namespace
