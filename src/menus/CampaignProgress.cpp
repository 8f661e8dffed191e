// The unlock rules of the campaigns, computed from their progress keys.
#include "menus/CampaignProgress.h"

#include <cstring>

#include "platform/prefs/PlayerPrefs.h"

namespace CampaignProgress {

int Progress(const CampaignInfo& c) {
    return PlayerPrefs::GetInt(c.progressKey, c.progressDefault);
}

const CampaignInfo* UnlockingCampaign(const CampaignInfo& c) {
    if (!c.unlockRuleKey) return nullptr;
    for (const CampaignInfo& other : kCampaigns)
        if (std::strcmp(other.progressKey, c.unlockRuleKey) == 0) return &other;
    return nullptr;
}

bool RuleHolds(const CampaignInfo& c) {
    if (!c.unlockKey) return true;
    const CampaignInfo* before = UnlockingCampaign(c);
    int value = before ? Progress(*before) : PlayerPrefs::GetInt(c.unlockRuleKey, 0);
    return value > c.unlockThreshold;
}

void RecomputeUnlockKeys() {
    for (const CampaignInfo& c : kCampaigns)
        if (c.unlockKey) PlayerPrefs::SetInt(c.unlockKey, RuleHolds(c) ? 1 : 0);
}

int UnlockingLevel(const CampaignInfo& c) {
    const CampaignInfo* before = UnlockingCampaign(c);
    // The rule "key > T" holds once scene T is won, and scene T is level T - first + 1 of that campaign.
    return before ? c.unlockThreshold - before->firstLevel + 1 : 0;
}

const CampaignInfo* CampaignOfLevelSelection(int i) {
    for (const CampaignInfo& c : kCampaigns)
        if (c.levelSelectionScene == i) return &c;
    return nullptr;
}

}  // namespace CampaignProgress
