// AdPrivacyDialog: the ad network's one question, whether its videos may be chosen from the player's play.
#pragma once
#include <functional>

#include "platform/Component.h"

// The answer goes to the network exactly once; a dialog that goes away unanswered (its scene closed)
// tells the network so, and the player is asked again before the next video.
class AdPrivacyDialog : public Behaviour<AdPrivacyDialog> {
public:
    std::function<void(bool allowPersonalised)> answer;

    void AllowClicked() { Answer(true); }
    void RefuseClicked() { Answer(false); }
    void OnDestroy() override;

private:
    void Answer(bool allow);
    Runtime<bool> answered_;
};
