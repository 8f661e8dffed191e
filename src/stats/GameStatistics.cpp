// The lifetime statistics in the preferences store, the time played and the lifetime screen.
#include "stats/GameStatistics.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ProcessState.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"

// Keeps lifetime totals as integers in the preferences store, one key per figure, and shows them
// on the statistics screen. Kills, losses and spending are read, added to and written back at
// once, while play time is worked out from a run clock. _secondsSavedThisRun marks how much of
// that clock is already stored, so the time shown is the stored total plus what lies past the
// mark. Saving moves the mark; displaying leaves it alone.
long long GameStatistics::_secondsSavedThisRun = 0;

namespace {
constexpr long long kSecondsPerHour = 3600;
constexpr long long kSecondsPerDay = 86400;

// A category out of range yields an empty key, which GetUnitInfo reads as 0 and SaveUnitInfo
// ignores. That key is static because the caller receives a reference to it.
const std::string& Key(const std::array<const std::string*, kStatCategoryCount>& keys, int category) {
    static const std::string none;
    return category >= 0 && category < kStatCategoryCount ? *keys[size_t(category)] : none;
}

// Whole seconds played since the application started (real time in the foreground, a suspension left
// out), rounded to the nearest.
long long RunSeconds() {
    // A negative clock counts as 0; 59.4 seconds give 59 and 59.5 give 60.
    return std::llround(std::max(0.0, Time::playedRealtime()));
}
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("lifetime play clock", &GameStatistics::ResetRunClock);
}  // namespace

// Rows follow the language number and columns the category number. Row 0 also serves unknown
// languages, so it has to stay the English one.
const std::array<std::array<std::string, kStatCategoryCount>, kLanguageCount>& UnitNamesTranslated() {
    static const std::array<std::array<std::string, kStatCategoryCount>, kLanguageCount> names = {{
        {"Riflemen", "Assault", "Machinegunners", "Specialmen", "Vehicles"},
        {"Стрельцы", "Штурмовиков", "Пулеметчики", "Специальные подразделения", "Транспортных средств"},
        {"Fusiliers", "Stormtroopers", "Mitrailleurs", "Unités spéciales", "Véhicules"},
        {"Tiradores", "Asalto", "Ametralladoras", "Unidades especiales", "Vehículos"},
        {"步枪手", "冲锋 队", "机枪手", "特种部队", "车辆"},
    }};
    return names;
}

const std::string& GameStatistics::KilledKey(int category) {
    // The order has to match LostKey and the columns of UnitNamesTranslated, since
    // DisplayStatistics uses one index for all three.
    return Key({&_riflemenKilledSaveKey, &_asssaultKilledSaveKey, &_machinegunnersKilledSaveKey,
                &_specialmenKilledSaveKey, &_vehiclesKilledSaveKey},
               category);
}

const std::string& GameStatistics::LostKey(int category) {
    return Key({&_riflemenLostSaveKey, &_asssaultLostSaveKey, &_machinegunnersLostSaveKey,
                &_specialmenLostSaveKey, &_vehiclesLostSaveKey},
               category);
}

int GameStatistics::GetUnitInfo(const std::string& saveKey) {
    if (saveKey.empty()) return 0;
    // Reading a missing key also writes it, so the first display creates an entry of 0 for each
    // category.
    if (!PlayerPrefs::HasKey(saveKey)) PlayerPrefs::SetInt(saveKey, 0);
    return PlayerPrefs::GetInt(saveKey, 0);
}

void GameStatistics::SaveUnitInfo(const std::string& saveKey) {
    if (saveKey.empty()) return;
    PlayerPrefs::SetInt(saveKey, Saturating::Add(GetUnitInfo(saveKey), 1));
}

void GameStatistics::SaveMoneySpent(int moneySpent) {
    // The amount can be negative, when the battle counter is set to a lower value.
    PlayerPrefs::SetInt(_totalMoneySpentSaveKey, Saturating::Add(GetMoneySpent(), moneySpent));
}

int GameStatistics::GetMoneySpent() {
    return PlayerPrefs::GetInt(_totalMoneySpentSaveKey, 0);
}

// Each save adds only the whole seconds of this run that earlier saves have not added, so going to the
// background, quitting and any later save together count every stretch of the run exactly once.
void GameStatistics::SaveTimePlayed() {
    long long run = RunSeconds();
    // A run clock that started again (never in the game, but tests reset it) has nothing owed yet.
    long long add = std::max(0LL, run - _secondsSavedThisRun);
    // The mark moves even when nothing is added. With 100 seconds marked and a clock restarted at
    // 5, this call adds 0 and marks 5, so a save at 12 adds 7.
    _secondsSavedThisRun = run;
    if (add == 0) return;
    // The sum is made in long long and only then brought into the range of the stored int.
    PlayerPrefs::SetInt(_totalTimePlayedSaveKey, Saturating::Clamp(GetTimePlayed() + add));
}

long long GameStatistics::GetTimePlayed() {
    return PlayerPrefs::GetInt(_totalTimePlayedSaveKey, 0);
}

long long GameStatistics::UnsavedSeconds() {
    return std::max(0LL, RunSeconds() - _secondsSavedThisRun);
}

void GameStatistics::ResetRunClock() {
    _secondsSavedThisRun = 0;
}

std::string GameStatistics::FormatLifetime(long long seconds) {
    long long s = std::max(0LL, seconds);
    if (s < kSecondsPerHour) return fmt::format("{:02}:{:02}", s / 60, s % 60);
    if (s < kSecondsPerDay)
        return fmt::format("{:02}:{:02}:{:02}", s / kSecondsPerHour, (s % kSecondsPerHour) / 60, s % 60);
    // Days are neither padded nor wrapped: 90061 seconds show as 1:01:01:01.
    return fmt::format("{}:{:02}:{:02}:{:02}", s / kSecondsPerDay, (s % kSecondsPerDay) / kSecondsPerHour,
                       (s % kSecondsPerHour) / 60, s % 60);
}

void GameStatistics::DisplayStatistics() {
    if (moneySpentTextUI) moneySpentTextUI->text = std::to_string(GetMoneySpent());
    const auto& names = UnitNamesTranslated()[size_t(LanguageRow(PlayerPrefs::GetInt("language", 0)))];
    std::string units, killed, lost;
    for (int c = 0; c < kStatCategoryCount; ++c) {
        units += names[size_t(c)] + "\n";
        killed += std::to_string(GetUnitInfo(KilledKey(c))) + "\n";
        lost += std::to_string(GetUnitInfo(LostKey(c))) + "\n";
    }
    if (unitsTextUI) unitsTextUI->text = units;
    if (unitsKilledTextUI) unitsKilledTextUI->text = killed;
    if (unitsLostTextUI) unitsLostTextUI->text = lost;
    // A save shifts seconds from the second term to the first, so the shown time does not jump:
    // 500 stored and 20 unsaved read as 520 before and after.
    if (timePlayedTextUI) timePlayedTextUI->text = FormatLifetime(GetTimePlayed() + UnsavedSeconds());
}

void GameStatistics::Update() {
    // Only the time is refreshed each frame, and only while the panel is visible; the other
    // figures change when DisplayStatistics is called.
    if (!statisticsPanel || !statisticsPanel->activeInHierarchy() || !timePlayedTextUI) return;
    timePlayedTextUI->text = FormatLifetime(GetTimePlayed() + UnsavedSeconds());
}
