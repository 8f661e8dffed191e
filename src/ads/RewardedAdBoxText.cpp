// RewardedAdBoxText: writing the reward into the popup.
#include "ads/RewardedAdBoxText.h"

#include <string>

#include "ads/AdManager.h"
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
}
