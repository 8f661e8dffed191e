// Reading the battle level descriptions from data/levels.json, with campaign defaults and safe fallbacks.
#include "scenes/LevelDesc.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "battle/Vocabulary.h"
#include "platform/Log.h"
#include "platform/Math.h"

#ifndef FIRESTEP_DATA_DIR
#define FIRESTEP_DATA_DIR "data"
#endif

namespace {
using nlohmann::json;

constexpr float kShortestLength = 12.0f;  // world units; a shorter battlefield leaves no room for a battle
constexpr float kLongestLength = 400.0f;

// Money and counts a level may hold; beyond these the battle's sums could overflow.
constexpr int kMostMoney = 1'000'000;          // funds, prices
constexpr int kMostIncome = 100'000;           // funds per income step
constexpr int kMostUnitsPerPurchase = 100;     // units
constexpr int kMostUnitSlots = 1000;           // index into the spawner's templates
constexpr float kMostIncomeInterval = 3600;    // seconds
constexpr float kFarthestPlacement = 100'000;  // world units from the origin

// Each reader leaves the value alone when the field is missing or of another type. A number beyond what
// the field's type holds is kept at the end of that type's range, so the range check below refuses it
// instead of a conversion quietly wrapping it.
void Read(const json& j, const char* key, int& v) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    if (it->is_number_unsigned())
        v = Saturating::Clamp(
            static_cast<long long>(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT64_MAX)));
    else
        v = Saturating::Clamp(it->get<std::int64_t>());
}
void Read(const json& j, const char* key, float& v) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double d = it->get<double>();
    v = std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
        : d > 0                                           ? std::numeric_limits<float>::infinity()
                                                          : -std::numeric_limits<float>::infinity();
}
void Read(const json& j, const char* key, bool& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) v = it->get<bool>();
}
void Read(const json& j, const char* key, std::string& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) v = it->get<std::string>();
}

void ReadButtons(const json& j, std::vector<BuyButtonDesc>& out) {
    auto it = j.find("buttons");
    if (it == j.end() || !it->is_array()) return;
    out.clear();
    for (const json& b : *it) {
        if (!b.is_object()) continue;
        BuyButtonDesc d;
        Read(b, "kind", d.kind);
        Read(b, "name", d.name);
        Read(b, "unitIdentification", d.unitIdentification);
        Read(b, "amountOfUnitsToSpawn", d.amountOfUnitsToSpawn);
        Read(b, "unitPrice", d.unitPrice);
        Read(b, "includeUnit", d.includeUnit);
        Read(b, "unitNameSaved", d.unitNameSaved);
        Read(b, "operation", d.operation);
        out.push_back(d);
    }
}

void ReadTrenches(const json& j, std::vector<TrenchDesc>& out) {
    auto it = j.find("trenches");
    if (it == j.end() || !it->is_array()) return;
    out.clear();
    for (const json& t : *it) {
        if (!t.is_object()) continue;
        TrenchDesc d;
        Read(t, "x", d.x);
        Read(t, "owner", d.owner);
        if (d.owner != "player" && d.owner != "forward" && d.owner != "enemy") continue;
        out.push_back(d);
    }
}

void ReadEnemies(const json& j, std::vector<EnemyPlacement>& out) {
    auto it = j.find("enemies");
    if (it == j.end() || !it->is_array()) return;
    out.clear();
    for (const json& e : *it) {
        if (!e.is_object()) continue;
        EnemyPlacement d;
        Read(e, "kind", d.kind);
        Read(e, "x", d.x);
        Read(e, "y", d.y);
        out.push_back(d);
    }
}

