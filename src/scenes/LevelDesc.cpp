// Reading and writing the battle level descriptions of data/levels.json, with campaign defaults and safe
// fallbacks.
#include "scenes/LevelDesc.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "scenes/LevelFields.h"

#ifndef FIRESTEP_DATA_DIR
// Used when the build defines no directory of its own. Being relative, it is looked up from the
// directory the program runs in.
#define FIRESTEP_DATA_DIR "data"
#endif

namespace {
using fields::Coding;
using fields::json;
using fields::Named;
using fields::Range;
using fields::Unknown;

constexpr float kShortestLength = 12.0f;  // world units; a shorter battlefield leaves no room for a battle
constexpr float kLongestLength = 400.0f;
// Money, counts and places a level may hold; beyond these the battle's sums could overflow.
constexpr double kMostMoney = 1'000'000;        // funds, prices
constexpr double kMostIncome = 100'000;         // funds per income step
constexpr double kMostUnitsPerPurchase = 100;   // units
constexpr double kMostUnitSlots = 1000;         // index into the spawner's templates
constexpr double kMostIncomeInterval = 3600;    // seconds
constexpr double kFarthestPlacement = 100'000;  // world units from the origin
constexpr Range kMoney{0, kMostMoney, Range::Outside::Refuse};
constexpr Range kPlace{-kFarthestPlacement, kFarthestPlacement, Range::Outside::Refuse};

// Each name table pairs an enum value with its text, and its length is tied to the enum's count
// constant, so a surplus row does not compile.
constexpr std::array<Named<MapType>, kMapTypeCount> kMapTypes = {{
    {MapType::Mud, "Mud"},
    {MapType::Grass, "Grass"},
    {MapType::Snow, "Snow"},
    {MapType::Desert, "Desert"},
}};
constexpr std::array<Named<Weather>, kWeatherCount> kWeathers = {{
    {Weather::Sunny, "Sunny"},
    {Weather::Rain, "Rain"},
    {Weather::Sandstorm, "Sandstorm"},
    {Weather::Snowstorm, "Snowstorm"},
    {Weather::Snow, "Snow"},
}};
constexpr std::array<Named<PlayerCountry>, kPlayerCountryCount> kPlayerCountries = {{
    {PlayerCountry::Britian, "Britian"},
    {PlayerCountry::France, "France"},
    {PlayerCountry::Russia, "Russia"},
    {PlayerCountry::RedArmy, "RedArmy"},
    {PlayerCountry::USA, "USA"},
    {PlayerCountry::Italy, "Italy"},
    {PlayerCountry::WhiteArmy, "WhiteArmy"},
}};
constexpr std::array<Named<EnemyCountry>, kEnemyCountryCount> kEnemyCountries = {{
    {EnemyCountry::Germany, "Germany"},
    {EnemyCountry::OttomanEmpire, "OttomanEmpire"},
    {EnemyCountry::AustriaHungary, "AustriaHungary"},
    {EnemyCountry::WhiteArmy, "WhiteArmy"},
    {EnemyCountry::RedArmy, "RedArmy"},
}};
constexpr std::array<Named<TrenchOwner>, 3> kTrenchOwners = {{
    {TrenchOwner::Player, "player"},
    {TrenchOwner::Forward, "forward"},
    {TrenchOwner::Enemy, "enemy"},
}};
constexpr std::array<Named<Side>, 2> kSides = {{
    {Side::Player, "player"},
    {Side::Enemy, "enemy"},
}};
constexpr std::array<Named<SpawnOperation>, 7> kSpawnOperations = {{
    {SpawnOperation::SpawnUnit, "SpawnUnit"},
    {SpawnOperation::SpawnTankUnit, "SpawnTankUnit"},
    {SpawnOperation::SpawnEliteUnit, "SpawnEliteUnit"},
    {SpawnOperation::SpawnArtilleryStrike, "SpawnArtilleryStrike"},
    {SpawnOperation::SpawnRussianArtilleryAttack, "SpawnRussianArtilleryAttack"},
    {SpawnOperation::SpawnGasAttack, "SpawnGasAttack"},
    {SpawnOperation::ActivateBuyUnitObject, "ActivateBuyUnitObject"},
}};

// A value without a row gives an empty view. The views point into the constant tables above, so
// they stay valid for the whole run.
template <class E, size_t N>
std::string_view NameIn(const std::array<Named<E>, N>& names, E value) {
    const Named<E>* n = fields::NamedValue(std::span<const Named<E>>(names), value);
    return n ? n->name : std::string_view();
}

// The fields a campaign may set as defaults for its levels. Scene, name and campaign are absent
// because they belong to one level; LevelFields puts them in front of this list. A field added
// here is therefore read and written for campaigns and levels alike.
fields::Table<LevelDesc> MakeLayoutFields() {
    using namespace fields;
    using L = LevelDesc;
    return {
        Choice("mapType", &L::mapType, MapTypeNames(), Coding::Number, Unknown::FirstValue),
        Number("length", &L::length, Range{kShortestLength, kLongestLength, Range::Outside::Clamp}),
        Choice("weather", &L::weather, WeatherNames(), Coding::Number, Unknown::FirstValue),
        Text("playerArmy", &L::playerArmy),
        Text("enemyArmy", &L::enemyArmy),
        Choice("playerCountry", &L::playerCountry, PlayerCountryNames(), Coding::Number, Unknown::FirstValue),
        Choice("enemyCountry", &L::enemyCountry, EnemyCountryNames(), Coding::Number, Unknown::FirstValue),
        Number("startFunds", &L::startFunds, Range{0, kMostMoney, Range::Outside::Clamp}),
        Number("fundsRate", &L::fundsRate, Range{0, kMostIncome, Range::Outside::Refuse}),
        Number("fundsRepeat", &L::fundsRepeat, Range{0, kMostIncomeInterval, Range::Outside::Refuse}),
        Number("artilleryPrice", &L::artilleryPrice, kMoney),
        Number("gasPrice", &L::gasPrice, kMoney),
        Flag("enemyArtilleryActivated", &L::enemyArtilleryActivated),
        Flag("unlockNewUnit", &L::unlockNewUnit),
        Text("unitUnlockedName", &L::unitUnlockedName),
        Text("unlockedUnitText", &L::unlockedUnitText),
        Text("unlockedUnitSprite", &L::unlockedUnitSprite),
        Number("tutorial", &L::tutorial, Range{0, 2, Range::Outside::Refuse}),
        List("buttons", &L::buttons, ButtonFields(), &BuyButtonDesc::name),
        List("trenches", &L::trenches, TrenchFields()),
        List("enemies", &L::enemies, EnemyFields()),
        List("bunkers", &L::bunkers, BunkerFields()),
        List("enemyWaves", &L::enemyWaves, EnemyWaveFields()),
        Nested("enemySpawner", &L::enemySpawner, EnemySpawnerFields()),
    };
}

// Replaces whatever trenches d holds. The positions come from d.length, so the length must be
// final before the call. With a length of 60 the middle trench lies at kPlayerEndX + 30 and the
// enemy's at kPlayerEndX + 53, while the player's stays at -3 for any length.
void PlainTrenches(LevelDesc& d) {
    float farEnd = Battlefield::kPlayerEndX + d.length;
    d.trenches = {{-3.0f, TrenchOwner::Player},
                  {(Battlefield::kPlayerEndX + farEnd) / 2, TrenchOwner::Forward},
                  {farEnd - 7.0f, TrenchOwner::Enemy}};
}

// What one field cannot say alone: a wave never has fewer than its minimum, trenches lie on the field.
void Sanitise(LevelDesc& d, fields::Report* r) {
    // The maximum gives way, not the minimum: a wave with minimum 5 and maximum 3 becomes 5 to 5.
    for (EnemyWaveDesc& w : d.enemyWaves)
        w.soldiersToSpawnPerWaveMax = std::max(w.soldiersToSpawnPerWaveMin, w.soldiersToSpawnPerWaveMax);
    float farEnd = Battlefield::kPlayerEndX + d.length;
    // Reporting and removing are separate passes, so that the index in a message is the position
    // the trench had before anything was erased.
    for (size_t i = 0; i < d.trenches.size(); ++i) {
        float x = d.trenches[i].x;
        // Both ends are exclusive: a trench exactly on kPlayerEndX or on the far end is left out.
        // The test must stay the same as the one in the erase below, or messages and removals
        // would disagree.
        if (x > Battlefield::kPlayerEndX && x < farEnd) continue;
        if (r)
            r->Add(fmt::format("trenches[{}]", i),
                   fmt::format("x {} lies off the battlefield ({} to {}); left out", x,
                               Battlefield::kPlayerEndX, farEnd));
    }
    std::erase_if(d.trenches,
                  [&](const TrenchDesc& t) { return !(t.x > Battlefield::kPlayerEndX && t.x < farEnd); });
}

// Levels are numbered from 1 within their campaign: if a campaign's firstLevel is 10, scene 12 is
// its level 3. A scene outside every campaign is just called "Battle".
std::string PlainName(int sceneIndex) {
    const CampaignInfo* c = CampaignOfScene(sceneIndex);
    if (!c) return "Battle";
    return std::string(c->name) + " " + std::to_string(sceneIndex - c->firstLevel + 1);
}

// What every level starts from before its campaign: riflemen come in small waves, so that even a level
// without its own design is a battle.
LevelDesc PlainDefaults() {
    // These values are also what WriteLevelFile compares campaigns with, and what levels without
    // campaign defaults are compared with. Changing one changes the meaning of files already
    // written, because a field equal to its default is left out of them.
    LevelDesc d;
    EnemyWaveDesc riflemen;
    riflemen.kind = kRifleman;
    riflemen.timeBeforeFirstSpawn = 25;
    riflemen.spawnRate = 30;
    riflemen.soldiersToSpawnPerWaveMin = 2;
    riflemen.soldiersToSpawnPerWaveMax = 4;
    d.enemyWaves = {riflemen};
    return d;
}

// The plain layout of a campaign level: the player trench near home, one trench to take in the middle
// and the enemy's trench in front of the far end.
LevelDesc PlainLevel(int sceneIndex) {
    // The trenches come last because they are placed from d.length. A scene that belongs to no
    // campaign keeps the campaign value LevelDesc starts with.
    LevelDesc d = PlainDefaults();
    d.sceneIndex = sceneIndex;
    d.name = PlainName(sceneIndex);
    if (const CampaignInfo* c = CampaignOfScene(sceneIndex)) d.campaign = c->name;
    PlainTrenches(d);
    return d;
}

// Names are compared exactly, including case. The result points into file.campaigns, so it must
// not be kept across a change to that list; null means the file has no such campaign.
const LevelDesc* CampaignDefaults(const LevelFile& file, const std::string& campaign) {
    for (const auto& [name, defaults] : file.campaigns)
        if (name == campaign) return &defaults;
    return nullptr;
}

// A null pointer means not loaded yet, while an empty list means loaded with nothing found. As a
// static inside a function it is ready whenever it is first asked for, even during the start-up of
// other static objects.
std::unique_ptr<std::vector<LevelDesc>>& Cache() {
    static std::unique_ptr<std::vector<LevelDesc>> levels;
    return levels;
}

// Reads the level file on the first call and hands out the same list afterwards. The reference,
// and any pointer into the list, is good only until ReloadLevels.
const std::vector<LevelDesc>& Loaded() {
    auto& cache = Cache();
    if (cache) return *cache;
    // The list is created before the file is opened, so a missing or damaged file is remembered as
    // an empty list and is neither read again nor warned about on every call.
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
    std::vector<std::string> problems;
    // When this fails the cache is left empty, and each scene then gets its plain layout from
    // LevelForScene. Smaller problems do not fail the parse; they are logged one by one below.
    if (!ParseLevels(text.str(), *cache, error, &problems, path))
        Log::Warn("{}: {}; battles use their plain layout", path, error);
    for (const std::string& p : problems) Log::Warn("{}", p);
    return *cache;
}
// The loaded levels follow $FIRESTEP_DATA, which a run may change.
[[maybe_unused]] const bool kResetRegistered = ProcessState::Register("loaded levels", &ReloadLevels);
}  // namespace

