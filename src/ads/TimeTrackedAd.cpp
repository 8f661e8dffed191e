// TimeTrackedAd: reading the stored timer with the time that passed since, counting down, saving.
#include "ads/TimeTrackedAd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/CalendarTime.h"
#include "platform/ProcessState.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/WallClock.h"

bool TimeTrackedAd::onApplicationEnter = false;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("timed ad reward", [] { TimeTrackedAd::onApplicationEnter = false; });

int64_t NowSeconds() {
    return int64_t(std::floor(WallClock::Now()));
}
}  // namespace

std::string TimeTrackedAd::Label(double secondsLeft) {
    int whole = secondsLeft > 0 ? int(std::ceil(secondsLeft)) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
    return buf;
}

void TimeTrackedAd::Start() {
    Ref<TimeTrackedAd> self(this);
    sceneSubscription_ = SceneManager::SubscribeActiveSceneChanged([self](int, int) {
        if (self) self->Save();
    });
    // Read at every start, not only the first of the process: leaving survival and coming back must not
    // give the reward again before its five minutes are up.
    timeRemaining = PlayerPrefs::GetInt(kTimeRemainingKey, 0);
    if (timeRemaining > 0) {
        std::optional<int64_t> savedAt = CalendarTime::Parse(PlayerPrefs::GetString(savedDateTimeKey));
        if (!savedAt) {
            timeRemaining = 0;  // no moment to count from: the reward is available
        } else {
            double passed = double(NowSeconds() - *savedAt);
            // A clock set back does not make the wait longer than it ever is.
            if (passed < 0) passed = 0;
            timeRemaining = std::min(waitTime, timeRemaining - passed);
        }
    }
    Offer(timeRemaining <= 0);
    onApplicationEnter = true;
    started_ = true;
}

void TimeTrackedAd::Update() {
    if (timeRemaining > 0) {
        // Real seconds: the wait is five minutes of the player's clock, at double speed or frozen alike.
        timeRemaining -= Time::unscaledDeltaTime();
        if (timeRemaining > 0) {
            if (countdownTxt) countdownTxt->text = Label(timeRemaining);
            return;
        }
        Offer(true);
    }
}

void TimeTrackedAd::Offer(bool available) {
    if (rewardBtn) rewardBtn->interactable = available;
    if (adItems) adItems->SetActive(available);
    if (countdownTxt) countdownTxt->text = available ? "" : Label(timeRemaining);
}

void TimeTrackedAd::ClaimReward() {
    timeRemaining = waitTime;
    Offer(false);
}

void TimeTrackedAd::Save() {
    if (!started_) return;
    PlayerPrefs::SetString(savedDateTimeKey, CalendarTime::Format(NowSeconds()));
    // Whole seconds, cut down: a fraction left is no wait, so 0.4 s stores 0 and the reward is there at
    // the next start.
    PlayerPrefs::SetInt(kTimeRemainingKey, timeRemaining > 0 ? int(timeRemaining) : 0);
}

void TimeTrackedAd::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void TimeTrackedAd::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void TimeTrackedAd::OnDestroy() {
    // The scene closing (a scene change, the game quitting) saves too, and the subscription ends with it.
    Save();
    if (sceneSubscription_) SceneManager::Unsubscribe(sceneSubscription_);
    sceneSubscription_ = 0;
}
