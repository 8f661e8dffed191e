// SocialMediaPopupManager: invites the player to the maker's social-media pages on the first start and
// again every fifth start, until the player has followed a link once.
#pragma once
#include <string>

#include "platform/Component.h"

class SocialMediaPopupManager : public Behaviour<SocialMediaPopupManager> {
public:
    std::string _socialMediaButtonClickedKey = "SocialMediaButtonClicked";
    std::string _timesLaunchedAppKey = "TimesLaunchedApp";
    Ref<GameObject> _socialMediaPopup;
    static constexpr int kStartsBetweenPrompts = 5;

    // Whether a start with this many earlier counted starts shows the prompt.
    static bool PromptDue(bool followedLink, int timesLaunched);

    void SocialMediaButtonClicked();
    void ClosePopup();
    void Start() override;

    // Whether this run's start has been counted (the main menu opens many times in one run).
    static bool startCounted;
};
