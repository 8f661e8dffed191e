// RewardedAdBoxText: writing the reward into the popup.
#include "ads/RewardedAdBoxText.h"

#include <string>

#include "ads/AdManager.h"
#include "menus/LanguageTable.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"

void RewardedAdBoxText::Awake() {
    if (Scene* s = scene(); s && !_adManager) _adManager = s->FindObjectOfType<AdManager>();
}

void RewardedAdBoxText::OnEnable() {
    if (!_adManager) return;
    std::vector<Text*> labels = gameObject()->GetComponentsInChildren<Text>(true);
    if (labels.size() < 2) return;
    labels[1]->text = "+" + std::to_string(_adManager->rewardedVideoReward);
    // In survival the popup also says what else the video was watched for.
    if (_adManager->RetryWave())
        labels[0]->text = LanguageTable::Text("ads.retryTitle");
    else if (_adManager->SurvivalCoinsAd())
        labels[0]->text = LanguageTable::Format(
            "ads.pointsTitle", {{"points", std::to_string(AdManager::kTimedRewardSurvivalPoints)}});
    else
        labels[0]->text = LanguageTable::Text("ads.rewardTitle");
}
