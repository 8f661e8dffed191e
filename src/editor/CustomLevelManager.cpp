// The process-wide level settings of the editor controller.
#include "editor/CustomLevelManager.h"

void CustomLevelManager::ResetLevelSettings() {
    levelPlayerCountry = 0;
    levelEnemyCountry = 0;
    levelStartMoney = 0;
    levelDifficulty = 0;
    unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
    levelMapType = 0;
    levelLength = 0;
    levelWeather = 0;
    levelCreativeGameType = 0;
}
