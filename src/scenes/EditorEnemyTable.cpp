// Reads the custom-level enemy's difficulty table, refusing values that are plainly typos.
#include "scenes/EditorEnemyTable.h"

#include <fstream>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "scenes/LevelDesc.h"

namespace {
using nlohmann::json;

// Both limits are inclusive: 600 is accepted and 601 refused.
constexpr double kMostSeconds = 600;  // a first wave or a pause
constexpr int kMostPerWave = 50;      // units in one wave

// The same values as the shipped file, so that a damaged file still gives a level worth playing.
EditorEnemyTable BuiltIn() {
    // clang-format off
    return {{
        {"Easy",   {30, 60, 90, 120, 180}, {35, 60, 90, 110, 180}, {1, 1, 1, 1, 1}, {3, 2, 2, 2, 2}},
        {"Medium", {20, 45, 60, 90, 120},  {26, 45, 65, 80, 130},  {2, 1, 1, 1, 1}, {4, 3, 2, 2, 2}},
        {"Hard",   {12, 30, 45, 60, 90},   {20, 36, 50, 60, 100},  {3, 2, 1, 1, 1}, {5, 4, 3, 2, 2}},
        {"Insane", {6, 18, 30, 40, 60},    {15, 26, 38, 45, 70},   {4, 3, 2, 1, 1}, {7, 5, 3, 3, 2}},
    }};
    // clang-format on
}

// Reads one row of N numbers, each from lo to hi inclusive, and names the faulty field in error.
// Values go into out one at a time, so a row that fails halfway leaves out partly written; the
// caller therefore reads into a scratch table.
template <class T, size_t N>
bool ReadRow(const json& rec, const std::string& where, const char* key, std::array<T, N>& out, double lo,
             double hi, std::string& error) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_array() || it->size() != N) {
        error = fmt::format("{}.{}: needs {} numbers, one per unit kind", where, key, N);
        return false;
    }
    for (size_t k = 0; k < N; ++k) {
        const json& v = (*it)[k];
        // A whole-number row refuses 2.5 and also 2.0, which the parser stores as floating point.
        // A float row takes 35 as well as 35.5.
        if (!v.is_number() || (std::is_integral_v<T> && !v.is_number_integer())) {
            error = fmt::format("{}.{}[{}]: not a {}", where, key, k,
                                std::is_integral_v<T> ? "whole number" : "number");
            return false;
        }
        const double d = v.get<double>();
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is refused too.
        if (!(d >= lo && d <= hi)) {
            error = fmt::format("{}.{}[{}]: {} is outside {} to {}", where, key, k, d, lo, hi);
            return false;
        }
        // The range check has already run, so the conversion to int cannot overflow.
        out[k] = static_cast<T>(d);
    }
    return true;
}
}  // namespace

bool ReadEditorEnemyTable(const std::string& path, EditorEnemyTable& table, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the test
    // below catches.
    json j = json::parse(in, nullptr, false);
    auto recs = j.is_object() ? j.find("difficulties") : j.end();
    // The order matters: recs may be dereferenced only after it is known not to be the end
    // iterator.
    if (j.is_discarded() || recs == j.end() || !recs->is_array() || recs->size() != kEditorDifficultyCount) {
        error = path + ": needs \"difficulties\", four records from Easy to Insane";
        return false;
    }
    // Records collect here, so that a failure in the third one does not leave the caller's table
    // half replaced.
    EditorEnemyTable t;
    for (int d = 0; d < kEditorDifficultyCount; ++d) {
        const json& rec = (*recs)[size_t(d)];
        const std::string where = fmt::format("{}: difficulties[{}]", path, d);
        if (!rec.is_object()) {
            error = where + ": not a record";
            return false;
        }
        EditorEnemyRecord& r = t[size_t(d)];
        // The name is optional: when it is absent or not a string, it stays empty and the record
        // is still accepted.
        if (auto n = rec.find("levelDifficulty"); n != rec.end() && n->is_string()) r.levelDifficulty = *n;
        // The chain stops at the first row that fails, so error describes that row.
        if (!ReadRow(rec, where, "timeBeforeFirstSpawn", r.timeBeforeFirstSpawn, 0, kMostSeconds, error) ||
            !ReadRow(rec, where, "spawnRate", r.spawnRate, 0, kMostSeconds, error) ||
            !ReadRow(rec, where, "soldiersToSpawnPerWaveMin", r.soldiersToSpawnPerWaveMin, 0, kMostPerWave,
                     error) ||
            !ReadRow(rec, where, "soldiersToSpawnPerWaveMax", r.soldiersToSpawnPerWaveMax, 0, kMostPerWave,
                     error))
            return false;
        // Needs both rows complete, hence after the reads. Equal values pass: 4 and 4 is accepted,
        // 4 and 3 is refused.
        for (int k = 0; k < CustomLevelEnemyGameHandler::kKinds; ++k)
            if (r.soldiersToSpawnPerWaveMax[size_t(k)] < r.soldiersToSpawnPerWaveMin[size_t(k)]) {
                error = fmt::format("{}: kind {} has a wave maximum below its minimum", where, k);
                return false;
            }
    }
    // The one place where the caller's table changes, reached after all four records have passed.
    table = t;
    return true;
}

const EditorEnemyTable& EditorEnemy() {
    // Initialised on the first call and kept for the rest of the run, so later edits to the file
    // have no effect until a restart.
    static const EditorEnemyTable table = [] {
        EditorEnemyTable t = BuiltIn();
        std::string error;
        // t already holds the built-in values, and a failed read leaves them untouched.
        if (!ReadEditorEnemyTable(DataDirectory() + "/editor_enemy.json", t, error))
            Log::Warn("{}; the custom levels' enemy keeps its built-in table", error);
        return t;
    }();
    return table;
}
