// The rewarded videos of survival, wired into the scene the survival builder made.
#include "scenes/SurvivalAds.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/TimeTrackedAd.h"
#include "battle/GameManager.h"
#include "scenes/ScreenKit.h"
#include "scenes/SurvivalScene.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/WeaponManager.h"

namespace {
constexpr float kAdButtonRightInset = 18;  // canvas pixels from the screen's right edge
constexpr float kAdButtonBelowTop = 100;   // under the pause button

// Moves a panel of the menu canvas to its end, so that it draws above the survival screens built later.
void ToTheTop(GameObject* g) {
    if (!g) return;
    Transform* parent = g->transform()->parent();
    if (!parent) return;
    g->transform()->SetParent(nullptr, false);
    g->transform()->SetParent(parent, false);
}
}  // namespace

void BindSurvivalAdHandlers(Scene& s, ScreenBindings& b) {
    Ref<AdManager> ad(s.FindObjectOfType<AdManager>());
    b.On("RetryWaveButtonClicked", std::function<void()>([ad] {
             if (!ad) return;
             ad->SetRetryWave(true);
             ad->PlayRewardedAd();
         }));
}

void BuildSurvivalAds(Scene& s, const SurvivalScreens& parts) {
    AdManager* ad = s.FindObjectOfType<AdManager>();
    if (!ad || !parts.hud) return;
    ad->enemyCollisionWinSurvival = parts.loss;
    ad->weaponManager = s.FindObjectOfType<WeaponManager>();

    // The survival counters take the funds' corner, so the button goes under the pause button.
    if (GameObject* group = s.Find("AdButtonGroup")) {
        group->transform()->SetParent(parts.hud->transform(), false);
        auto* rt = static_cast<RectTransform*>(group->transform());
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
        rt->anchoredPosition = {-kAdButtonRightInset, -kAdButtonBelowTop};
    }

    ScreenBindings b = ui::ScreenKit();
    Ref<AdManager> ref(ad);
    b.On("TimedAdRewardClicked", std::function<void()>([ref] {
             if (!ref) return;
             ref->SetSurvivalCoinsAd(true);
             ref->PlayRewardedAd();
         }));
    b.AddValue("points", std::to_string(AdManager::kTimedRewardSurvivalPoints));
    Screen timed = ui::BuildScreen(s, parts.hud->transform(), "ad_timed_reward", b);
    GameObject* holder = s.CreateObject("TimedReward");
    auto* t = holder->AddComponent<TimeTrackedAd>();
    t->adItems = timed.Require("TimedAdItems");
    t->rewardBtn = timed.Require<Button>("TimedAdRewardButton");
    t->countdownTxt = timed.Require<Text>("TimedAdCountdown");
    t->weaponManager = ad->weaponManager;
    ad->timeTrackedAd = t;
    ui::ReportUnusedHandlers(b, "the survival ad screens");

    // The reward popup and the no-video message must show above the loss screen that offers the retry.
    if (parts.gameManager) ToTheTop(parts.gameManager->RewardedAdFinishedPopupBox.get());
    ToTheTop(ad->NoInternetConnectionBox.get());
}
