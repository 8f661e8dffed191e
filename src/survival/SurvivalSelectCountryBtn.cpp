// Choosing the survival country: the choice is stored for the survival scene's buttons and director,
// and the enemy alliance follows the side the country fought on.
#include "survival/SurvivalSelectCountryBtn.h"

#include "battle/UnitID.h"
#include "battle/Vocabulary.h"
#include "platform/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "survival/SurvivalEnemyGameHandler.h"

void SurvivalSelectCountryBtn::Start() {
    if (highscoreSaveName.empty()) highscoreSaveName = kHighscoreKeyPrefix + std::to_string(countryID);
    if (highscoreTxt)
        highscoreTxt->text =
            std::to_string(PlayerPrefs::GetInt(highscoreSaveName, 0)) + "/" + std::to_string(kWavesShown);
}

void SurvivalSelectCountryBtn::SelectCountryBtnClicked() {
    PlayerPrefs::SetInt(UnitID::kChoosenCountryKey, countryID);
    SurvivalEnemyGameHandler::enemyFactionToSpawn = isCentralPower ? 0 : 1;
    SceneManager::LoadScene(Scenes::Survival);
}
