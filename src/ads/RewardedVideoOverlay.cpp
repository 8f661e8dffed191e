// RewardedVideoOverlay: the countdown, the end card and closing.
#include "ads/RewardedVideoOverlay.h"

#include <cmath>
#include <string>

#include "menus/LanguageTable.h"
#include "platform/RewardedAds.h"
#include "platform/Scene.h"

// Mirrors the playing ad on the screen: every frame, and at once after a close press, Refresh
// reads the ad's state, and when no ad is showing it destroys its own object.
void RewardedVideoOverlay::CloseClicked() {
    RewardedAd::Close();
    Refresh();
}

void RewardedVideoOverlay::Update() {
    Refresh();
}

void RewardedVideoOverlay::Refresh() {
    if (removing_) return;
    if (!RewardedAd::IsShowing()) {
        // Later calls return at the top, so the object is destroyed only once.
        removing_ = true;
        if (Scene* s = scene()) s->Destroy(gameObject());
        return;
    }
    bool ended = RewardedAd::state() == RewardedAd::State::Ended;
    double left = RewardedAd::SecondsLeft();
    // Rounded up: 2.1 s left reads 3, and 0 appears only when no time is left.
    int whole = int(std::ceil(left));
    if (countdownTxt) countdownTxt->text = ended ? "" : std::to_string(whole);
    if (statusTxt)
        statusTxt->text = ended ? LanguageTable::Text("ads.rewardEarned")
                                : LanguageTable::Format("ads.rewardIn", {{"seconds", std::to_string(whole)}});
    if (closeTxt) closeTxt->text = LanguageTable::Text(ended ? "ads.close" : "ads.closeEarly");
    if (progressBar) {
        Vector3 sc = progressBar->transform()->localScale();
        // Grows as time runs out: with a quarter of the video left the scale is 0.75.
        sc.x = float(1.0 - left / AdSdk::kVideoSeconds);
        if (ended) sc.x = 1;
        progressBar->transform()->SetLocalScale(sc);
    }
}

void RewardedVideoOverlay::OnDestroy() {
    if (RewardedAd::IsShowing()) RewardedAd::Close();
}