// These spans look at the constant tables above, so callers may keep them.
std::span<const Named<MapType>> MapTypeNames() {
    return kMapTypes;
}
std::span<const Named<Weather>> WeatherNames() {
    return kWeathers;
}
std::span<const Named<PlayerCountry>> PlayerCountryNames() {
    return kPlayerCountries;
}
std::span<const Named<EnemyCountry>> EnemyCountryNames() {
    return kEnemyCountries;
}
std::span<const Named<Side>> SideNames() {
    return kSides;
}

std::span<const Named<TrenchOwner>> TrenchOwnerNames() {
    return kTrenchOwners;
}
std::span<const Named<SpawnOperation>> SpawnOperationNames() {
    return kSpawnOperations;
}

std::string_view NameOf(TrenchOwner owner) {
    return NameIn(kTrenchOwners, owner);
}
std::string_view NameOf(SpawnOperation operation) {
    return NameIn(kSpawnOperations, operation);
}

// Every field table is a static inside its function, built on first use. That lets
// MakeLayoutFields nest the other tables without depending on the order in which static objects
// start up.
const fields::Table<BuyButtonDesc>& ButtonFields() {
    using namespace fields;
    using B = BuyButtonDesc;
    static const Table<B> table = {
        Number("kind", &B::kind),
        Text("name", &B::name),
        Choice("operation", &B::operation, SpawnOperationNames(), Coding::Name, Unknown::DropEntry),
        Number("unitIdentification", &B::unitIdentification,
               Range{0, kMostUnitSlots, Range::Outside::Refuse}),
        Number("amountOfUnitsToSpawn", &B::amountOfUnitsToSpawn,
               Range{0, kMostUnitsPerPurchase, Range::Outside::Refuse}),
        Number("unitPrice", &B::unitPrice, kMoney),
        Flag("includeUnit", &B::includeUnit),
        Text("unitNameSaved", &B::unitNameSaved),
    };
    return table;
}

