// The survival scene: its settings file, the director with both alliances' enemies, the loss and
// end-of-map triggers, and the survival screens wired to the director.
#include "scenes/SurvivalScene.h"
#include "scenes/SurvivalWeapons.h"

#include <fstream>
#include <functional>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/ScreenBuilder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/ScreenKit.h"
#include "scenes/SurvivalAds.h"
#include "scenes/SurvivalShop.h"
#include "scenes/UnitTemplates.h"
#include "scenes/VehicleTemplates.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/SurvivalEndOfMap.h"
#include "survival/SurvivalEnemyGameHandler.h"

namespace {
using nlohmann::json;

constexpr float kTriggerWidth = 1.0f;    // world units
constexpr float kTriggerHeight = 20.0f;  // world units, the whole walking band and more
constexpr float kEndOfMapBeyond = 1.0f;  // world units past the far end, so a unit is paid before it wraps
constexpr float kBandLowest = -5.0f;     // world units; a band beyond these is a typo
constexpr float kBandHighest = 5.0f;
constexpr int kMostWaves = 1000;
constexpr int kMostMoneyPerWave = 1000000;
constexpr int kConfettiOrder = 3500;  // in front of the weather

// The settings used when the file can't be, and the starting values for the numbers it leaves out.
// The six lists of an alliance follow the member order of Alliance: riflemen, assault,
// machinegunner, specialman, lightVehicle, tank. Nothing checks this table at run time, so keep
// each list as long in both alliances by hand (now 3, 3, 3, 3, 2 and 1), the rule the reader
// enforces on the file.
SurvivalSettings BuiltIn() {
    SurvivalSettings s;
    s.alliances = {
        {"Entente",
         {"british", "french", "russian"},
         {"british", "french", "russian"},
         {"british", "french", "russian"},
         {"british", "french", "russian"},
         {"french", "russian"},
         {"british"}},
        {"CentralPowers",
         {"german", "ottoman", "austrian"},
         {"german", "ottoman", "austrian"},
         {"german", "ottoman", "austrian"},
         {"german", "ottoman", "austrian"},
         {"ottoman", "austrian"},
         {"german"}},
    };
    return s;
}

// A missing key is no error: out keeps the value it came with. A value that is present has to be a
// number within lo and hi, both ends included; otherwise error is filled and out stays untouched.
bool ReadNumber(const json& j, const std::string& where, const char* key, float& out, float lo, float hi,
                std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // The type is tested before get, which would throw on a string or an object.
    if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
        error = fmt::format("{}: {} must be a number from {} to {}", where, key, lo, hi);
        return false;
    }
    out = it->get<float>();
    return true;
}

// As ReadNumber, for whole numbers: 50 passes, 50.0 is refused because JSON holds it as a
// floating-point value.
bool ReadWhole(const json& j, const std::string& where, const char* key, int& out, int lo, int hi,
               std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Compared as long long before it is narrowed to int, so 5000000000 is refused as too large
    // instead of being cut down to some number that might pass.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
        error = fmt::format("{}: {} must be a whole number from {} to {}", where, key, lo, hi);
        return false;
    }
    out = it->get<int>();
    return true;
}

// Unlike the numbers, an army list must be present and hold at least one name. An empty list would
// leave that kind without any template to draw. On a bad name out may be half filled, which does
// no harm because the caller passes its working copy.
bool ReadArmies(const json& rec, const std::string& where, const char* key, std::vector<std::string>& out,
                std::string& error) {
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_array() || it->empty()) {
        error = fmt::format("{}: {} needs a list of armies", where, key);
        return false;
    }
    // Emptied first, so the names replace what out held rather than add to it.
    out.clear();
    for (const json& a : *it) {
        // The name has to be a known army here, so a misspelt one is reported with its field at
        // load and doesn't surface later, when the templates are built. The string test comes
        // first because get throws on any other type.
        if (!a.is_string() || Units().armies.count(a.get<std::string>()) == 0) {
            error = fmt::format("{}: {}: {} is no army of data/units.json", where, key, a.dump());
            return false;
        }
        out.push_back(a.get<std::string>());
    }
    return true;
}

