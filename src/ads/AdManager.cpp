// AdManager: starting the ad network, the six ad events, the blocked button's bar and the reward.
#include "ads/AdManager.h"

#include "ads/AdViews.h"
#include "ads/TimeTrackedAd.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Log.h"
#include "platform/RewardedAds.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/WeaponManager.h"

namespace {
constexpr float kBlockedAlpha = 0.5f;  // of the ad button's pictures and labels while it is blocked

void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void AdManager::Awake() {
    InstallRewardedAdViews();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (SceneManager::activeSceneIndex() != Scenes::MainMenu) SetActive(countdownBar, false);
    if (SceneManager::activeSceneIndex() == Scenes::Survival) FindSurvivalParts();
}

void AdManager::FindSurvivalParts() {
    Scene* s = scene();
    if (!s || SceneManager::activeSceneIndex() != Scenes::Survival) return;
    if (!enemyCollisionWinSurvival)
        enemyCollisionWinSurvival = s->FindObjectOfType<EnemyCollisionWinSurvival>();
    if (!timeTrackedAd) timeTrackedAd = s->FindObjectOfType<TimeTrackedAd>();
    if (!weaponManager) weaponManager = s->FindObjectOfType<WeaponManager>();
}

void AdManager::Start() {
    Ref<AdManager> self(this);
    if (!AdSdk::IsInitialized()) {
        initSubscription_ = AdSdk::SubscribeInitialized([self](bool success, const std::string& error) {
            if (!self) return;
            if (success)
                self->InitializeRewardedAds();
            else
                Log::Info("ads: the ad network did not start: {}", error);
        });
        AdSdk::ApplyConfiguration({.userPrivacyDialog = true});
        AdSdk::Initialize();
        AdSdk::SetPauseGameAutomatically(false);
        Log::Info("ads: the player's age is {}", AdSdk::UserAge());
    } else {
        // The network started in an earlier scene; its initialised event will not come again, and the
        // earlier scene's manager that heard it is gone, so this one sets itself up now.
        InitializeRewardedAds();
    }
    if (SceneManager::activeSceneIndex() == Scenes::MainMenu) return;
    if (Scene* s = scene()) {
        if (!gameManager) gameManager = s->FindObjectOfType<GameManager>();
        if (!moneyManager) moneyManager = s->FindObjectOfType<MoneyManager>();
    }
    // The survival builder makes its loss trigger after the battle's parts, so it is there by now.
    FindSurvivalParts();
    SetActive(countdownBar, true);
    AnimateBarStartWhileAdIsLoading();
}

void AdManager::OnDestroy() {
    if (initSubscription_) AdSdk::UnsubscribeInitialized(initSubscription_);
    if (adSubscription_) RewardedAd::Unsubscribe(adSubscription_);
    initSubscription_ = 0;
    adSubscription_ = 0;
}

void AdManager::InitializeRewardedAds() {
    if (!adSubscription_) {
        Ref<AdManager> self(this);
        RewardedAdEvents h;
        h.loaded = [self] {
            if (self) self->OnRewardAdLoadedEvent();
        };
        h.loadFailed = [self](const std::string& e) {
            if (self) self->OnRewardAdLoadFailedEvent(e);
        };
        h.opened = [self] {
            if (self) self->OnRewardAdOpenedEvent();
        };
        h.openFailed = [self](const std::string& e) {
            if (self) self->OnRewardAdOpenFailedEvent(e);
        };
        h.closed = [self] {
            if (self) self->OnRewardAdClosedEvent();
        };
        h.earned = [self](const std::string&, int) {
            if (self) self->OnRewardAdEarnedEvent();
        };
        adSubscription_ = RewardedAd::Subscribe(std::move(h));
    }
    RequestRewardedAds();
}

void AdManager::RequestRewardedAds() {
    RewardedAd::Load();
}

void AdManager::PlayRewardedAd() {
    ShowRewardedAds();
}

void AdManager::ShowRewardedAds() {
    if (RewardedAd::IsLoaded()) {
        earned_ = false;
        RewardedAd::Show();
        return;
    }
    Log::Info("ads: no rewarded video is cached");
    // A network that could not fill the last request is asked again, or the button would stay dead for
    // the rest of the battle; the player is told why nothing plays.
    if (lastLoadFailed_) {
        SetActive(NoInternetConnectionBox, true);
        RequestRewardedAds();
    }
    retryWave = false;
    survivalCoinsAd = false;
}

void AdManager::OnRewardAdLoadedEvent() {
    lastLoadFailed_ = false;
    Log::Info("ads: a rewarded video is loaded");
}

void AdManager::OnRewardAdLoadFailedEvent(const std::string& error) {
    lastLoadFailed_ = true;
    Log::Info("ads: no rewarded video could be loaded: {}", error);
}

void AdManager::OnRewardAdOpenedEvent() {
    // The battle stands still and silent while the ad plays; what it was comes back after.
    if (!frozen_) {
        timeScaleBefore_ = Time::timeScale();
        frozen_ = true;
    }
    Time::SetTimeScale(0);
    AudioListener::SetVolume(0);
}

void AdManager::OnRewardAdOpenFailedEvent(const std::string& error) {
    Log::Info("ads: the rewarded video did not open: {}", error);
    retryWave = false;
    survivalCoinsAd = false;
    RequestRewardedAds();
}

void AdManager::OnRewardAdClosedEvent() {
    // Closed before its end: nothing was earned and no popup will resume the battle, so it resumes now.
    if (frozen_ && !earned_) {
        Time::SetTimeScale(timeScaleBefore_);
        AudioListener::SetVolume(gameManager && gameManager->muteSound ? 0.0f : 1.0f);
        retryWave = false;
        survivalCoinsAd = false;
    }
    frozen_ = false;
    RequestRewardedAds();
}

void AdManager::OnRewardAdEarnedEvent() {
    earned_ = true;
    if (Scene* s = scene(); s && !gameManager) gameManager = s->FindObjectOfType<GameManager>();
    if (gameManager) SetActive(gameManager->RewardedAdFinishedPopupBox, true);
    // The loss screen that offered the retry would cover the popup whose accept grants it.
    if (retryWave && enemyCollisionWinSurvival)
        SetActive(enemyCollisionWinSurvival->LostSurvivalGameMenu, false);
    // The sound comes back as the player set it; a muted game stays muted.
    AudioListener::SetVolume(gameManager && gameManager->muteSound ? 0.0f : 1.0f);
    if (audioSource) audioSource->Play();
    SetActive(countdownBar, true);
    AnimateBar();
}

void AdManager::RewardAccepted() {
    const bool retry = retryWave, coins = survivalCoinsAd;
    retryWave = false;
    survivalCoinsAd = false;
    FindSurvivalParts();
    if (retry && enemyCollisionWinSurvival) enemyCollisionWinSurvival->RewardedAdFinished();
    if (coins) {
        if (timeTrackedAd) timeTrackedAd->ClaimReward();
        if (weaponManager)
            weaponManager->SetSurvivalPoints(
                Saturating::Add(weaponManager->SurvivalPoints(), kTimedRewardSurvivalPoints));
        else
            PlayerPrefs::SetInt(WeaponManager::kSurvivalPointsKey,
                                Saturating::Add(PlayerPrefs::GetInt(WeaponManager::kSurvivalPointsKey, 0),
                                                kTimedRewardSurvivalPoints));
    }
}

Button* AdManager::AdButton() const {
    return gameManager ? gameManager->adButton.get() : nullptr;
}

void AdManager::SetContentAlpha(float a) {
    for (const auto& g : adButtonContentImg)
        if (g)
            if (auto* img = g->GetComponent<Image>()) img->color.a = a;
    for (const auto& g : adButtonContentText)
        if (g)
            if (auto* t = g->GetComponent<Text>()) t->color.a = a;
}

void AdManager::Block(float seconds) {
    blocked_ = true;
    if (Button* b = AdButton()) b->interactable = false;
    SetContentAlpha(kBlockedAlpha);
    if (!countdownBar) {
        AnimateBarComplete();
        return;
    }
    Ref<AdManager> self(this);
    Tween::ScaleX(countdownBar.get(), 0, seconds, [self] {
        if (self) self->AnimateBarComplete();
    });
}

void AdManager::AnimateBarStartWhileAdIsLoading() {
    Block(float(startCountdownTime));
}

void AdManager::AnimateBar() {
    Block(countdownTime);
}

void AdManager::AnimateBarComplete() {
    blocked_ = false;
    if (Button* b = AdButton()) b->interactable = true;
    if (countdownBar) {
        Vector3 sc = countdownBar->transform()->localScale();
        sc.x = 1;
        countdownBar->transform()->SetLocalScale(sc);
        countdownBar->SetActive(false);
    }
    SetContentAlpha(1);
}

void AdManager::NoButtonInternetConnectionClicked() {
    SetActive(NoInternetConnectionBox, false);
}