const fields::Table<TrenchDesc>& TrenchFields() {
    using namespace fields;
    // The counts are bounded by INT_MAX as a double, which holds that number exactly, so the upper
    // limit is not rounded up beyond what an int can take.
    static const Table<TrenchDesc> table = {
        Number("x", &TrenchDesc::x, kPlace),
        Choice("owner", &TrenchDesc::owner, TrenchOwnerNames(), Coding::Name, Unknown::DropEntry),
        Number("playerSoldiersInTrenchBeforeEnemyAttack",
               &TrenchDesc::playerSoldiersInTrenchBeforeEnemyAttack,
               Range{0, double(INT_MAX), Range::Outside::Clamp}),
        Number("fireRate", &TrenchDesc::fireRate, Range{0, FLT_MAX, Range::Outside::Clamp}),
        Number("enemiesInTrenchBeforeAttack", &TrenchDesc::enemiesInTrenchBeforeAttack,
               Range{0, double(INT_MAX), Range::Outside::Clamp}),
    };
    return table;
}

const fields::Table<EnemyWaveDesc>& EnemyWaveFields() {
    using namespace fields;
    using W = EnemyWaveDesc;
    const Range none{0, double(INT_MAX), Range::Outside::Clamp};  // a loop never waits a negative time
    // Nothing here compares the smallest and largest wave, since a field sees only its own value;
    // Sanitise does that once the whole level has been read.
    static const Table<W> table = {
        Number("kind", &W::kind, Range{kRifleman, kTank, Range::Outside::DropEntry}),
        Number("timeBeforeFirstSpawn", &W::timeBeforeFirstSpawn, none),
        Number("spawnRate", &W::spawnRate, Range{0, FLT_MAX, Range::Outside::Clamp}),
        Number("soldiersToSpawnPerWaveMin", &W::soldiersToSpawnPerWaveMin, none),
        Number("soldiersToSpawnPerWaveMax", &W::soldiersToSpawnPerWaveMax, none),
        Flag("includeSoldier", &W::includeSoldier),
        Text("unitsName", &W::unitsName),
        Flag("unitsNameOnAtFirst", &W::unitsNameOnAtFirst),
    };
    return table;
}

