// The simulated ad network: initialisation, loading, the privacy question, the playing video and the
// events in the order a real network reports them.
#include "platform/RewardedAds.h"

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr int kRewardAmount = 1;  // what the network says the reward is; the game pays its own
const char* const kRewardName = "reward";

enum class Init { No, Starting, Done };

// Everything here advances by polling: calls such as Load and Show set a state and a deadline, and
// Pump compares the deadlines with the clock. An ad goes Empty, Loading, Loaded, then
// AskingPrivacy if the question is due, Playing, Ended, and back to Empty on Close. Handlers hear
// of it only through the queue, never from inside the call that caused the event.
struct SdkState {
    Init init = Init::No;
    double initDoneAt = 0;  // real seconds
    bool initFails = false;
    AdSdkConfiguration configuration;
    bool pauseGame = true;
    float timeScaleBefore = 1;
    bool pausedByUs = false;

    RewardedAd::State ad = RewardedAd::State::Empty;
    double loadDoneAt = 0;  // real seconds
    double videoEndsAt = 0;

    // One counter serves both handler maps, so an id is in at most one of them and erasing it from
    // the other does nothing.
    int nextId = 1;
    std::map<int, std::function<void(bool, const std::string&)>> initHandlers;
    std::map<int, RewardedAdEvents> adHandlers;
    std::deque<std::function<void()>> queue;  // events waiting for the next pump, oldest first
};

SdkState& S() {
    static SdkState s;
    return s;
}
// Kept outside SdkState, so AdSdk::Reset leaves the installed views in place.
std::shared_ptr<RewardedAdViews>& Views() {
    static std::shared_ptr<RewardedAdViews> v;
    return v;
}

[[maybe_unused]] const bool kResetRegistered = ProcessState::Register("rewarded ads", &AdSdk::Reset);

// Read from the preferences on each call, so a changed setting counts from the next check on; an
// absent key reads as 0.
AdSdk::SimulatedFailure Failure() {
    return AdSdk::SimulatedFailure(PlayerPrefs::GetInt(AdSdk::kSimulatedFailureKey, 0));
}

// Real time, because a playing video may set the time scale to 0 and a deadline in scaled time
// would then never come.
double Now() {
    return Time::realtimeAsDouble();
}

// Queues one event for every subscriber present when it is delivered; one that leaves in the meantime
// (its scene closed) hears nothing more.
template <class F>
void QueueAd(F call) {
    S().queue.emplace_back([call] {
        std::vector<int> ids;
        // The ids are copied first because a handler may change the map while it is being walked.
        // Each is looked up again before its call, and a handler added during the delivery does
        // not hear this event.
        for (const auto& [id, h] : S().adHandlers) ids.push_back(id);
        for (int id : ids) {
            auto it = S().adHandlers.find(id);
            if (it == S().adHandlers.end()) continue;
            RewardedAdEvents h = it->second;  // a copy: the handler may unsubscribe itself
            call(h);
        }
    });
}

void QueueOpenFailed(const std::string& error) {
    Log::Info("ads: the rewarded ad did not open: {}", error);
    QueueAd([error](const RewardedAdEvents& h) {
        if (h.openFailed) h.openFailed(error);
    });
}

void FreezeIfAsked() {
    SdkState& s = S();
    // A second freeze must not save the scale again: it would store 0 as the scale to go back to,
    // and the thaw would leave the game stopped.
    if (!s.pauseGame || s.pausedByUs) return;
    s.timeScaleBefore = Time::timeScale();
    s.pausedByUs = true;
    Time::SetTimeScale(0);
}

void ThawIfFrozen() {
    SdkState& s = S();
    // Tests pausedByUs and not pauseGame, so turning the automatic pause off during a video still
    // brings the old time scale back.
    if (!s.pausedByUs) return;
    s.pausedByUs = false;
    Time::SetTimeScale(s.timeScaleBefore);
}

void StartVideo() {
    SdkState& s = S();
    // The video must be on screen before the state becomes Playing and time stops. Without views,
    // or when they refuse, the loaded ad is used up and only openFailed is queued.
    if (!Views() || !Views()->ShowVideo()) {
        s.ad = RewardedAd::State::Empty;
        QueueOpenFailed("there is no screen to show the video on");
        return;
    }
    s.ad = RewardedAd::State::Playing;
    s.videoEndsAt = Now() + AdSdk::kVideoSeconds;
    FreezeIfAsked();
    QueueAd([](const RewardedAdEvents& h) {
        if (h.opened) h.opened();
    });
}
}  // namespace

// ---- AdSdk ----

bool AdSdk::IsInitialized() {
    return S().init == Init::Done;
}

int AdSdk::SubscribeInitialized(std::function<void(bool, const std::string&)> handler) {
    int id = S().nextId++;
    S().initHandlers[id] = std::move(handler);
    return id;
}

void AdSdk::UnsubscribeInitialized(int id) {
    S().initHandlers.erase(id);
}

void AdSdk::ApplyConfiguration(const AdSdkConfiguration& configuration) {
    S().configuration = configuration;
}

const AdSdkConfiguration& AdSdk::configuration() {
    return S().configuration;
}

void AdSdk::Initialize() {
    SdkState& s = S();
    // Does nothing while a start is under way or once one has succeeded. After a failed one Pump
    // sets No again, which lets the next call through.
    if (s.init != Init::No) return;
    s.init = Init::Starting;
    // The outcome is fixed here, not when the delay ends, unlike a load, whose failure is looked
    // up on completion.
    s.initFails = Failure() == SimulatedFailure::Initialisation;
    s.initDoneAt = Now() + kInitialiseSeconds;
}

void AdSdk::SetPauseGameAutomatically(bool pause) {
    S().pauseGame = pause;
}

