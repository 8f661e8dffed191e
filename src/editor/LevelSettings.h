// The level settings of a custom level as one value, their value domains and the names screens show.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "battle/Vocabulary.h"

struct LevelSettings {
    int playerCountry = 0;
    int enemyCountry = 0;
    int startMoney = 0;
    int difficulty = 0;                                               // 0 Easy, 1 Medium, 2 Hard, 3 Insane
    std::array<int, kUnitKindCount> include = {1, 0, 0, 0, 0, 0, 0};  // 1 = the kind takes part
    int mapType = 0;                                                  // 0 Mud, 1 Grass, 2 Snow, 3 Desert
    int length = 0;                                                   // 0 Small, 1 Medium, 2 Large, 3 Huge
    int weather = 0;  // 0 Sunny, 1 Rain, 2 Sandstorm, 3 Snowstorm, 4 Snow

    // The process-wide settings of the editor controller, and back.
    static LevelSettings Current();
    void Apply() const;

    // The first field outside its domain ("difficulty 7 is not 0 to 3"), nullopt when all are inside.
    // A level read from outside (a slot, the service) indexes sprite tables with these, so a level with a
    // value outside is refused rather than shown.
    std::optional<std::string> DomainError() const;

    bool operator==(const LevelSettings&) const = default;
};

constexpr int kDifficultyCount = 4;
constexpr int kLevelLengthCount = 4;

// The names every screen shows for a setting's value; nullptr outside the table, so that a caller leaves
// its label as it was.
const char* MapTypeDisplayName(int mapType);
const char* LevelLengthDisplayName(int length);
const char* WeatherDisplayName(int weather);
const char* DifficultyDisplayName(int difficulty);
