// The rewarded videos of survival in the real survival scene: the lost wave's retry paid by a watched video
// (and not by one closed early), and the five-minute extra reward paying survival points.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "ads/AdManager.h"
#include "ads/TimeTrackedAd.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/RewardedAds.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/WeaponManager.h"

namespace {

// Plays the rewarded videos of survival through the real scene: SetUp loads it and waits for a
// first video, the tests press its buttons by name, StepSeconds runs the simulated video, and the
// results are read from funds, wave number, panels and preferences. Both retry tests first go
// through LoseAWave to reach the loss screen, while the timed reward starts from the untouched
// scene. A reward takes effect in two steps, closing the video and then accepting the popup, so
// the order of the clicks matters.
class SurvivalAdsTest : public SceneFixture {
protected:
    AdManager* ad = nullptr;
    EnemyCollisionWinSurvival* loss = nullptr;
    SurvivalEnemyGameHandler* director = nullptr;
    MoneyManager* mm = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
        PlayerPrefs::SetInt(AdSdk::kPrivacyAnswerKey, 1);
        PlayerPrefs::SetInt("choosenCountry", 0);
        scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
        Step();
        ad = scene->FindObjectOfType<AdManager>();
        loss = scene->FindObjectOfType<EnemyCollisionWinSurvival>();
        director = scene->FindObjectOfType<SurvivalEnemyGameHandler>();
        mm = scene->FindObjectOfType<MoneyManager>();
        ASSERT_TRUE(ad && loss && director && mm);
        StepSeconds(1.5f);  // the network has started and loaded its first video
        ASSERT_TRUE(RewardedAd::IsLoaded());
    }
    bool Shown(const char* name) {
        GameObject* g = scene->Find(name);
        return g && g->activeInHierarchy();
    }
    // Calls the button's Click directly instead of going through the pointer, so a widget lying
    // over the button would not be noticed. The active check catches a press on a hidden panel. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    void Click(const char* name) {
        GameObject* g = scene->Find(name);
        ASSERT_NE(g, nullptr) << name;
        ASSERT_TRUE(g->activeInHierarchy()) << name;
        g->GetComponent<Button>()->Click();
        Step();
    }
    // Wave 1 starts, and an enemy reaches the player's end.
    void LoseAWave() {
        Click("StartWaveButton");
        StepSeconds(1);
        // A bare object with the enemy tag and a collider is enough, because the trigger handler
        // is called by hand and no unit has to walk there.
        GameObject* enemy = scene->CreateObject("Enemy");
        enemy->tag = Tags::Enemy;
        auto* box = enemy->AddComponent<BoxCollider2D>();
        loss->OnTriggerEnter2D(box);
        Step();
        ASSERT_TRUE(Shown("RetryWavePanel"));
    }
};

TEST_F(SurvivalAdsTest, AWatchedVideoPaysTheRetryOnTheAccept) {
    LoseAWave();
    const int funds = mm->funds;
    Click("RetryWaveButton");
    EXPECT_TRUE(RewardedAd::IsShowing());
    // The extra 0.2 s carries the video past its end, so the reward is earned before the close.
    StepSeconds(float(AdSdk::kVideoSeconds) + 0.2f);
    Click("RewardedAdCloseButton");
    Step();
    // The popup shows above the loss screen, which gave way; nothing is retried before the accept.
    EXPECT_TRUE(Shown("RewardedAdFinishedPopupBox"));
    EXPECT_FALSE(Shown("LostSurvivalGameMenu"));
    EXPECT_EQ(scene->Find("RewardTitle")->GetComponent<Text>()->text, "The lost wave again!");
    EXPECT_FALSE(loss->retryWaveUsed);
    EXPECT_EQ(director->currentWave, 1);
    Click("AcceptAdRewardButton");
    EXPECT_TRUE(loss->retryWaveUsed);
    // Back from 1 to 0, so the next start plays wave 1 again.
    EXPECT_EQ(director->currentWave, 0);
    EXPECT_TRUE(Shown("BetweenWavesPanel"));
    EXPECT_EQ(mm->funds, funds + ad->rewardedVideoReward);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ad->RetryWave());
}

TEST_F(SurvivalAdsTest, AVideoClosedEarlyLeavesTheRetryOnOffer) {
    LoseAWave();
    Click("RetryWaveButton");
    // Two seconds of a five-second video, so nothing is earned yet.
    StepSeconds(2);
    Click("RewardedAdCloseButton");
    Step();
    EXPECT_FALSE(Shown("RewardedAdFinishedPopupBox"));
    EXPECT_TRUE(Shown("RetryWavePanel"));
    EXPECT_FALSE(loss->retryWaveUsed);
    // False although the retry is unspent: the early close must leave no retry behind for the next
    // video.
    EXPECT_FALSE(ad->RetryWave());
    // The ordinary ad button, pressed later, pays funds and no retry.
    EXPECT_EQ(director->currentWave, 1);
}

TEST_F(SurvivalAdsTest, TheTimedRewardPaysSurvivalPointsAndWaitsFiveMinutes) {
    const int points = PlayerPrefs::GetInt(WeaponManager::kSurvivalPointsKey, 0);
    ASSERT_TRUE(Shown("TimedAdItems"));
    Click("TimedAdRewardButton");
    StepSeconds(float(AdSdk::kVideoSeconds) + 0.2f);
    // The 2 is written out here, so this text must change together with
    // kTimedRewardSurvivalPoints.
    EXPECT_EQ(scene->Find("RewardTitle")->GetComponent<Text>()->text, "And +2 survival points!");
    Click("RewardedAdCloseButton");
    Click("AcceptAdRewardButton");
    EXPECT_EQ(PlayerPrefs::GetInt(WeaponManager::kSurvivalPointsKey, 0),
              points + AdManager::kTimedRewardSurvivalPoints);
    EXPECT_FALSE(Shown("TimedAdItems"));
    Step();
    // Read within a few frames of the accept, while the 300 s wait still shows in full.
    EXPECT_EQ(scene->Find("TimedAdCountdown")->GetComponent<Text>()->text, "05:00");
}

}  // namespace