const fields::Table<EnemySpawnerDesc>& EnemySpawnerFields() {
    using namespace fields;
    using S = EnemySpawnerDesc;
    static const Table<S> table = {
        Number("maxY", &S::maxY, kPlace),
        Number("minY", &S::minY, kPlace),
        Number("tankMaxY", &S::tankMaxY, kPlace),
        Number("tankMinY", &S::tankMinY, kPlace),
    };
    return table;
}

const fields::Table<EnemyPlacement>& EnemyFields() {
    using namespace fields;
    static const Table<EnemyPlacement> table = {
        Number("kind", &EnemyPlacement::kind),
        Number("x", &EnemyPlacement::x, kPlace),
        Number("y", &EnemyPlacement::y, kPlace),
    };
    return table;
}

const fields::Table<BunkerPlacement>& BunkerFields() {
    using namespace fields;
    // A bunker's owner is a Side, so "forward", which is valid for a trench, is not a known name
    // here.
    static const Table<BunkerPlacement> table = {
        Choice("owner", &BunkerPlacement::owner, SideNames(), Coding::Name, Unknown::DropEntry),
        Number("x", &BunkerPlacement::x, kPlace),
        Number("y", &BunkerPlacement::y, kPlace),
    };
    return table;
}

const fields::Table<LevelDesc>& LayoutFields() {
    static const fields::Table<LevelDesc> table = MakeLayoutFields();
    return table;
}