// Everything but the scene index and the name, so that campaign defaults and levels share one reader.
void ReadLayout(const json& j, LevelDesc& d) {
    Read(j, "campaign", d.campaign);
    Read(j, "mapType", d.mapType);
    Read(j, "length", d.length);
    Read(j, "weather", d.weather);
    Read(j, "playerArmy", d.playerArmy);
    Read(j, "enemyArmy", d.enemyArmy);
    Read(j, "playerCountry", d.playerCountry);
    Read(j, "enemyCountry", d.enemyCountry);
    Read(j, "startFunds", d.startFunds);
    Read(j, "fundsRate", d.fundsRate);
    Read(j, "fundsRepeat", d.fundsRepeat);
    Read(j, "artilleryPrice", d.artilleryPrice);
    Read(j, "gasPrice", d.gasPrice);
    Read(j, "enemyArtilleryActivated", d.enemyArtilleryActivated);
    Read(j, "unlockNewUnit", d.unlockNewUnit);
    Read(j, "unitUnlockedName", d.unitUnlockedName);
    Read(j, "unlockedUnitText", d.unlockedUnitText);
    Read(j, "unlockedUnitSprite", d.unlockedUnitSprite);
    ReadButtons(j, d.buttons);
    ReadTrenches(j, d.trenches);
    ReadEnemies(j, d.enemies);
}

// Values whose sums the battle keeps (money, counts, positions) must lie in their range, or the entry is
// refused: a level with such a value is a damaged file, not a design. Returns what is wrong, "" if nothing.
std::string OutOfRange(const LevelDesc& d) {
    std::string wrong;
    auto whole = [&](const std::string& field, int v, int lo, int hi) {
        if (wrong.empty() && (v < lo || v > hi))
            wrong = field + " " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
                    std::to_string(hi);
    };
    auto real = [&](const std::string& field, float v, float lo, float hi) {
        if (wrong.empty() && !(v >= lo && v <= hi))
            wrong = fmt::format("{} {} is outside {} to {}", field, v, lo, hi);
    };
    whole("startFunds", d.startFunds, 0, kMostMoney);
    whole("fundsRate", d.fundsRate, 0, kMostIncome);
    real("fundsRepeat", d.fundsRepeat, 0, kMostIncomeInterval);
    whole("artilleryPrice", d.artilleryPrice, 0, kMostMoney);
    whole("gasPrice", d.gasPrice, 0, kMostMoney);
    for (size_t i = 0; i < d.buttons.size(); ++i) {
        const BuyButtonDesc& b = d.buttons[i];
        const std::string at = "buttons[" + std::to_string(i) + "].";
        whole(at + "unitPrice", b.unitPrice, 0, kMostMoney);
        whole(at + "amountOfUnitsToSpawn", b.amountOfUnitsToSpawn, 0, kMostUnitsPerPurchase);
        whole(at + "unitIdentification", b.unitIdentification, 0, kMostUnitSlots);
    }
    for (size_t i = 0; i < d.enemies.size(); ++i) {
        const std::string at = "enemies[" + std::to_string(i) + "].";
        real(at + "x", d.enemies[i].x, -kFarthestPlacement, kFarthestPlacement);
        real(at + "y", d.enemies[i].y, -kFarthestPlacement, kFarthestPlacement);
    }
    for (size_t i = 0; i < d.trenches.size(); ++i)
        real("trenches[" + std::to_string(i) + "].x", d.trenches[i].x, -kFarthestPlacement,
             kFarthestPlacement);
    real("length", d.length, -kFarthestPlacement, kFarthestPlacement);
    return wrong;
}

// Values the battle builder could not use are brought into range.
void Sanitise(LevelDesc& d) {
    if (!(d.length >= kShortestLength)) d.length = kShortestLength;  // also catches NaN
    if (d.length > kLongestLength) d.length = kLongestLength;
    if (d.mapType < 0 || d.mapType > 3) d.mapType = 0;
    if (d.weather < 0 || d.weather > 4) d.weather = 0;
    if (d.playerCountry < 0 || d.playerCountry >= kPlayerCountryCount) d.playerCountry = 0;
    if (d.enemyCountry < 0 || d.enemyCountry >= kEnemyCountryCount) d.enemyCountry = 0;
    if (d.startFunds < 0) d.startFunds = 0;
    float farEnd = Battlefield::kPlayerEndX + d.length;
    std::erase_if(d.trenches,
                  [&](const TrenchDesc& t) { return !(t.x > Battlefield::kPlayerEndX && t.x < farEnd); });
}

