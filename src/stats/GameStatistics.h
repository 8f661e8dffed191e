// GameStatistics: the lifetime totals in the preferences store and the lifetime statistics screen.
#pragma once
#include <array>
#include <string>

#include "battle/Vocabulary.h"
#include "platform/Component.h"
#include "platform/UI.h"

class GameStatistics : public Behaviour<GameStatistics> {
public:
    static inline const std::string _totalMoneySpentSaveKey = "TotalMoneySpentSaveKey";
    static inline const std::string _totalTimePlayedSaveKey = "TotalTimePlayedSaveKey";
    static inline const std::string _riflemenKilledSaveKey = "RiflemenKilledSaveKey";
    static inline const std::string _asssaultKilledSaveKey = "AsssaultKilledSaveKey";
    static inline const std::string _machinegunnersKilledSaveKey = "MachinegunnersKilledSaveKey";
    static inline const std::string _specialmenKilledSaveKey = "SpecialmenKilledSaveKey";
    static inline const std::string _vehiclesKilledSaveKey = "VehiclesKilledSaveKey";
    static inline const std::string _riflemenLostSaveKey = "RiflemenLostSaveKey";
    static inline const std::string _asssaultLostSaveKey = "AsssaultLostSaveKey";
    static inline const std::string _machinegunnersLostSaveKey = "MachinegunnersLostSaveKey";
    static inline const std::string _specialmenLostSaveKey = "SpecialmenLostSaveKey";
    static inline const std::string _vehiclesLostSaveKey = "VehiclesLostSaveKey";
    // By category, for the death accounting.
    static const std::string& KilledKey(int category);
    static const std::string& LostKey(int category);

    static int GetUnitInfo(const std::string& saveKey);
    static void SaveUnitInfo(const std::string& saveKey);
    static void SaveMoneySpent(int moneySpent);
    static int GetMoneySpent();
    // Adds the real time not yet saved in this run; calling it again adds only what passed since.
    static void SaveTimePlayed();
    static long long GetTimePlayed();  // seconds
    // Whole seconds of this run that no save has added yet.
    static long long UnsavedSeconds();
    // Forgets what this run has saved (a new run clock, tests).
    static void ResetRunClock();
    // "mm:ss", "hh:mm:ss" or "d:hh:mm:ss".
    static std::string FormatLifetime(long long seconds);

    Ref<Text> unitsKilledTextUI, unitsLostTextUI, unitsTextUI, moneySpentTextUI, timePlayedTextUI;
    Ref<GameObject> statisticsPanel;
    void DisplayStatistics();
    void Update() override;

private:
    static long long _secondsSavedThisRun;  // defined with its reset in the .cpp
};

// The category names in the five display languages (row = "language", column = category).
constexpr int kLanguageCount = 5;
const std::array<std::array<std::string, kStatCategoryCount>, kLanguageCount>& UnitNamesTranslated();
// The table row for a "language" value; an unknown value reads as English.
constexpr int LanguageRow(int language) {
    return language >= 0 && language < kLanguageCount ? language : 0;
}
