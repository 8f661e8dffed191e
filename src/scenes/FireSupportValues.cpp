// Reads the explosion and fire-support values of the unit file, refusing values that are plainly typos.
#include "scenes/FireSupportValues.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "scenes/LevelDesc.h"
#include "scenes/UnitTemplates.h"

namespace {
using nlohmann::json;

// The limits below are inclusive, and 0 is the lower bound for every number read except gasDrift,
// which may run down to -kMostSpeed.
constexpr int kMostDamage = 1'000'000;  // hit points per hit
constexpr float kMostReach = 20;        // world units of a blast or a cloud
constexpr float kMostSeconds = 600;     // lifetimes, waits
constexpr float kMostSpeed = 20;        // world units per second
constexpr int kMostDirt = 200;          // clods per blast; each is a particle drawn every frame
constexpr int kMostShells = 50;         // shells a flare calls
constexpr float kMostScale = 5;

// Indexed by ExplosionSize, so the order must follow the enum: Mine is 3 and reads the "mine" row.
// A name missing at the end would leave a null pointer, from which ParseFireSupportTable would
// then build a string.
constexpr const char* kKeys[kExplosionSizeCount] = {"grenade", "mortar",    "tankShell",
                                                    "mine",    "artillery", "heavy"};

// The columns follow the member order of ExplosionValues: damage, width, height, dirt, smallest
// and largest crater scale, artillerySound, life. The rows follow ExplosionSize, so the last one,
// with damage 400, is Heavy.
FireSupportTable Defaults() {
    FireSupportTable t;
    // One row per size, read by its columns.
    // clang-format off
    t.explosions = {{
        {120, 1.3f, 0.7f, 12, 0.45f, 0.6f, false, 2},
        {130, 1.8f, 1.1f, 18, 0.7f, 0.9f, true, 2},
        {150, 1.6f, 0.9f, 16, 0.6f, 0.8f, true, 2},
        {200, 1.2f, 0.5f, 14, 0.5f, 0.7f, false, 2},
        {160, 2.2f, 1.4f, 24, 0.8f, 1.0f, true, 2.5f},
        {400, 5.0f, 2.9f, 48, 1.0f, 1.2f, true, 3},
    }};
    // clang-format on
    return t;
}

// A value beyond its range is refused with the block and the field; a value of the wrong type is ignored.
class Reader {
public:
    // Keeps a reference to the caller's error text, which must outlive the Reader. The first
    // refusal fills it, and later Real and Whole calls then return at once, so the message names
    // the first bad value.
    explicit Reader(std::string& error) : error_(error) {}
    void Real(const json& j, const std::string& where, const char* key, float& v, float lo, float hi) {
        auto it = j.find(key);
        if (!error_.empty() || it == j.end() || !it->is_number()) return;
        const double d = it->get<double>();
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // too. The bounds themselves pass: a craterMaxScale of 5 is kept and 5.1 is refused.
        if (!(d >= lo && d <= hi))
            error_ = fmt::format("units: {}.{} {} is outside {} to {}", where, key, d, lo, hi);
        else
            v = static_cast<float>(d);
    }
    void Whole(const json& j, const std::string& where, const char* key, int& v, int lo, int hi) {
        auto it = j.find(key);
        // Only JSON integers count here: 150.0 is a floating-point number to the parser and leaves
        // v as it was.
        if (!error_.empty() || it == j.end() || !it->is_number_integer()) return;
        // Read wide so that a huge number is refused rather than wrapped.
        const double d = it->get<double>();
        if (!(d >= lo && d <= hi))
            error_ = fmt::format("units: {}.{} {} is outside {} to {}", where, key, d, lo, hi);
        else
            v = int(d);
    }
    void Flag(const json& j, const char* key, bool& v) {
        auto it = j.find(key);
        if (it != j.end() && it->is_boolean()) v = it->get<bool>();
    }

private:
    std::string& error_;
};
}  // namespace

const char* ExplosionSizeKey(ExplosionSize s) {
    const int i = int(s);
    return i >= 0 && i < kExplosionSizeCount ? kKeys[i] : "";
}

// error must be empty on entry: text already in it makes the Reader skip every number and the
// function return false.
bool ParseFireSupportTable(const std::string& jsonText, FireSupportTable& out, std::string& error) {
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "units: not a JSON object";
        return false;
    }
    FireSupportTable t = Defaults();
    Reader r(error);
    if (auto e = j.find("explosions"); e != j.end() && e->is_object()) {
        for (int i = 0; i < kExplosionSizeCount; ++i) {
            auto row = e->find(kKeys[i]);
            if (row == e->end() || !row->is_object()) continue;
            ExplosionValues& v = t.explosions[size_t(i)];
            const std::string where = std::string("explosions.") + kKeys[i];
            r.Whole(*row, where, "damage", v.damage, 0, kMostDamage);
            r.Real(*row, where, "width", v.width, 0, kMostReach);
            r.Real(*row, where, "height", v.height, 0, kMostReach);
            r.Whole(*row, where, "dirt", v.dirt, 0, kMostDirt);
            r.Real(*row, where, "craterMinScale", v.craterMinScale, 0, kMostScale);
            r.Real(*row, where, "craterMaxScale", v.craterMaxScale, 0, kMostScale);
            r.Real(*row, where, "life", v.life, 0, kMostSeconds);
            r.Flag(*row, "artillerySound", v.artillerySound);
            // One scale may come from the file and the other from the defaults: a grenade row with
            // only craterMinScale 1.5 meets the default maximum 0.6, and the pair becomes 0.6 to
            // 1.5.
            if (v.craterMaxScale < v.craterMinScale) std::swap(v.craterMinScale, v.craterMaxScale);
        }
    }
    if (auto f = j.find("fireSupport"); f != j.end() && f->is_object()) {
        const std::string w = "fireSupport";
        r.Whole(*f, w, "shellDamagePerStep", t.shellDamagePerStep, 0, kMostDamage);
        r.Real(*f, w, "shellWidth", t.shellWidth, 0, kMostReach);
        r.Real(*f, w, "shellHeight", t.shellHeight, 0, kMostReach);
        r.Real(*f, w, "shellFallTime", t.shellFallTime, 0, kMostSeconds);
        r.Whole(*f, w, "enemyShellDamage", t.enemyShellDamage, 0, kMostDamage);
        r.Whole(*f, w, "gasMortalityRate", t.gasMortalityRate, 0, kMostDamage);
        r.Real(*f, w, "gasLife", t.gasLife, 0, kMostSeconds);
        r.Real(*f, w, "gasDrift", t.gasDrift, -kMostSpeed, kMostSpeed);
        r.Real(*f, w, "gasWidth", t.gasWidth, 0, kMostReach);
        r.Real(*f, w, "flareTimer", t.flareTimer, 0, kMostSeconds);
        r.Whole(*f, w, "flareMinShells", t.flareMinShells, 0, kMostShells);
        r.Whole(*f, w, "flareMaxShells", t.flareMaxShells, 0, kMostShells);
    }
    // out is assigned only after every value has passed, so one refused value leaves the caller's
    // table untouched, including the fields read before it.
    if (!error.empty()) return false;
    out = t;
    return true;
}

const FireSupportTable& FireSupport() {
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // ReloadLevels does not refresh it.
    static const FireSupportTable table =
        ReadUnitsBlock("fire-support values", Defaults(), &ParseFireSupportTable);
    return table;
}