const fields::Table<LevelDesc>& LevelFields() {
    // The layout fields are copied behind the three that identify a level, so one table serves
    // both reading and writing.
    static const fields::Table<LevelDesc> table = [] {
        using namespace fields;
        Table<LevelDesc> t = {Number("scene", &LevelDesc::sceneIndex), Text("name", &LevelDesc::name),
                              Text("campaign", &LevelDesc::campaign)};
        // LevelBase copies scene and campaign from the level itself, so they never differ from the
        // base that WriteLevelFile compares with; this flag marks them to be kept regardless. The
        // numbers are positions in the list above and must move with it.
        t[0].always = true;
        t[2].always = true;
        const Table<LevelDesc>& layout = LayoutFields();
        t.insert(t.end(), layout.begin(), layout.end());
        return t;
    }();
    return table;
}

// Gives the values a level has before its own entry is applied. ParseLevelFile reads over this
// base and WriteLevelFile writes the differences from it, so both must use the same one or a field
// left out would come back with another value.
LevelDesc LevelBase(const LevelFile& file, int sceneIndex, const std::string& campaign) {
    LevelDesc d = PlainDefaults();
    // The campaign's values replace the plain ones as a whole. Scene, name and campaign are set
    // afterwards, because this copy would overwrite them.
    if (const LevelDesc* c = CampaignDefaults(file, campaign)) d = *c;
    d.sceneIndex = sceneIndex;
    d.name = PlainName(sceneIndex);
    d.campaign = campaign;
    return d;
}

