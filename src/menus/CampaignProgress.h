// The campaign progress keys read as the menus need them: the unlock rules and the reach of a level list.
#pragma once
#include "battle/Vocabulary.h"

namespace CampaignProgress {

// The progress key's value with the campaign's own default when it is missing.
int Progress(const CampaignInfo& c);

// Whether the campaign's unlock rule holds now (always true for a campaign that is always open).
bool RuleHolds(const CampaignInfo& c);

// Writes every unlock key from its rule, in the order the campaigns open: 1 when the rule holds, else
// 0, so a key falls back when its progress key was lowered.
void RecomputeUnlockKeys();

// The level (1 = the campaign's first scene) whose win opens campaign c, or 0 for one always open.
int UnlockingLevel(const CampaignInfo& c);
// The campaign whose progress key the unlock rule of c tests, or nullptr.
const CampaignInfo* UnlockingCampaign(const CampaignInfo& c);

// The campaign whose level-selection screen is scene i, or nullptr.
const CampaignInfo* CampaignOfLevelSelection(int i);

}  // namespace CampaignProgress
