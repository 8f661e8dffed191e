// Reading the battle level descriptions from data/levels.json, with campaign defaults and safe fallbacks.
#include "scenes/LevelDesc.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/Vocabulary.h"
#include "platform/Log.h"

#ifndef FIRESTEP_DATA_DIR
#define FIRESTEP_DATA_DIR "data"
#endif

namespace {
using nlohmann::json;

constexpr float kShortestLength = 12.0f;  // world units; a shorter battlefield leaves no room for a battle
constexpr float kLongestLength = 400.0f;

// Each reader leaves the value alone when the field is missing or of another type.
void Read(const json& j, const char* key, int& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number_integer()) v = it->get<int>();
}
void Read(const json& j, const char* key, float& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) v = it->get<float>();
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
        Read(t, "playerSoldiersInTrenchBeforeEnemyAttack", d.playerSoldiersInTrenchBeforeEnemyAttack);
        Read(t, "fireRate", d.fireRate);
        Read(t, "enemiesInTrenchBeforeAttack", d.enemiesInTrenchBeforeAttack);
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

void ReadEnemyWaves(const json& j, std::vector<EnemyWaveDesc>& out) {
    auto it = j.find("enemyWaves");
    if (it == j.end() || !it->is_array()) return;
    out.clear();
    for (const json& w : *it) {
        if (!w.is_object()) continue;
        EnemyWaveDesc d;
        Read(w, "kind", d.kind);
        Read(w, "timeBeforeFirstSpawn", d.timeBeforeFirstSpawn);
        Read(w, "spawnRate", d.spawnRate);
        Read(w, "soldiersToSpawnPerWaveMin", d.soldiersToSpawnPerWaveMin);
        Read(w, "soldiersToSpawnPerWaveMax", d.soldiersToSpawnPerWaveMax);
        Read(w, "includeSoldier", d.includeSoldier);
        Read(w, "unitsName", d.unitsName);
        if (d.kind < kRifleman || d.kind > kTank) continue;
        out.push_back(d);
    }
}

void ReadEnemySpawner(const json& j, EnemySpawnerDesc& d) {
    auto it = j.find("enemySpawner");
    if (it == j.end() || !it->is_object()) return;
    Read(*it, "maxY", d.maxY);
    Read(*it, "minY", d.minY);
    Read(*it, "tankMaxY", d.tankMaxY);
    Read(*it, "tankMinY", d.tankMinY);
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
    ReadEnemyWaves(j, d.enemyWaves);
    ReadEnemySpawner(j, d.enemySpawner);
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
    for (TrenchDesc& t : d.trenches) {
        if (!(t.fireRate >= 0)) t.fireRate = 0;
        t.playerSoldiersInTrenchBeforeEnemyAttack = std::max(0, t.playerSoldiersInTrenchBeforeEnemyAttack);
        t.enemiesInTrenchBeforeAttack = std::max(0, t.enemiesInTrenchBeforeAttack);
    }
    // A wave loop never waits a negative time, and a wave never has fewer than no soldiers.
    for (EnemyWaveDesc& w : d.enemyWaves) {
        w.timeBeforeFirstSpawn = std::max(0, w.timeBeforeFirstSpawn);
        if (!(w.spawnRate >= 0)) w.spawnRate = 0;
        w.soldiersToSpawnPerWaveMin = std::max(0, w.soldiersToSpawnPerWaveMin);
        w.soldiersToSpawnPerWaveMax = std::max(w.soldiersToSpawnPerWaveMin, w.soldiersToSpawnPerWaveMax);
    }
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
    // Riflemen come in small waves, so that even a level without its own design is a battle.
    EnemyWaveDesc riflemen;
    riflemen.kind = kRifleman;
    riflemen.timeBeforeFirstSpawn = 25;
    riflemen.spawnRate = 30;
    riflemen.soldiersToSpawnPerWaveMin = 2;
    riflemen.soldiersToSpawnPerWaveMax = 4;
    d.enemyWaves = {riflemen};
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
    for (const json& l : *levels) {
        if (!l.is_object()) continue;
        auto scene = l.find("scene");
        if (scene == l.end() || !scene->is_number_integer()) continue;
        LevelDesc d = PlainLevel(scene->get<int>());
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