// Returns false only when the text is not a JSON object or has no "levels" list. Anything wrong
// within an entry is noted in the report and the rest is still read. out is cleared first, so
// after a failure it is empty.
bool ParseLevelFile(const std::string& jsonText, LevelFile& out, std::string& error,
                    std::vector<std::string>* problems, const std::string& source) {
    out = {};
    // With exceptions switched off, broken text comes back as a discarded value, which the next
    // line turns into an error.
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
    fields::Report report;
    report.file = source;
    // Unknown parts are reported but do no harm. A key starting with an underscore passes without
    // a message, so it can hold a remark.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "levels" && it.key() != "campaigns" && !it.key().starts_with('_'))
            report.Add(it.key(), "is not a part of a level file; ignored");

    // Campaigns are read before any level, wherever they stand in the file, because each level
    // starts from its campaign's defaults. A file without this part is fine and gives no message.
    auto campaigns = root.find("campaigns");
    if (campaigns != root.end() && campaigns->is_object()) {
        for (auto c = campaigns->begin(); c != campaigns->end(); ++c) {
            report.entry = "campaign " + c.key();
            if (!c->is_object()) {
                report.Add("campaign", "is not an entry; left out");
                continue;
            }
            // Every campaign starts from the plain defaults and never from another campaign, so
            // their order does not matter.
            LevelDesc defaults = PlainDefaults();
            fields::Read(LayoutFields(), *c, defaults, report);
            out.campaigns.emplace_back(c.key(), std::move(defaults));
        }
    } else if (campaigns != root.end()) {
        report.entry = "campaigns";
        report.Add("campaigns", "is not a table of campaigns; ignored");
    }

    for (size_t i = 0; i < levels->size(); ++i) {
        const json& l = (*levels)[i];
        report.entry = fmt::format("levels[{}]", i);
        if (!l.is_object()) {
            report.Add("level", "is not an entry; left out");
            continue;
        }
        auto scene = l.find("scene");
        // The index is held in a wider type until its range is checked: 2147483648 is refused here
        // instead of wrapping when it is made an int.
        std::optional<long long> index = scene == l.end() ? std::nullopt : fields::WholeNumber(*scene);
        if (!index || *index < INT_MIN || *index > INT_MAX) {
            report.Add("scene", "a level needs its scene index; left out");
            continue;
        }
        const int sceneIndex = int(*index);
        // From here on messages name the scene rather than the position in the list.
        report.entry = fmt::format("scene {}", sceneIndex);
        // The campaign follows from the scene number unless the level names one itself, which wins
        // even when the file does not define it.
        std::string campaign = PlainLevel(sceneIndex).campaign;
        bool named = false;
        if (auto c = l.find("campaign"); c != l.end() && c->is_string()) {
            campaign = c->get<std::string>();
            named = true;
        }
        // Points into out.campaigns, which no longer grows at this stage, so it stays valid for
        // the rest of the pass.
        const LevelDesc* defaults = CampaignDefaults(out, campaign);
        // Only a campaign written in the level is reported as unknown. One worked out from the
        // scene number may lack defaults without a message.
        if (named && !campaign.empty() && !defaults)
            report.Add("campaign",
                       fmt::format("\"{}\" is not a campaign of the file; no defaults", campaign));
        LevelDesc d = LevelBase(out, sceneIndex, campaign);
        fields::Read(LevelFields(), l, d, report);
        // The plain trenches follow the battlefield's own length.
        if (!l.contains("trenches") && (!defaults || defaults->trenches.empty())) PlainTrenches(d);
        // Runs after the length and the trenches are settled. Trenches taken over from the
        // campaign are checked as well, so a level that shortens the field can lose some of them,
        // with a message.
        Sanitise(d, &report);
        // A later entry for the same scene replaces the earlier one.
        std::erase_if(out.levels, [&](const LevelDesc& o) { return o.sceneIndex == d.sceneIndex; });
        out.levels.push_back(std::move(d));
    }
    // Reached only on success: after either early return the caller's list is as it was before.
    if (problems) *problems = std::move(report.lines);
    return true;
}

