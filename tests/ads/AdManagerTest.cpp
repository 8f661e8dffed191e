// The rewarded video in a real battle: the ad button blocked behind its bar, the reward paid only on the
// popup's accept, failures that pay and freeze nothing, and what comes back after the video.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "ads/AdManager.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "platform/RewardedAds.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"

namespace {

// A British battle after the tutorials that announces no new unit (an announcement freezes the start).
int PlainBattle(int after) {
    for (const LevelDesc& d : AllLevels())
        if (d.sceneIndex > after && d.sceneIndex < 27 && d.tutorial == 0 && !d.unlockNewUnit)
            return d.sceneIndex;
    return -1;
}

class AdManagerTest : public SceneFixture {
protected:
    AdManager* ad = nullptr;
    GameManager* gm = nullptr;
    MoneyManager* mm = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
        PlayerPrefs::SetInt(AdSdk::kPrivacyAnswerKey, 1);
    }
    void Open(int index = PlainBattle(3)) {
        scene = SceneManager::LoadSceneImmediate(index);
        Step();
        ad = scene->FindObjectOfType<AdManager>();
        gm = scene->FindObjectOfType<GameManager>();
        mm = scene->FindObjectOfType<MoneyManager>();
        ASSERT_NE(ad, nullptr);
        ASSERT_NE(gm->adButton.get(), nullptr);
    }
    Button* AdButton() { return gm->adButton.get(); }
    float IconAlpha() { return ad->adButtonContentImg[0]->GetComponent<Image>()->color.a; }
    float LabelAlpha() { return ad->adButtonContentText[0]->GetComponent<Text>()->color.a; }
    bool Shown(const char* name) {
        GameObject* g = scene->Find(name);
        return g && g->activeInHierarchy();
    }
    // Waits out the blocked start, then plays an ad to its end and closes it.
    void WatchAnAd() {
        StepSeconds(ad->startCountdownTime + 0.2f);
        ASSERT_TRUE(RewardedAd::IsLoaded());
        AdButton()->Click();
        StepSeconds(float(AdSdk::kVideoSeconds) + 0.2f);
        RewardedAd::Close();
        Step();
    }
};

TEST_F(AdManagerTest, TheButtonIsBlockedAtHalfOpacityForFiveSecondsAtTheStart) {
    Open();
    EXPECT_EQ(ad->startCountdownTime, 5);
    struct Moment {
        float at;  // seconds of battle
        bool blocked;
    };
    float now = 0;
    for (Moment m : {Moment{0.1f, true}, Moment{2.5f, true}, Moment{4.8f, true}, Moment{5.2f, false}}) {
        StepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(AdButton()->interactable, !m.blocked);
        EXPECT_EQ(IconAlpha(), m.blocked ? 0.5f : 1.0f);
        EXPECT_EQ(LabelAlpha(), m.blocked ? 0.5f : 1.0f);
        EXPECT_EQ(ad->countdownBar->activeSelf(), m.blocked);
    }
    // The bar ran down with the battle and is back at full length, hidden, for the next time.
    EXPECT_EQ(ad->countdownBar->transform()->localScale().x, 1.0f);
}

TEST_F(AdManagerTest, TheRewardIsPaidOnlyWhenThePopupIsAccepted) {
    Open();
    StepSeconds(5.2f);
    AdButton()->Click();
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    const int before = mm->funds;
    StepSeconds(float(AdSdk::kVideoSeconds) + 0.1f);
    EXPECT_TRUE(Shown("RewardedAdFinishedPopupBox"));
    EXPECT_EQ(scene->Find("RewardText")->GetComponent<Text>()->text,
              "+" + std::to_string(ad->rewardedVideoReward));
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    RewardedAd::Close();
    StepSeconds(4);
    // Still frozen and unpaid while the popup waits.
    EXPECT_EQ(mm->funds, before);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    gm->AcceptPopUpAdRewardButton();
    EXPECT_EQ(mm->funds, before + ad->rewardedVideoReward);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Blocked again after the reward, for countdownTime seconds of battle.
    Step();
    EXPECT_FALSE(AdButton()->interactable);
    EXPECT_EQ(IconAlpha(), 0.5f);
    StepSeconds(ad->countdownTime - 0.5f);
    EXPECT_FALSE(AdButton()->interactable);
    StepSeconds(1);
    EXPECT_TRUE(AdButton()->interactable);
    EXPECT_EQ(LabelAlpha(), 1.0f);
}

TEST_F(AdManagerTest, AFailedLoadOrOpenPaysNothingAndFreezesNothing) {
    struct Case {
        const char* name;
        int failure;
        bool toldNoConnection;
    };
    for (Case c : {Case{"load", 1, true}, Case{"open", 2, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(AdSdk::kSimulatedFailureKey, c.failure);
        Open();
        StepSeconds(5.2f);
        const int before = mm->funds;
        AdButton()->Click();
        StepSeconds(float(AdSdk::kVideoSeconds) + 1);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown("RewardedAdFinishedPopupBox"));
        EXPECT_EQ(scene->Find("RewardedAdCanvas"), nullptr);
        EXPECT_EQ(Shown("NoInternetConnectionBox"), c.toldNoConnection);
        EXPECT_GE(mm->funds, before);  // the battle's own income goes on
        EXPECT_TRUE(AdButton()->interactable);
        if (c.toldNoConnection) {
            ad->NoButtonInternetConnectionClicked();
            EXPECT_FALSE(Shown("NoInternetConnectionBox"));
            // Once the network is back, a press asks it again and the press after that plays.
            PlayerPrefs::SetInt(AdSdk::kSimulatedFailureKey, 0);
            AdButton()->Click();
            StepSeconds(float(AdSdk::kLoadSeconds) + 0.2f);
            AdButton()->Click();
            Step();
            EXPECT_TRUE(RewardedAd::IsShowing());
        }
    }
}

TEST_F(AdManagerTest, AVideoClosedEarlyGivesTheBattleBackAsItWas) {
    PlayerPrefs::SetInt("soundMuted", 1);
    Open();
    StepSeconds(5.2f);
    AdButton()->Click();
    StepSeconds(2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    RewardedAd::Close();
    Step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);  // still muted, as the player set it
    EXPECT_FALSE(Shown("RewardedAdFinishedPopupBox"));
    EXPECT_TRUE(AdButton()->interactable);  // nothing was earned, so nothing blocks it
}

TEST_F(AdManagerTest, AMutedBattleStaysMutedAfterAReward) {
    PlayerPrefs::SetInt("soundMuted", 1);
    Open();
    WatchAnAd();
    EXPECT_TRUE(Shown("RewardedAdFinishedPopupBox"));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AdManagerTest, TheNextBattleOfTheSameRunPlaysAdsToo) {
    Open();
    WatchAnAd();
    gm->AcceptPopUpAdRewardButton();
    // The network started in the first battle; the second must not wait for an event that came already.
    Open(PlainBattle(PlainBattle(3)));
    WatchAnAd();
    EXPECT_TRUE(Shown("RewardedAdFinishedPopupBox"));
}

}  // namespace
