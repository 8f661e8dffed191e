// The running battle counters and the battle statistics panel.
#include "stats/BattleStatistics.h"

#include <cmath>

#include <fmt/core.h>

#include "platform/Math.h"
#include "platform/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/GameStatistics.h"
#include "stats/WallClock.h"

// Keeps running counts of money spent and of units killed and lost, and writes them with the
// elapsed battle time into the panel's texts. The counters are static, so a new battle carries on
// from them until they are reset, and changes in spending also flow into the lifetime total. Start
// has to run before DisplayStatistics, because the elapsed time is measured from the moment it
// stores.
int BattleStatistics::_moneySpent = 0;
std::array<int, kStatCategoryCount> BattleStatistics::_unitsKilled{};
std::array<int, kStatCategoryCount> BattleStatistics::_unitsLost{};

namespace {
constexpr long long kSecondsPerHour = 3600;
constexpr long long kSecondsPerDay = 86400;
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("battle statistics counters", &BattleStatistics::ResetProcessCounters);
}  // namespace

void BattleStatistics::SetMoneySpent(int v) {
    // Going from 300 to 450 adds 150 to the lifetime total; a lower new value passes on a negative
    // difference.
    GameStatistics::SaveMoneySpent(Saturating::Sub(v, _moneySpent));
    _moneySpent = v;
}

void BattleStatistics::ResetProcessCounters() {
    // Cleared directly, because SetMoneySpent(0) would take the old count off the lifetime total.
    _moneySpent = 0;
    _unitsKilled.fill(0);
    _unitsLost.fill(0);
}

std::string BattleStatistics::FormatBattleTime(double seconds) {
    // A clock set back during the battle must not show a negative time.
    long long s = seconds > 0 ? (long long)std::floor(seconds) : 0;
    if (s < kSecondsPerHour) return fmt::format("{:02}:{:02}", s / 60, s % 60);
    // The hours wrap after a day: 90061 seconds leave 3661 and show as 01:01:01.
    return fmt::format("{:02}:{:02}:{:02}", (s % kSecondsPerDay) / kSecondsPerHour,
                       (s % kSecondsPerHour) / 60, s % 60);
}

void BattleStatistics::Start() {
    _dateStartTime = WallClock::Now();
}

void BattleStatistics::DisplayStatistics() {
    if (moneySpentTextUI) moneySpentTextUI->text = std::to_string(_moneySpent);
    if (timePlayedTextUI) timePlayedTextUI->text = FormatBattleTime(WallClock::Now() - _dateStartTime);
    const auto& names = UnitNamesTranslated()[size_t(LanguageRow(PlayerPrefs::GetInt("language", 0)))];
    std::string units, killed, lost;
    for (int c = 0; c < kStatCategoryCount; ++c) {
        units += names[size_t(c)] + "\n";
        killed += std::to_string(_unitsKilled[size_t(c)]) + "\n";
        lost += std::to_string(_unitsLost[size_t(c)]) + "\n";
    }
    if (unitsTextUI) unitsTextUI->text = units;
    if (unitsKilledTextUI) unitsKilledTextUI->text = killed;
    if (unitsLostTextUI) unitsLostTextUI->text = lost;
}
