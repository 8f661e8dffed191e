// The process-wide level settings of the editor controller.
#include "editor/CustomLevelManager.h"
#include "platform/ProcessState.h"

int CustomLevelManager::levelPlayerCountry = 0;
int CustomLevelManager::levelEnemyCountry = 0;
int CustomLevelManager::levelStartMoney = 0;
int CustomLevelManager::levelDifficulty = 0;
std::array<int, kUnitKindCount> CustomLevelManager::unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
int CustomLevelManager::levelMapType = 0;
int CustomLevelManager::levelLength = 0;
int CustomLevelManager::levelWeather = 0;
int CustomLevelManager::levelCreativeGameType = 0;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("custom level settings", &CustomLevelManager::ResetLevelSettings);
}  // namespace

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