using ArmyList = std::vector<std::string> SurvivalSettings::Alliance::*;
// Ties each JSON key to its member of Alliance, so that reading and the length check run over the
// same kinds. A new kind needs a row here, a list in BuiltIn and a line in BuildSurvivalUnits.
constexpr std::pair<const char*, ArmyList> kKindLists[] = {
    {"riflemen", &SurvivalSettings::Alliance::riflemen},
    {"assault", &SurvivalSettings::Alliance::assault},
    {"machinegunner", &SurvivalSettings::Alliance::machinegunner},
    {"specialman", &SurvivalSettings::Alliance::specialman},
    {"lightVehicle", &SurvivalSettings::Alliance::lightVehicle},
    {"tank", &SurvivalSettings::Alliance::tank},
};

// Keeps one entry per army in the same order, even where make returns null, so that position i
// here still stands for army i of the settings.
RefList<GameObject> Templates(const std::vector<std::string>& armies,
                              const std::function<GameObject*(const std::string&)>& make) {
    RefList<GameObject> out;
    for (const std::string& a : armies) out.emplace_back(make(a));
    return out;
}

GameObject* Trigger(Scene& s, const char* name, float x) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition({x, 0, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {kTriggerWidth, kTriggerHeight};
    return g;
}

AudioSource* Sound(GameObject* g, const char* clip) {
    auto* a = g->AddComponent<AudioSource>();
    a->clip = ClipNamed(clip);
    return a;
}
}  // namespace

// Works on a copy and hands it over as the last step, so a failure at any point leaves the
// caller's settings whole. The checks stop at the first fault, and error names that one.
bool ReadSurvivalSettings(const std::string& path, SurvivalSettings& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    // Starts from the caller's values, which is where the numbers missing from the file come from.
    SurvivalSettings s = out;
    if (!ReadWhole(j, path, "maxWaves", s.maxWaves, 1, kMostWaves, error) ||
        !ReadWhole(j, path, "moneyPerWave", s.moneyPerWave, 0, kMostMoneyPerWave, error) ||
        !ReadNumber(j, path, "unitMaxY", s.unitMaxY, kBandLowest, kBandHighest, error) ||
        !ReadNumber(j, path, "unitMinY", s.unitMinY, kBandLowest, kBandHighest, error) ||
        !ReadNumber(j, path, "vehicleMaxY", s.vehicleMaxY, kBandLowest, kBandHighest, error) ||
        !ReadNumber(j, path, "vehicleMinY", s.vehicleMinY, kBandLowest, kBandHighest, error))
        return false;
    // Tested after all four heights are read, because a file may give just one end of a band. With
    // the built-in unitMaxY of 0.3, a file that sets only unitMinY to 1.0 passes the range check
    // and is refused here.
    if (s.unitMinY > s.unitMaxY || s.vehicleMinY > s.vehicleMaxY) {
        error = path + ": a band's lowest height is above its highest";
        return false;
    }
    auto alliances = j.find("alliances");
    if (alliances == j.end() || !alliances->is_array() || alliances->size() != 2) {
        error = path + ": needs \"alliances\", two records: the Entente, then the Central Powers";
        return false;
    }
    // Starts both records empty, so no army or name of the caller's alliances mixes with the
    // file's.
    s.alliances.assign(2, {});
    for (size_t a = 0; a < 2; ++a) {
        const json& rec = (*alliances)[a];
        const std::string where = fmt::format("{}: alliances[{}]", path, a);
        if (!rec.is_object()) {
            error = where + ": not a record";
            return false;
        }
        // The name is optional: when it is missing or no string it stays empty, without an error.
        if (auto n = rec.find("allianceName"); n != rec.end() && n->is_string())
            s.alliances[a].allianceName = *n;
        for (const auto& [key, list] : kKindLists)
            if (!ReadArmies(rec, where, key, s.alliances[a].*list, error)) return false;
    }
    // Compares lengths, not names: three riflemen armies against two are refused, while three
    // against three other ones pass. An index drawn for one alliance thus fits the other's list
    // too.
    for (const auto& [key, list] : kKindLists)
        if ((s.alliances[0].*list).size() != (s.alliances[1].*list).size()) {
            error = fmt::format("{}: {}: both alliances need as many armies", path, key);
            return false;
        }
    out = s;
    return true;
}

