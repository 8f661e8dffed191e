// AdPrivacyDialog: handing the answer on and closing.
#include "ads/AdPrivacyDialog.h"

#include "platform/RewardedAds.h"
#include "platform/Scene.h"

// Passes on a single answer: answered_ is set before the dialog is destroyed, so OnDestroy closes
// the pending ad only when no button was pressed.
void AdPrivacyDialog::Answer(bool allow) {
    if (answered_) return;
    answered_ = true;
    auto a = std::move(answer);
    answer = nullptr;
    if (Scene* s = scene()) s->Destroy(gameObject());
    if (a) a(allow);
}

void AdPrivacyDialog::OnDestroy() {
    if (!answered_ && RewardedAd::state() == RewardedAd::State::AskingPrivacy) RewardedAd::Close();
}
