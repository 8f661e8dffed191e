// The level settings as one value: copying to and from the editor controller, domains, display names.
#include "editor/LevelSettings.h"

#include "editor/CustomLevelManager.h"

namespace {

// In these four tables the position is the number stored in level strings, so reordering a table
// would rename the settings of saved levels. New names go at the end, together with the count.
constexpr const char* kMapTypeNames[kMapTypeCount] = {"Mud", "Grass", "Snow", "Desert"};
constexpr const char* kLengthNames[kLevelLengthCount] = {"Small", "Medium", "Large", "Huge"};
constexpr const char* kWeatherNames[kWeatherCount] = {"Sunny", "Rain", "Sandstorm", "Snowstorm", "Snow"};
constexpr const char* kDifficultyNames[kDifficultyCount] = {"Easy", "Medium", "Hard", "Insane"};

// N comes from the array itself, so the bound always fits the table passed in, and a negative
// value gives nullptr as well.
template <int N>
const char* NameOf(const char* const (&names)[N], int value) {
    return value >= 0 && value < N ? names[value] : nullptr;
}

// count is one past the highest value allowed: weather 5 with a count of 5 gives "weather 5 is not
// 0 to 4". nullopt means the value is fine.
std::optional<std::string> Outside(const char* field, int value, int count) {
    if (value >= 0 && value < count) return std::nullopt;
    return std::string(field) + " " + std::to_string(value) + " is not 0 to " + std::to_string(count - 1);
}

}  // namespace

const char* MapTypeDisplayName(int mapType) {
    return NameOf(kMapTypeNames, mapType);
}
const char* LevelLengthDisplayName(int length) {
    return NameOf(kLengthNames, length);
}
const char* WeatherDisplayName(int weather) {
    return NameOf(kWeatherNames, weather);
}
const char* DifficultyDisplayName(int difficulty) {
    return NameOf(kDifficultyNames, difficulty);
}

// A snapshot: later changes to the controller's settings do not reach the value returned. A new
// setting has to be added both here and in Apply, or a round trip loses it.
LevelSettings LevelSettings::Current() {
    LevelSettings s;
    s.playerCountry = CustomLevelManager::levelPlayerCountry;
    s.enemyCountry = CustomLevelManager::levelEnemyCountry;
    s.startMoney = CustomLevelManager::levelStartMoney;
    s.difficulty = CustomLevelManager::levelDifficulty;
    s.include = CustomLevelManager::unitsAndFireSupportInclude;
    s.mapType = CustomLevelManager::levelMapType;
    s.length = CustomLevelManager::levelLength;
    s.weather = CustomLevelManager::levelWeather;
    return s;
}

// Copies without checking, so values from outside must pass DomainError first, as those from
// ReadSettings have.
void LevelSettings::Apply() const {
    CustomLevelManager::levelPlayerCountry = playerCountry;
    CustomLevelManager::levelEnemyCountry = enemyCountry;
    CustomLevelManager::levelStartMoney = startMoney;
    CustomLevelManager::levelDifficulty = difficulty;
    CustomLevelManager::unitsAndFireSupportInclude = include;
    CustomLevelManager::levelMapType = mapType;
    CustomLevelManager::levelLength = length;
    CustomLevelManager::levelWeather = weather;
}

// Stops at the first bad field, in the order of the level string, so one message names one field
// even when several are wrong.
std::optional<std::string> LevelSettings::DomainError() const {
    if (auto e = Outside("player country", playerCountry, kPlayerCountryCount)) return e;
    if (auto e = Outside("enemy country", enemyCountry, kEnemyCountryCount)) return e;
    // An amount and not a table index, so it has a lower bound only.
    if (startMoney < 0) return "start money " + std::to_string(startMoney) + " is below 0";
    if (auto e = Outside("difficulty", difficulty, kDifficultyCount)) return e;
    // A flag has two values, hence the count of 2: unit kind 3 with 2 gives "unit kind 3 flag 2 is
    // not 0 to 1".
    for (int k = 0; k < kUnitKindCount; ++k)
        if (auto e = Outside(("unit kind " + std::to_string(k) + " flag").c_str(), include[k], 2)) return e;
    if (auto e = Outside("map type", mapType, kMapTypeCount)) return e;
    if (auto e = Outside("length", length, kLevelLengthCount)) return e;
    if (auto e = Outside("weather", weather, kWeatherCount)) return e;
    return std::nullopt;
}