// The static is filled on the first call and kept until the program ends, so a later change to the
// file has no effect before a restart. The reference stays valid all that time.
const SurvivalSettings& SurvivalData() {
    static const SurvivalSettings settings = [] {
        SurvivalSettings s = BuiltIn();
        std::string error;
        // No reset is needed on failure, since the reader hasn't touched s and it still holds the
        // built-in values.
        if (!ReadSurvivalSettings(DataDirectory() + "/survival.json", s, error))
            Log::Warn("{}; survival keeps its built-in settings", error);
        return s;
    }();
    return settings;
}

LevelDesc SurvivalLevel() {
    LevelDesc d = LevelForScene(Scenes::Survival);
    d.sceneIndex = Scenes::Survival;
    // With no country stored yet the number is 0, the first country.
    const int c = PlayerPrefs::GetInt(SurvivalEnemyGameHandler::kChosenCountryKey, 0);
    // A stored number outside the country range is ignored, and the level entry's own country and
    // army stand. Both fields are set together so that they can't disagree.
    if (c >= 0 && c < kPlayerCountryCount) {
        d.playerCountry = PlayerCountry(c);
        d.playerArmy = kPlayerArmyArt[size_t(c)];
    }
    const SurvivalSettings& settings = SurvivalData();
    // The same static picks the templates in BuildSurvivalUnits, so it has to be set before the
    // scene is built and not change in between, or the flags and the enemies would differ.
    const int faction = SurvivalEnemyGameHandler::enemyFactionToSpawn;
    if (faction >= 0 && size_t(faction) < settings.alliances.size() &&
        !settings.alliances[size_t(faction)].riflemen.empty())
        d.enemyArmy = settings.alliances[size_t(faction)].riflemen.front();
    return d;
}

// Runs inside BuildBattleScene, before any survival screen exists. It therefore sets just the
// numbers and templates; BuildSurvival finds the director afterwards and connects the rest.
void BuildSurvivalUnits(Scene& s, UnitTemplates& lib, float spawnX) {
    GameObject* g = s.CreateObject(SurvivalObjects::Director);
    g->transform()->SetPosition({spawnX, 0, 0});
    auto* director = g->AddComponent<SurvivalEnemyGameHandler>();
    const SurvivalSettings& settings = SurvivalData();
    director->maxWaves = settings.maxWaves;
    director->moneyPerWave = settings.moneyPerWave;
    director->unitMaxY = settings.unitMaxY;
    director->unitMinY = settings.unitMinY;
    director->vehicleMaxY = settings.vehicleMaxY;
    director->vehicleMinY = settings.vehicleMinY;
    // Only the alliance the player fights is built; the other would be templates nobody clones. Its
    // record stays, with its lists as long, so that the draw of a template index is the same.
    const int faction = SurvivalEnemyGameHandler::enemyFactionToSpawn;
    for (size_t a = 0; a < settings.alliances.size(); ++a) {
        const SurvivalSettings::Alliance& al = settings.alliances[a];
        EnemiesToSpawn e;
        e.allianceName = al.allianceName;
        const bool build = int(a) == faction;
        // Makes a template builder for one kind of soldier. The inner function copies kind and
        // build, because the kind parameter is gone by the time Templates calls it.
        auto unit = [&](int kind) {
            return [&lib, kind, build](const std::string& army) {
                return build ? lib.Unit(Side::Enemy, army, kind) : nullptr;
            };
        };
        auto tank = [&lib, build](const std::string& army) {
            return build ? lib.Vehicles().Tank(Side::Enemy, army) : nullptr;
        };
        e.riflemen = Templates(al.riflemen, unit(kRifleman));
        e.assault = Templates(al.assault, unit(kAssault));
        e.machinegunner = Templates(al.machinegunner, unit(kMachinegunner));
        e.specialman = Templates(al.specialman, unit(kSpecialUnit));
        // Light vehicles and tanks come from the same Tank builder; the army name alone tells it
        // what to build.
        e.lightVehicle = Templates(al.lightVehicle, tank);
        e.tank = Templates(al.tank, tank);
        // Pushed for both alliances in settings order, so enemyFactionToSpawn indexes this list as
        // it does the settings.
        director->enemiesToSpawn.push_back(std::move(e));
    }
}

