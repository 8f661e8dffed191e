// AdManager: the rewarded-video flow of a battle; for now only the reward it grants.
#pragma once
#include "platform/Component.h"

class AdManager : public Behaviour<AdManager> {
public:
    int rewardedVideoReward = 50;  // funds per watched ad
};
