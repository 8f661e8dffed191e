// AdManager: the rewarded-video flow of a battle: the ad network's start, loading and showing ads, the ad
// button blocked behind its countdown bar, and what a watched ad pays.
#pragma once
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/UI.h"

class EnemyCollisionWinSurvival;
class GameManager;
class MoneyManager;
class TimeTrackedAd;
class WeaponManager;

class AdManager : public Behaviour<AdManager> {
public:
    Ref<MoneyManager> moneyManager;
    Ref<GameManager> gameManager;
    int rewardedVideoReward = 50;             // funds per watched ad
    Ref<GameObject> countdownBar;             // shrinks while the ad button is blocked
    float countdownTime = 30;                 // seconds the button stays blocked after a reward
    int startCountdownTime = 5;               // seconds the button stays blocked when the battle starts
    RefList<GameObject> adButtonContentImg;   // dimmed while blocked
    RefList<GameObject> adButtonContentText;  // dimmed while blocked
    Ref<AudioSource> audioSource;             // the reward sound
    Ref<GameObject> NoInternetConnectionBox;
    // Survival only: the loss trigger whose retry a video pays for, the five-minute extra reward and the
    // survival points it pays into.
    Ref<EnemyCollisionWinSurvival> enemyCollisionWinSurvival;
    Ref<TimeTrackedAd> timeTrackedAd;
    Ref<WeaponManager> weaponManager;
    static constexpr int kTimedRewardSurvivalPoints = 2;  // a cleared wave's worth

    bool RetryWave() const { return retryWave; }
    void SetRetryWave(bool v) { retryWave = v; }
    bool SurvivalCoinsAd() const { return survivalCoinsAd; }
    void SetSurvivalCoinsAd(bool v) { survivalCoinsAd = v; }

    // The ad button: shows a rewarded ad if one is loaded.
    void PlayRewardedAd();
    void InitializeRewardedAds();
    void RequestRewardedAds();
    void ShowRewardedAds();

    void OnRewardAdLoadedEvent();
    void OnRewardAdLoadFailedEvent(const std::string& error);
    void OnRewardAdOpenedEvent();
    void OnRewardAdOpenFailedEvent(const std::string& error);
    void OnRewardAdClosedEvent();
    void OnRewardAdEarnedEvent();

    void AnimateBarStartWhileAdIsLoading();
    void AnimateBar();
    void AnimateBarComplete();
    void NoButtonInternetConnectionClicked();

    // The reward popup was accepted (after the funds, which the battle controller adds): what the ad was
    // watched for besides them, then the flags are cleared for the next ad.
    void RewardAccepted();

    // Whether the ad button is blocked behind its bar.
    bool blocked() const { return blocked_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool retryWave = false;
    bool survivalCoinsAd = false;
    void Block(float seconds);
    void FindSurvivalParts();
    void SetContentAlpha(float a);
    Button* AdButton() const;
    // The game as it was when the ad opened: the battle's speed and the sound setting come back after it.
    Runtime<float, 1> timeScaleBefore_;
    Runtime<bool> frozen_;          // an ad is showing and froze the battle
    Runtime<bool> earned_;          // the showing ad paid out
    Runtime<bool> lastLoadFailed_;  // the network could not fill the last request
    Runtime<bool> blocked_;
    Runtime<int> initSubscription_;
    Runtime<int> adSubscription_;
};
