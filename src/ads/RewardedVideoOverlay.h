// RewardedVideoOverlay: the simulated video over the whole screen, with its countdown and close button.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

// Reads the playing ad from the ad network every frame (its countdown runs on real time, since the battle
// beneath is frozen) and removes itself once the ad is closed. Going away while the ad still shows (the
// scene closed) closes the ad, so the network never waits for a screen that is gone.
class RewardedVideoOverlay : public Behaviour<RewardedVideoOverlay> {
public:
    Ref<Text> countdownTxt;  // whole seconds left
    Ref<Text> statusTxt;     // "Reward in 3 s", then "Reward earned!"
    Ref<Text> closeTxt;      // the close button's caption: no reward yet, or collect it
    Ref<GameObject> progressBar;

    // The close button and the back key.
    void CloseClicked();

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    Runtime<bool> removing_;
};
