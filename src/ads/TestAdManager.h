// TestAdManager: the ad network's calls wired alone, without any effect on the game (a check that the
// network starts, loads and shows in a scene of its own).
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

class TestAdManager : public Behaviour<TestAdManager> {
public:
    // What it heard, oldest first ("initialised", "loaded", "opened", ...), for whoever checks it.
    std::vector<std::string> events;

    void ShowRewardedAds();
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Heard(const std::string& what);
    Runtime<int> initSubscription_;
    Runtime<int> adSubscription_;
};
