// TestAdManager: starting the network, its six events logged, closed and open failed reloading.
#include "ads/TestAdManager.h"

#include "ads/AdViews.h"
#include "platform/Log.h"
#include "platform/RewardedAds.h"

// Runs the ad network by itself and records what it reports. Start installs the screens, then
// waits for initialisation to succeed or, if that is already done, goes straight to Subscribe,
// which hooks the ad events and requests a video. A closed ad or one that failed to open requests
// the next, while a failed load is only recorded.
void TestAdManager::Start() {
    InstallRewardedAdViews();
    Ref<TestAdManager> self(this);
    if (!AdSdk::IsInitialized()) {
        initSubscription_ = AdSdk::SubscribeInitialized([self](bool success, const std::string& error) {
            if (!self) return;
            self->Heard(success ? "initialised" : "initialisation failed: " + error);
            if (success) self->Subscribe();
        });
        // Unlike the battle's manager it leaves the network's own pause on: it changes nothing in the game.
        AdSdk::ApplyConfiguration({.userPrivacyDialog = true});
        // Called after subscribing and configuring, so a result reported during this very call is
        // still heard.
        AdSdk::Initialize();
    } else {
        Subscribe();
    }
}

void TestAdManager::Subscribe() {
    // A repeated call requests another load but does not register the handlers twice, which would
    // record each event double.
    if (!adSubscription_) {
        Ref<TestAdManager> self(this);
        RewardedAdEvents h;
        h.loaded = [self] {
            if (self) self->Heard("loaded");
        };
        h.loadFailed = [self](const std::string& e) {
            if (self) self->Heard("load failed: " + e);
        };
        h.opened = [self] {
            if (self) self->Heard("opened");
        };
        h.openFailed = [self](const std::string& e) {
            if (!self) return;
            self->Heard("open failed: " + e);
            RewardedAd::Load();
        };
        h.closed = [self] {
            if (!self) return;
            self->Heard("closed");
            RewardedAd::Load();
        };
        h.earned = [self](const std::string&, int) {
            if (self) self->Heard("earned");
        };
        adSubscription_ = RewardedAd::Subscribe(std::move(h));
    }
    // Follows the subscription so that the outcome of this load reaches the handlers.
    RewardedAd::Load();
}

void TestAdManager::ShowRewardedAds() {
    if (RewardedAd::IsLoaded())
        RewardedAd::Show();
    else
        Heard("no rewarded video is cached");
}

void TestAdManager::Heard(const std::string& what) {
    events.push_back(what);
    Log::Info("ads (test): {}", what);
}

void TestAdManager::OnDestroy() {
    // initSubscription_ is never set when Start finds the network already initialised, hence the
    // check.
    if (initSubscription_) AdSdk::UnsubscribeInitialized(initSubscription_);
    if (adSubscription_) RewardedAd::Unsubscribe(adSubscription_);
}
