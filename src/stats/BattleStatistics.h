// BattleStatistics: the running battle counters (money spent, units killed and lost) and their panel.
#pragma once
#include <array>
#include <string>

#include "battle/Vocabulary.h"
#include "platform/Component.h"
#include "platform/UI.h"

class BattleStatistics : public Behaviour<BattleStatistics> {
public:
    // Process-wide: they live from application start to its end, across battles.
    static int MoneySpent() { return _moneySpent; }
    // Carries the difference into the lifetime total before storing the new value.
    static void SetMoneySpent(int v);
    static std::array<int, kStatCategoryCount>& UnitsKilled() { return _unitsKilled; }
    static std::array<int, kStatCategoryCount>& UnitsLost() { return _unitsLost; }
    static void ResetProcessCounters();  // application start (tests)

    double _dateStartTime = 0;  // wall-clock seconds when the battle scene started
    Ref<Text> moneySpentTextUI, timePlayedTextUI, unitsTextUI, unitsKilledTextUI, unitsLostTextUI;
    Ref<GameObject> _userInterfacePanel;

    void DisplayStatistics();
    // "mm:ss" under an hour, else "hh:mm:ss" with the hours of the day part.
    static std::string FormatBattleTime(double seconds);

    void Start() override;

private:
    // Defined with their reset in the .cpp.
    static int _moneySpent;
    static std::array<int, kStatCategoryCount> _unitsKilled;
    static std::array<int, kStatCategoryCount> _unitsLost;
};
