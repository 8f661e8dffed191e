// The rewarded-video ad network: a simulated SDK of our own with the operations and events of a real one.
#pragma once
#include <functional>
#include <memory>
#include <string>

// What the SDK is set up with before it is initialised.
struct AdSdkConfiguration {
    // Ask the player once whether ads may be chosen from their play (the answer is kept in the
    // preferences); the question comes before the first video, never over a screen the player did not
    // leave for an ad.
    bool userPrivacyDialog = false;
};

// What draws the SDK's screens. The engine knows none of the game's screens, so the application installs
// one (the game builds them from its layouts into the active scene).
class RewardedAdViews {
public:
    virtual ~RewardedAdViews() = default;
    // Shows the privacy question; the view calls answer exactly once (true: personalised ads allowed).
    // False when there is nowhere to show it.
    virtual bool AskPrivacy(std::function<void(bool allowPersonalised)> answer) = 0;
    // Shows the playing video over everything. The view reads the countdown from RewardedAd and calls
    // RewardedAd::Close when the player closes it or when the view goes away. False when there is nowhere
    // to show it.
    virtual bool ShowVideo() = 0;
};

// The handlers of one subscriber to the rewarded-ad events. Any may be left empty.
struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> loadFailed;
    std::function<void()> opened;
    std::function<void(const std::string& error)> openFailed;
    std::function<void()> closed;
    std::function<void(const std::string& reward, int amount)> earned;
};

// The SDK as a whole. Events are delivered on the game thread, in the order they happened, when the frame
// loop pumps the SDK (once a frame, after the UI has seen the pointer), never inside the call that caused
// them, so a handler may call the SDK again.
class AdSdk {
public:
    // Preferences the SDK reads: the player's privacy answer (1 allowed, 2 refused) and, for tests and
    // scenarios, a simulated failure (0 none, 1 every load fails, 2 every show fails to open, 3 the
    // initialisation fails). Both are read when they matter, so a script may set them at any moment.
    static constexpr const char* kPrivacyAnswerKey = "AdPrivacyAnswer";
    static constexpr const char* kSimulatedFailureKey = "AdSimulatedFailure";
    enum class SimulatedFailure { None = 0, Load = 1, Open = 2, Initialisation = 3 };

    // Seconds of real time the network takes to answer (the ad plays on real time too: the game is frozen
    // while it shows).
    static constexpr double kInitialiseSeconds = 0.25;
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kVideoSeconds = 5.0;

    static bool IsInitialized();
    // The initialised event: success, or failure with its error. Returns an id for Unsubscribe.
    static int SubscribeInitialized(std::function<void(bool success, const std::string& error)> handler);
    static void UnsubscribeInitialized(int id);
    static void ApplyConfiguration(const AdSdkConfiguration& configuration);
    static const AdSdkConfiguration& configuration();
    // Starts the initialisation; the initialised event follows. Nothing when it has started already.
    static void Initialize();
    // Whether the SDK freezes the game (time scale 0) while a video shows, and thaws it after; on by
    // default, as with real networks. A game that freezes itself switches it off.
    static void SetPauseGameAutomatically(bool pause);
    static bool pausesGameAutomatically();
    // The player's age as the network knows it; -1 when unknown (always, here).
    static int UserAge();

    static void InstallViews(std::shared_ptr<RewardedAdViews> views);
    static bool HasViews();

    // --- engine side: delivers what is due (finished loads, the end of a video) and the queued events.
    static void Pump();
    // Forgets everything but the installed views, as a new process starts (ProcessState::Reset).
    static void Reset();
};

class RewardedAd {
public:
    enum class State { Empty, Loading, Loaded, AskingPrivacy, Playing, Ended };

    static int Subscribe(RewardedAdEvents handlers);
    static void Unsubscribe(int id);
    // Loads an ad: loaded or load failed follows. Nothing while one is loading or loaded.
    static void Load();
    static bool IsLoaded();
    // Shows the loaded ad: opened, then earned when the video has played to its end, then closed when the
    // player closes it; closed without earned when it is closed early. Without a loaded ad, or when it
    // cannot be shown, open failed follows and the ad is gone (load another).
    static void Show();
    // The player closes the showing video (early: no reward). While the privacy question is up, its
    // screen went away unanswered: the ad stays loaded and open failed follows.
    static void Close();

    static State state();
    static bool IsShowing() { return state() == State::Playing || state() == State::Ended; }
    // Seconds of the showing video still to play (0 once it has ended).
    static double SecondsLeft();
};