void PlainTrenches(LevelDesc& d) {
    float farEnd = Battlefield::kPlayerEndX + d.length;
    d.trenches = {
        {-3.0f, "player"}, {(Battlefield::kPlayerEndX + farEnd) / 2, "forward"}, {farEnd - 7.0f, "enemy"}};
}

bool HasTrenches(const json& j) {
    return j.is_object() && j.contains("trenches");
}

// The plain layout of a campaign level: the player trench near home, one trench to take in the middle
// and the enemy's trench in front of the far end.
LevelDesc PlainLevel(int sceneIndex) {
    LevelDesc d;
    d.sceneIndex = sceneIndex;
    const CampaignInfo* c = CampaignOfScene(sceneIndex);
    if (c) {
        d.campaign = c->name;
        d.name = std::string(c->name) + " " + std::to_string(sceneIndex - c->firstLevel + 1);
    } else {
        d.name = "Battle";
    }
    PlainTrenches(d);
    return d;
}

std::unique_ptr<std::vector<LevelDesc>>& Cache() {
    static std::unique_ptr<std::vector<LevelDesc>> levels;
    return levels;
}

const std::vector<LevelDesc>& Loaded() {
    auto& cache = Cache();
    if (cache) return *cache;
    cache = std::make_unique<std::vector<LevelDesc>>();
    std::string path = DataDirectory() + "/levels.json";
    std::ifstream in(path);
    if (!in) {
        Log::Warn("no level data at {}; battles use their plain layout", path);
        return *cache;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseLevels(text.str(), *cache, error))
        Log::Warn("{}: {}; battles use their plain layout", path, error);
    return *cache;
}
}  // namespace

bool ParseLevels(const std::string& jsonText, std::vector<LevelDesc>& out, std::string& error) {
    out.clear();
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_array()) {
        error = "no \"levels\" list";
        return false;
    }
    auto campaigns = root.find("campaigns");
    int entry = -1;
    for (const json& l : *levels) {
        ++entry;
        if (!l.is_object()) continue;
        auto scene = l.find("scene");
        if (scene == l.end() || !scene->is_number_integer()) continue;
        int sceneIndex = -1;
        Read(l, "scene", sceneIndex);
        LevelDesc d = PlainLevel(sceneIndex);
        Read(l, "campaign", d.campaign);
        bool designedTrenches = HasTrenches(l);
        if (campaigns != root.end() && campaigns->is_object()) {
            auto c = campaigns->find(d.campaign);
            if (c != campaigns->end() && c->is_object()) {
                ReadLayout(*c, d);
                designedTrenches = designedTrenches || HasTrenches(*c);
            }
        }
        ReadLayout(l, d);
        if (std::string wrong = OutOfRange(d); !wrong.empty()) {
            error = "level entry " + std::to_string(entry) + " (scene " + std::to_string(d.sceneIndex) +
                    "): " + wrong;
            out.clear();
            return false;
        }
        // The plain trenches follow the battlefield's own length.
        if (!designedTrenches) PlainTrenches(d);
        Read(l, "name", d.name);
        Sanitise(d);
        // A later entry for the same scene replaces the earlier one.
        std::erase_if(out, [&](const LevelDesc& o) { return o.sceneIndex == d.sceneIndex; });
        out.push_back(std::move(d));
    }
    return true;
}

std::string DataDirectory() {
    const char* env = std::getenv("FIRESTEP_DATA");
    if (env && *env) return env;
    return FIRESTEP_DATA_DIR;
}

const LevelDesc* FindLevel(int sceneIndex) {
    for (const LevelDesc& d : Loaded())
        if (d.sceneIndex == sceneIndex) return &d;
    return nullptr;
}

const std::vector<LevelDesc>& AllLevels() {
    return Loaded();
}

LevelDesc LevelForScene(int sceneIndex) {
    if (const LevelDesc* d = FindLevel(sceneIndex)) return *d;
    LevelDesc d = PlainLevel(sceneIndex);
    Sanitise(d);
    return d;
}

void ReloadLevels() {
    Cache().reset();
}