// The order matters: the battle scene creates the director and the game manager, the handlers must
// be in the bindings before the screens are built from them, and parts must be filled before the
// weapons and ads receive it.
void BuildSurvival(Scene& s) {
    const LevelDesc level = SurvivalLevel();
    BuildBattleScene(s, level);
    SurvivalScreens parts;
    parts.director = s.FindObjectOfType<SurvivalEnemyGameHandler>();
    parts.gameManager = s.FindObjectOfType<GameManager>();
    SurvivalEnemyGameHandler* director = parts.director;
    // Without either of them there is nothing to wire, so the plain battle scene is left as built,
    // with no survival screens.
    if (!director || !parts.gameManager) return;

    const float left = Battlefield::kPlayerEndX, right = Battlefield::kPlayerEndX + level.length;
    GameObject* lossObject = Trigger(s, SurvivalObjects::LossTrigger, left);
    auto* loss = lossObject->AddComponent<EnemyCollisionWinSurvival>();
    parts.loss = loss;
    loss->lostGameAudioSource = Sound(lossObject, "defeat");
    loss->survivalRevivalAudioSource = Sound(lossObject, "whistle");
    loss->survivalEnemyGameHandler = director;
    // Linked both ways: the trigger knows the director and the director knows the trigger.
    director->enemyCollisionWinSurvival = loss;
    // For a field whose right end is at x = 30 the trigger stands at x = 31.
    Trigger(s, SurvivalObjects::EndOfMap, right + kEndOfMapBeyond)->AddComponent<SurvivalEndOfMap>();

    // One set of bindings serves the HUD, the loss screen and the won screen, so a handler may
    // belong to any of the three.
    ScreenBindings b = ui::ScreenKit();
    ui::BindMethods<SurvivalEnemyGameHandler>(b, director,
                                              {
                                                  {"NextWave", &SurvivalEnemyGameHandler::NextWave},
                                                  {"DoubleSpeed", &SurvivalEnemyGameHandler::DoubleSpeed},
                                              });
    ui::BindMethods<EnemyCollisionWinSurvival>(
        b, loss, {{"CloseRetryWavePanel", &EnemyCollisionWinSurvival::CloseRetryWavePanel}});
    // The retry button plays a rewarded video; the retry comes with its reward popup.
    BindSurvivalAdHandlers(s, b);
    ui::BindMethods<GameManager>(b, parts.gameManager,
                                 {
                                     {"MainMenuButtonClicked", &GameManager::MainMenuButtonClicked},
                                     {"RestartButtonClicked", &GameManager::RestartButtonClicked},
                                 });

    Screen hud = ui::BuildScreen(s, nullptr, "survival_hud", b);
    parts.hud = hud.Require(SurvivalObjects::Hud);
    parts.betweenWavesPanel = hud.Require(SurvivalObjects::BetweenWavesPanel);
    parts.gamePanel = hud.Require(SurvivalObjects::GamePanel);
    director->betweenWavesPanel = parts.betweenWavesPanel;
    director->gamePanel = parts.gamePanel;
    director->currentWaveTxt = hud.Require<Text>("CurrentWaveTxt");
    director->highscoreTxt = hud.Require<Text>("HighscoreTxt");
    director->waveCompletedPanel = hud.Require("WaveCompletedPanel");
    director->waveCompletedTxt = hud.Require<Text>("WaveCompletedTxt");
    director->waveCompletedMoneyTxt = hud.Require<Text>("WaveCompletedMoneyTxt");
    director->startWaveTxt = hud.Require("StartWaveTxt");
    director->nextWaveTxt = hud.Require("NextWaveTxt");
    // Both lists are indexed by country number. A flag object missing from the screen still takes
    // its place in the first list, which keeps the two in step.
    for (int c = 0; c < kPlayerCountryCount; ++c) {
        director->currentCountryGameFlag.emplace_back(hud.Require("CountryFlag" + std::to_string(c)));
        director->countryFlags.push_back(SpriteNamed(std::string("flag/") + kPlayerArmyArt[size_t(c)]));
    }

    // Units are bought between waves only: they stand frozen until the next wave starts.
    GameObject* battleCanvas = s.Find(BattleObjects::Canvas);
    if (GameObject* buyBar = s.Find("BuyBar"); buyBar && parts.betweenWavesPanel)
        buyBar->transform()->SetParent(parts.betweenWavesPanel->transform(), false);
    // The shop between waves: the purchase marker the buy bar shows, and the defences with their buttons.
    BuildSurvivalShop(s, level, battleCanvas ? battleCanvas->transform() : nullptr,
                      parts.betweenWavesPanel ? parts.betweenWavesPanel->transform() : nullptr);

    parts.menuCanvas = s.Find(BattleObjects::MenuCanvas);
    // Null when the battle has no menu canvas; the loss and won screens are then built without a
    // parent, as the HUD is.
    Transform* menus = parts.menuCanvas ? parts.menuCanvas->transform() : nullptr;
    Screen lost = ui::BuildScreen(s, menus, "survival_lost", b);
    loss->LostSurvivalGameMenu = lost.Require(SurvivalObjects::LostMenu);
    loss->retryWavePanel = lost.Require(SurvivalObjects::RetryWavePanel);
    loss->mainMenuButton = lost.Require("SurvivalMainMenuButton");
    loss->restartButton = lost.Require("SurvivalRestartButton");
    loss->newHighscoreTxt = lost.Require("NewHighscoreTxt");
    loss->youSurvivedTxt = lost.Require<Text>("YouSurvivedTxt");
    // Canvases the loss trigger holds for hiding; one that wasn't found is left out rather than
    // stored as null.
    if (battleCanvas) loss->UI_elementsToDeactivate.emplace_back(battleCanvas);
    if (GameObject* survivalCanvas = hud.Require("SurvivalCanvas"))
        loss->UI_elementsToDeactivate.emplace_back(survivalCanvas);

    Screen won = ui::BuildScreen(s, menus, "survival_won", b);
    director->YouWonMenu = won.Require(SurvivalObjects::WonMenu);
    director->youWonAsFlag = won.Require<Image>("YouWonAsFlag");
    if (Camera* cam = s.FindObjectOfType<Camera>()) {
        // A child of the camera, so the confetti keeps its place in the view wherever the camera
        // has scrolled: 4 units above its centre and 10 along its z axis.
        GameObject* confetti = s.CreateObject("ConfettiPS", cam->transform());
        confetti->transform()->SetLocalPosition({0, 4, 10});
        auto* ps = confetti->AddComponent<ParticleSystem>();
        ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Confetti);
        // Without this the confetti would start with the scene; it has to wait for the director,
        // which gets the particle system below.
        ps->playOnAwake = false;
        ps->sortingOrder = kConfettiOrder;
        director->ConfettiPS = ps;
    }
    // Asked after the last of the three screens; any earlier, the handlers of the screens still to
    // come would be reported as unused.
    ui::ReportUnusedHandlers(b, "the survival screens");

    BuildSurvivalWeapons(s, parts);
    // After the weapons, so that the ad flow finds their survival points.
    BuildSurvivalAds(s, parts);
}
