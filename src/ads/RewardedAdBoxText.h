// RewardedAdBoxText: the reward popup's label of what the watched ad pays ("+" and the reward).
#pragma once
#include "platform/Component.h"

class AdManager;

class RewardedAdBoxText : public Behaviour<RewardedAdBoxText> {
public:
    Ref<AdManager> _adManager;

    void Awake() override;
    // The second label among the popup's children shows the reward each time the popup is shown; the
    // first, its title, what else the video pays in survival.
    void OnEnable() override;
};