// Takes only the levels, into which the campaign defaults have already been merged. out is
// replaced even on failure, and is then empty.
bool ParseLevels(const std::string& jsonText, std::vector<LevelDesc>& out, std::string& error,
                 std::vector<std::string>* problems, const std::string& source) {
    LevelFile file;
    bool ok = ParseLevelFile(jsonText, file, error, problems, source);
    out = std::move(file.levels);
    return ok;
}

std::string WriteLevelFile(const LevelFile& file) {
    json root = json::object();
    json campaigns = json::object();
    // Campaigns are compared with the same plain defaults they are read over, so only what a
    // campaign changes reaches the file.
    const LevelDesc plain = PlainDefaults();
    for (const auto& [name, defaults] : file.campaigns)
        campaigns[name] = fields::Write(LayoutFields(), defaults, &plain);
    root["campaigns"] = std::move(campaigns);
    json levels = json::array();
    for (const LevelDesc& d : file.levels) {
        // The base depends on this level's own campaign, so a value equal to the campaign's is
        // left out and keeps following the campaign when that is edited.
        LevelDesc base = LevelBase(file, d.sceneIndex, d.campaign);
        json l = fields::Write(LevelFields(), d, &base);
        // Written trenches are designed ones; left out, a level would get the plain layout instead.
        if (!l.contains("trenches")) l["trenches"] = fields::Find(LevelFields(), "trenches")->write(d);
        levels.push_back(std::move(l));
    }
    root["levels"] = std::move(levels);
    // One level a line keeps the file readable and its changes small.
    std::string text = "{\n \"campaigns\": {";
    // The separator is written in front of each entry, so no comma follows the last one, which
    // JSON would not accept. The flag is set again before the levels, as they form a second list.
    bool first = true;
    for (auto it = root["campaigns"].begin(); it != root["campaigns"].end(); ++it) {
        text += first ? "\n  " : ",\n  ";
        // Dumping the name as a JSON value adds its quotes and escapes any special characters in
        // it.
        text += json(it.key()).dump() + ": " + it.value().dump();
        first = false;
    }
    text += "\n },\n \"levels\": [";
    first = true;
    for (const json& l : root["levels"]) {
        text += first ? "\n  " : ",\n  ";
        text += l.dump();
        first = false;
    }
    text += "\n ]\n}\n";
    return text;
}

// The variable is read on every call, and an empty one counts as unset. A change reaches the
// levels only after ReloadLevels, since the loaded list is kept.
std::string DataDirectory() {
    const char* env = std::getenv("FIRESTEP_DATA");
    if (env && *env) return env;
    return FIRESTEP_DATA_DIR;
}

// Null means the file has no entry for the scene; LevelForScene gives a plain level in that case.
// The pointer leads into the loaded list and ends with ReloadLevels.
const LevelDesc* FindLevel(int sceneIndex) {
    for (const LevelDesc& d : Loaded())
        if (d.sceneIndex == sceneIndex) return &d;
    return nullptr;
}

const std::vector<LevelDesc>& AllLevels() {
    return Loaded();
}

// Gives a level for any scene index. The result is a copy, so it outlives ReloadLevels and the
// caller may change it freely.
LevelDesc LevelForScene(int sceneIndex) {
    if (const LevelDesc* d = FindLevel(sceneIndex)) return *d;
    LevelDesc d = PlainLevel(sceneIndex);
    // There is no file entry to complain about, so no report is passed and a trench off the field
    // would be dropped without a message.
    Sanitise(d, nullptr);
    return d;
}

// Only drops the list; the next lookup reads the file again from the current DataDirectory.
// References and pointers from AllLevels and FindLevel must not be used after this.
void ReloadLevels() {
    Cache().reset();
}
