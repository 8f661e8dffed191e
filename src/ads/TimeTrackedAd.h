// TimeTrackedAd: survival's extra ad reward, offered again five minutes after it was claimed, whether the
// game stayed open or not.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

class WeaponManager;

class TimeTrackedAd : public Behaviour<TimeTrackedAd> {
public:
    static constexpr const char* kTimeRemainingKey = "TimeRemainingSurvivalInGameAd";

    std::string savedDateTimeKey = "SavedDateTimeSurvivalInGameAd";  // the moment of the last save
    static bool onApplicationEnter;  // the stored timer has been read once in this process
    Ref<GameObject> adItems;         // the reward offer, shown only while it is available
    Ref<Button> rewardBtn;
    Ref<Text> countdownTxt;  // minutes and seconds left, "04:59"
    double waitTime = 300;   // seconds
    double timeRemaining = 0;
    Ref<WeaponManager> weaponManager;  // what the reward pays into: the survival points

    // The reward was claimed: the offer goes away for waitTime seconds.
    void ClaimReward();
    // The remaining time as the label shows it: whole minutes and seconds, rounded up, so that the label
    // reads 05:00 as the wait begins and 00:00 never while something is left.
    static std::string Label(double secondsLeft);

    // Saving the timer; the application calls these when its window loses the focus or goes to the
    // background, and the component when the scene changes.
    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool paused);
    void Save();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Offer(bool available);
    Runtime<int> sceneSubscription_;
    Runtime<bool> started_;  // it has read the stored timer, so what it saves is the timer's
};