bool AdSdk::pausesGameAutomatically() {
    return S().pauseGame;
}

int AdSdk::UserAge() {
    return -1;
}

void AdSdk::InstallViews(std::shared_ptr<RewardedAdViews> views) {
    Views() = std::move(views);
}

bool AdSdk::HasViews() {
    return Views() != nullptr;
}

// Moves on whatever has reached its deadline, then delivers the queue. Events queued by the checks
// above the swap go out in this same call, after those already waiting.
void AdSdk::Pump() {
    SdkState& s = S();
    double now = Now();
    if (s.init == Init::Starting && now >= s.initDoneAt) {
        // A failed start may be tried again, as with a network that was unreachable.
        bool ok = !s.initFails;
        s.init = ok ? Init::Done : Init::No;
        std::string error = ok ? "" : "the ad network could not be reached (simulated)";
        s.queue.emplace_back([ok, error] {
            std::vector<int> ids;
            for (const auto& [id, h] : S().initHandlers) ids.push_back(id);
            for (int id : ids) {
                auto it = S().initHandlers.find(id);
                if (it == S().initHandlers.end()) continue;
                auto h = it->second;
                if (h) h(ok, error);
            }
        });
    }
    if (s.ad == RewardedAd::State::Loading && now >= s.loadDoneAt) {
        if (Failure() == SimulatedFailure::Load) {
            s.ad = RewardedAd::State::Empty;
            QueueAd([](const RewardedAdEvents& h) {
                if (h.loadFailed) h.loadFailed("no ad to fill the request (simulated)");
            });
        } else {
            s.ad = RewardedAd::State::Loaded;
            QueueAd([](const RewardedAdEvents& h) {
                if (h.loaded) h.loaded();
            });
        }
    }
    // The only place that queues earned, and only from Playing: an ad closed before videoEndsAt
    // pays nothing. Time stays frozen in Ended until Close.
    if (s.ad == RewardedAd::State::Playing && now >= s.videoEndsAt) {
        s.ad = RewardedAd::State::Ended;
        QueueAd([](const RewardedAdEvents& h) {
            if (h.earned) h.earned(kRewardName, kRewardAmount);
        });
    }
    // Events a handler queues now wait for the next pump, so one pump never runs away.
    std::deque<std::function<void()>> due;
    due.swap(s.queue);
    for (auto& e : due) e();
}

void AdSdk::Reset() {
    // Drops handlers and waiting events without calling them.
    S() = SdkState{};
}

// ---- RewardedAd ----

int RewardedAd::Subscribe(RewardedAdEvents handlers) {
    int id = S().nextId++;
    S().adHandlers[id] = std::move(handlers);
    return id;
}

void RewardedAd::Unsubscribe(int id) {
    S().adHandlers.erase(id);
}

void RewardedAd::Load() {
    SdkState& s = S();
    if (s.init != Init::Done) {
        QueueAd([](const RewardedAdEvents& h) {
            if (h.loadFailed) h.loadFailed("the ad network is not initialised");
        });
        return;
    }
    // A request while an ad is loading, loaded or in use is ignored without an event.
    if (s.ad != State::Empty) return;
    s.ad = State::Loading;
    s.loadDoneAt = Now() + AdSdk::kLoadSeconds;
}

bool RewardedAd::IsLoaded() {
    return S().ad == State::Loaded;
}

void RewardedAd::Show() {
    SdkState& s = S();
    if (s.ad != State::Loaded) {
        // Showing again while one shows is no new ad either; the showing one goes on.
        if (!IsShowing() && s.ad != State::AskingPrivacy) QueueOpenFailed("no ad is loaded");
        return;
    }
    if (Failure() == AdSdk::SimulatedFailure::Open) {
        s.ad = State::Empty;
        QueueOpenFailed("the video could not be played (simulated)");
        return;
    }
    // Any stored answer counts, 1 for yes and 2 for no, so the question comes up until it is
    // answered once; the video plays after either.
    if (s.configuration.userPrivacyDialog && !PlayerPrefs::HasKey(AdSdk::kPrivacyAnswerKey)) {
        // Set before asking, so that an answer given from within AskPrivacy itself passes the
        // state check in the callback.
        s.ad = State::AskingPrivacy;
        bool asked = Views() && Views()->AskPrivacy([](bool allow) {
            // An answer that comes after Close has withdrawn the question is neither stored nor
            // starts a video.
            if (S().ad != State::AskingPrivacy) return;
            PlayerPrefs::SetInt(AdSdk::kPrivacyAnswerKey, allow ? 1 : 2);
            StartVideo();
        });
        if (!asked) {
            s.ad = State::Empty;
            QueueOpenFailed("there is no screen to ask the privacy question on");
        }
        return;
    }
    StartVideo();
}

void RewardedAd::Close() {
    SdkState& s = S();
    if (s.ad == State::AskingPrivacy) {
        // The question went away unanswered (its screen closed): the ad stays for another try.
        s.ad = State::Loaded;
        QueueOpenFailed("the privacy question was left unanswered");
        return;
    }
    if (!IsShowing()) return;
    s.ad = State::Empty;
    // Time runs again at once, while closed reaches the handlers at the next delivery.
    ThawIfFrozen();
    QueueAd([](const RewardedAdEvents& h) {
        if (h.closed) h.closed();
    });
}

RewardedAd::State RewardedAd::state() {
    return S().ad;
}

double RewardedAd::SecondsLeft() {
    const SdkState& s = S();
    if (s.ad != State::Playing) return 0;
    double left = s.videoEndsAt - Now();
    // With the end at 40 and the clock at 37.5 this gives 2.5; at 41, before Pump has noticed the
    // end, it gives 0 and not -1.
    return left > 0 ? left : 0;
}
