// The game's screens of the ad network: each is a canvas of its own above everything else in the active
// scene, built when the network asks and gone with the scene.
#include "ads/AdViews.h"

#include <memory>

#include "ads/AdPrivacyDialog.h"
#include "ads/RewardedVideoOverlay.h"
#include "platform/RewardedAds.h"
#include "platform/SceneManager.h"
#include "scenes/ScreenKit.h"

namespace {
// Builds the ad network's two screens on request, the privacy question and the video. Each method
// builds a layout in the active scene, adds the component that runs it to the canvas root and
// returns true, or returns false when there is no scene or no root. The buttons are bound before
// that component exists, so they reach it through a shared holder that is filled in last.
class GameAdViews : public RewardedAdViews {
public:
    bool AskPrivacy(std::function<void(bool)> answer) override {
        Scene* s = SceneManager::GetActiveScene();
        if (!s) return false;
        ScreenBindings b = ui::ScreenKit();
        // Both button lambdas share this Ref, which is empty until the dialog is added below; a
        // press while it is empty does nothing.
        auto holder = std::make_shared<Ref<AdPrivacyDialog>>();
        b.On("AllowPersonalisedAds", std::function<void()>([holder] {
                 if (*holder) (*holder)->AllowClicked();
             }));
        b.On("RefusePersonalisedAds", std::function<void()>([holder] {
                 if (*holder) (*holder)->RefuseClicked();
             }));
        Screen sc = ui::BuildScreen(*s, nullptr, "ad_privacy", b);
        GameObject* root = sc.Require("AdPrivacyCanvas");
        if (!root) return false;
        auto* dialog = root->AddComponent<AdPrivacyDialog>();
        dialog->answer = std::move(answer);
        *holder = dialog;
        return true;
    }

    bool ShowVideo() override {
        Scene* s = SceneManager::GetActiveScene();
        if (!s) return false;
        ScreenBindings b = ui::ScreenKit();
        auto holder = std::make_shared<Ref<RewardedVideoOverlay>>();
        auto close = [holder] {
            if (*holder) (*holder)->CloseClicked();
        };
        b.On("CloseRewardedAd", std::function<void()>(close));
        Screen sc = ui::BuildScreen(*s, nullptr, "ad_video", b);
        GameObject* root = sc.Require("RewardedAdCanvas");
        if (!root) return false;
        auto* overlay = root->AddComponent<RewardedVideoOverlay>();
        overlay->countdownTxt = sc.Require<Text>("RewardedAdCountdown");
        overlay->statusTxt = sc.Require<Text>("RewardedAdStatus");
        // The close button is looked up by name and its caption through it, so a layout without
        // the button leaves closeTxt unset.
        if (GameObject* closeButton = sc.Require("RewardedAdCloseButton"))
            overlay->closeTxt = closeButton->GetComponentInChildren<Text>();
        overlay->progressBar = sc.Require("RewardedAdProgress");
        *holder = overlay;
        return true;
    }
};
}  // namespace

void InstallRewardedAdViews() {
    // The check also leaves alone any views that something else installed first.
    if (!AdSdk::HasViews()) AdSdk::InstallViews(std::make_shared<GameAdViews>());
}
