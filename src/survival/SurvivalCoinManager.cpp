// The survival points label: read once when it starts, written through when the points change.
#include "survival/SurvivalCoinManager.h"

#include <string>

#include "platform/prefs/PlayerPrefs.h"

void SurvivalCoinManager::Start() {
    survivalCoins = PlayerPrefs::HasKey(kSurvivalPointsKey) ? PlayerPrefs::GetInt(kSurvivalPointsKey) : 0;
    if (survivalCoinTxt) survivalCoinTxt->text = std::to_string(survivalCoins);
}

void SurvivalCoinManager::SurvivalCoins(int value) {
    survivalCoins = value;
    PlayerPrefs::SetInt(kSurvivalPointsKey, value);
    if (survivalCoinTxt) survivalCoinTxt->text = std::to_string(survivalCoins);
}
