// The unit table and the soldier templates: looks, animation, colliders, health, movement and rifle.
#include "scenes/UnitTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "art/Art.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/FireSupportTemplates.h"
#include "scenes/LevelDesc.h"
#include "scenes/VehicleTemplates.h"
#include "units/AudioManager.h"
#include "units/DeathFade.h"
#include "units/DeleteItemAfterSecond.h"
#include "units/EnemyMovement.h"
#include "units/EnemyShooting.h"
#include "units/GasDeathFade.h"
#include "units/Health.h"
#include "units/HitFlash.h"
#include "units/Movement.h"
#include "units/PositionRendererSorter.h"
#include "units/Shooting.h"

namespace {
using nlohmann::json;

// The box explosions test: the figure itself.
constexpr float kHitBoxWidth = 0.5f;
constexpr float kHitBoxHeight = 1.1f;
constexpr float kHitBoxCentreY = 0.55f;
constexpr int kSoldierSortingBase = 1000;  // living soldiers draw over the dead at the same height
constexpr int kCorpseSortingBase = 990;
constexpr float kMinShootClipFps = 0.5f;  // frames per second; the slowest a shooting loop may run
// The muzzle flash throws a few fast streaks along the shot, so that a shot reads as a tracer at phone size.
constexpr float kTracerSpeed = 18.0f;  // world units per second
constexpr float kTracerLife = 0.22f;   // seconds
constexpr float kTracerSpread = 3.0f;  // degrees
constexpr int kTracerBurst = 4;
constexpr float kTracerSize = 0.12f;  // world units
// A hit: a few specks thrown back off the body, and a bigger puff where a killing hit leaves the corpse.
constexpr float kHitPuffHeight = 0.6f;  // world units above the feet, about the chest
constexpr int kHitPuffBurst = 5;
constexpr float kHitPuffSpeed = 1.6f;    // world units per second
constexpr float kHitPuffLife = 0.3f;     // seconds
constexpr float kHitPuffGravity = 4.0f;  // world units per second squared
constexpr int kDeathPuffBurst = 12;
constexpr float kDeathPuffLife = 0.6f;  // seconds, after which the puff's object is removed
constexpr int kHitPuffOrder = 1400;     // over the soldiers, under the blasts

// Where each kind holds its muzzle, from the feet of a soldier facing right (world units).
struct KindLook {
    const char* artKind;
    const char* word;        // the name word of the kind
    const char* playerWord;  // the name word on the player's side, when it differs
    Vector2 muzzle;
};
constexpr KindLook kKinds[] = {
    {"rifleman", "Rifleman", nullptr, {0.95f, 0.92f}},
    {"assault", "Assault", nullptr, {0.8f, 0.9f}},
    {"machinegunner", "Machinegunner", nullptr, {0.75f, 0.64f}},
    // Player snipers also carry "Special" so that their losses are counted with the special units.
    {"sniper", "Sniper", "SpecialSniper", {0.75f, 0.68f}},
    {"mortar", "Mortar", nullptr, {0.55f, 0.55f}},
    {"flamethrower", "Flamethrower", nullptr, {0.85f, 0.7f}},
    // "Special" is the word that counts a mine layer with the special units on both sides.
    {"minelayer", "SpecialMinelayer", nullptr, {0.9f, 0.9f}},
    {"tank", "Tank", nullptr, {1.6f, 0.8f}},
    // "Car" keeps a truck out of the gas, like a tank.
    {"truck", "TransportCar", nullptr, {0, 0}},
    {"bunker", "Bunker", nullptr, {0.6f, 0.5f}},
    // The sentry is a machine gunner and is counted as one when lost.
    {"sentry", "SentryMachinegunner", nullptr, {0.75f, 0.64f}},
};
// The soldiers whose muzzles set the walking band's reach: the four foot kinds every army fields.
constexpr int kBandKinds = 4;

const KindLook* LookOf(const std::string& artKind) {
    for (const KindLook& k : kKinds)
        if (artKind == k.artKind) return &k;
    return nullptr;
}

constexpr float MuzzleHeight(bool highest) {
    float h = kKinds[0].muzzle.y;
    for (int i = 0; i < kBandKinds; ++i)
        h = highest ? std::max(h, kKinds[i].muzzle.y) : std::min(h, kKinds[i].muzzle.y);
    return h;
}

// The trigger box that sight rays, shots, trenches and zones see. The front is one line of battle seen
// from the side: a soldier anywhere in the walking band must see and hit an enemy anywhere else in it. So
// the box reaches from below the lowest muzzle of a soldier at the band's bottom edge, when its owner
// stands at the top edge, to above the highest muzzle of one at the top edge, when its owner stands at the
// bottom: every muzzle height of the band crosses every body.
constexpr float kBandDepth = BattlefieldLayout::kLaneTopY - BattlefieldLayout::kLaneBottomY;
constexpr float kBodyMargin = 0.1f;  // world units beyond the extreme muzzle heights
constexpr float kBodyBottom = MuzzleHeight(false) - kBandDepth - kBodyMargin;  // from the feet
constexpr float kBodyTop = MuzzleHeight(true) + kBandDepth + kBodyMargin;
constexpr float kBodyWidth = 0.5f;  // world units
constexpr float kBodyHeight = kBodyTop - kBodyBottom;
constexpr float kBodyCentreY = (kBodyTop + kBodyBottom) / 2;

// Amounts a unit may carry; beyond these the battle's sums could overflow or a value is plainly a typo.
constexpr float kMostPoints = 1'000'000;   // health, shield
constexpr int kMostDamage = 1'000'000;     // health points per hit
constexpr float kMostSpeedOrReach = 1000;  // world units per second, world units
constexpr float kMostSeconds = 3600;       // fire interval, corpse fade times
constexpr int kMostSquad = 100;            // units per purchase
constexpr int kMostGunSound = 100;         // index of the shot sound
constexpr int kMostPrice = 1'000'000;      // funds

// A number beyond what the field's type holds is kept at the end of that type's range, so the range
// check refuses it instead of a conversion quietly wrapping it.
int WholeOf(const json& j) {
    if (j.is_number_unsigned())
        return Saturating::Clamp(
            static_cast<long long>(std::min<std::uint64_t>(j.get<std::uint64_t>(), INT64_MAX)));
    return Saturating::Clamp(j.get<std::int64_t>());
}
void Read(const json& j, const char* key, float& v) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double d = it->get<double>();
    v = std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
        : d > 0                                           ? std::numeric_limits<float>::infinity()
                                                          : -std::numeric_limits<float>::infinity();
}
void Read(const json& j, const char* key, int& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number_integer()) v = WholeOf(*it);
}

// What is wrong with a row's values, "" when nothing is.
std::string OutOfRange(const UnitValues& v) {
    std::string wrong;
    auto whole = [&](const std::string& field, int x, int lo, int hi) {
        if (wrong.empty() && (x < lo || x > hi))
            wrong = field + " " + std::to_string(x) + " is outside " + std::to_string(lo) + " to " +
                    std::to_string(hi);
    };
    auto real = [&](const char* field, float x, float lo, float hi) {
        if (wrong.empty() && !(x >= lo && x <= hi))
            wrong = fmt::format("{} {} is outside {} to {}", field, x, lo, hi);
    };
    real("health", v.health, 0, kMostPoints);
    real("shield", v.shield, 0, kMostPoints);
    real("minMoveSpeed", v.minMoveSpeed, 0, kMostSpeedOrReach);
    real("maxMoveSpeed", v.maxMoveSpeed, 0, kMostSpeedOrReach);
    real("minShootDist", v.minShootDist, 0, kMostSpeedOrReach);
    real("maxShootDist", v.maxShootDist, 0, kMostSpeedOrReach);
    real("fireRate", v.fireRate, 0, kMostSeconds);
    real("maxDistanceToEnemy", v.maxDistanceToEnemy, 0, kMostSpeedOrReach);
    whole("damage", v.damage, 0, kMostDamage);
    whole("gunSound", v.gunSound, 0, kMostGunSound);
    whole("squad", v.squad, 1, kMostSquad);
    for (size_t i = 0; i < v.prices.size(); ++i)
        whole("prices[" + std::to_string(i) + "]", v.prices[i], 0, kMostPrice);
    return wrong;
}
void Read(const json& j, const char* key, bool& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) v = it->get<bool>();
}

std::string Prefix(Side side) {
    return side == Side::Enemy ? "Enemy" : "";
}

// A word of the army table that must be one of a few; false with the message when it is not.
template <class T, size_t N>
bool ReadChoice(const json& row, const char* key, const std::pair<const char*, T> (&choices)[N], T& v,
                std::string& wrong) {
    auto it = row.find(key);
    if (it == row.end()) return true;
    if (it->is_string())
        for (const auto& [word, value] : choices)
            if (it->get<std::string>() == word) {
                v = value;
                return true;
            }
    std::string names;
    for (const auto& c : choices) names += (names.empty() ? "" : ", ") + std::string(c.first);
    wrong = std::string(key) + " " + it->dump() + " is not one of " + names;
    return false;
}

bool ReadArmy(const json& row, ArmyUnits& a, std::string& wrong) {
    static constexpr std::pair<const char*, AssaultStyle> kStyles[] = {{"grenades", AssaultStyle::Grenades},
                                                                       {"melee", AssaultStyle::Melee}};
    static constexpr std::pair<const char*, TankGun> kGuns[] = {{"machinegun", TankGun::Machinegun},
                                                                {"cannon", TankGun::Cannon}};
    static constexpr std::pair<const char*, int> kSpecials[] = {{kSpecialArtKinds[0], 0},
                                                                {kSpecialArtKinds[1], 1},
                                                                {kSpecialArtKinds[2], 2},
                                                                {kSpecialArtKinds[3], 3}};
    int special = 0;
    for (int i = 0; i < 4; ++i)
        if (a.special == kSpecialArtKinds[i]) special = i;
    int playerSpecial = -1;
    if (!ReadChoice(row, "assault", kStyles, a.assault, wrong) ||
        !ReadChoice(row, "tank", kGuns, a.tank, wrong) ||
        !ReadChoice(row, "special", kSpecials, special, wrong) ||
        !ReadChoice(row, "playerSpecial", kSpecials, playerSpecial, wrong))
        return false;
    a.special = kSpecialArtKinds[special];
    if (playerSpecial >= 0) a.playerSpecial = kSpecialArtKinds[playerSpecial];
    Read(row, "truck", a.truck);
    Read(row, "bunker", a.bunker);
    Read(row, "sentry", a.sentry);
    return true;
}
}  // namespace

int UnitValues::PriceFor(int country) const {
    if (prices.empty()) return 0;
    if (country < 0 || size_t(country) >= prices.size()) return prices.front();
    return prices[size_t(country)];
}

const UnitValues& UnitTable::Kind(const std::string& kind) const {
    static const UnitValues defaults;
    auto it = kinds.find(kind);
    return it == kinds.end() ? defaults : it->second;
}

const ArmyUnits& UnitTable::Fielded(const std::string& army) const {
    static const ArmyUnits defaults;
    auto it = fielded.find(army);
    return it == fielded.end() ? defaults : it->second;
}

std::string UnitTable::ArmyName(const std::string& army) const {
    auto it = armies.find(army);
    if (it != armies.end()) return it->second;
    std::string n = army;
    if (!n.empty()) n[0] = char(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

bool ParseUnitTable(const std::string& jsonText, UnitTable& out, std::string& error) {
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "units: not a JSON object";
        return false;
    }
    Read(j, "corpseTimeBeforeFade", out.corpseTimeBeforeFade);
    Read(j, "gassedCorpseTimeBeforeFade", out.gassedCorpseTimeBeforeFade);
    Read(j, "charredCorpseTimeBeforeFade", out.charredCorpseTimeBeforeFade);
    for (float t :
         {out.corpseTimeBeforeFade, out.gassedCorpseTimeBeforeFade, out.charredCorpseTimeBeforeFade}) {
        if (!(t >= 0 && t <= kMostSeconds)) {
            error = fmt::format("units: a corpse fade time {} is outside 0 to {}", t, kMostSeconds);
            out = UnitTable();
            return false;
        }
    }
    if (auto k = j.find("kinds"); k != j.end() && k->is_object()) {
        for (auto it = k->begin(); it != k->end(); ++it) {
            if (!it->is_object()) continue;
            UnitValues v;
            const json& r = *it;
            Read(r, "health", v.health);
            Read(r, "shield", v.shield);
            Read(r, "minMoveSpeed", v.minMoveSpeed);
            Read(r, "maxMoveSpeed", v.maxMoveSpeed);
            Read(r, "minShootDist", v.minShootDist);
            Read(r, "maxShootDist", v.maxShootDist);
            Read(r, "fireRate", v.fireRate);
            Read(r, "damage", v.damage);
            Read(r, "gunSound", v.gunSound);
            Read(r, "squad", v.squad);
            Read(r, "rifle", v.rifle);
            Read(r, "maxDistanceToEnemy", v.maxDistanceToEnemy);
            if (auto p = r.find("prices"); p != r.end() && p->is_array())
                for (const json& price : *p)
                    if (price.is_number_integer()) v.prices.push_back(WholeOf(price));
            // Values that would stop a unit or fire a volley every frame are not design, they are typos.
            if (v.maxMoveSpeed < v.minMoveSpeed) std::swap(v.minMoveSpeed, v.maxMoveSpeed);
            if (v.maxShootDist < v.minShootDist) std::swap(v.minShootDist, v.maxShootDist);
            if (v.squad < 1) v.squad = 1;
            if (std::string wrong = OutOfRange(v); !wrong.empty()) {
                error = "units: kind '" + it.key() + "': " + wrong;
                out = UnitTable();
                return false;
            }
            out.kinds[it.key()] = v;
        }
    }
    if (auto a = j.find("armies"); a != j.end() && a->is_object())
        for (auto it = a->begin(); it != a->end(); ++it)
            if (it->is_string() && !it->get<std::string>().empty())
                out.armies[it.key()] = it->get<std::string>();
    if (auto f = j.find("fielded"); f != j.end() && f->is_object())
        for (auto it = f->begin(); it != f->end(); ++it) {
            if (!it->is_object()) continue;
            ArmyUnits a;
            std::string wrong;
            if (!ReadArmy(*it, a, wrong)) {
                error = "units: army '" + it.key() + "': " + wrong;
                out = UnitTable();
                return false;
            }
            out.fielded[it.key()] = a;
        }
    return true;
}

bool ReadUnitsFile(std::string& path, std::string& text) {
    path = DataDirectory() + "/units.json";
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    text = ss.str();
    return bool(f);
}

void WarnUnitsBlockUnread(const char* what, const std::string& path, const std::string& error) {
    Log::Warn("{} in {} could not be read ({}); using defaults", what, path,
              error.empty() ? "missing" : error);
}

const UnitTable& Units() {
    static const UnitTable table = ReadUnitsBlock("unit table", UnitTable{}, &ParseUnitTable);
    return table;
}

std::string UnitArtKind(const std::string& army, int kind) {
    return UnitArtKind(army, kind, Side::Enemy);
}

std::string UnitArtKind(const std::string& army, int kind, Side side) {
    switch (kind) {
        case kRifleman:
            return "rifleman";
        case kAssault:
            return "assault";
        case kMachinegunner:
            return "machinegunner";
        case kSpecialUnit:
            return Units().Fielded(army).SpecialOn(side);
        case kTank:
            return "tank";
        default:
            return "";
    }
}

std::string UnitTemplateName(Side side, const std::string& army, const std::string& artKind) {
    const KindLook* k = LookOf(artKind);
    if (!k) return "";
    const char* word = side == Side::Player && k->playerWord ? k->playerWord : k->word;
    return Prefix(side) + Units().ArmyName(army) + word;
}

BodySpan UnitBodySpan() {
    return {kBodyBottom, kBodyTop};
}

std::string UnitTemplateName(Side side, const std::string& army, int kind) {
    return UnitTemplateName(side, army, UnitArtKind(army, kind, side));
}

void AddSoldierColliders(Scene& scene, GameObject* g) {
    auto* body = g->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0;
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {kBodyWidth, kBodyHeight};
    box->offset = {0, kBodyCentreY};
    box->isTrigger = true;

    GameObject* hitBox = scene.CreateObject("HitBox", g->transform());
    hitBox->tag = Tags::SoldierExplosionTag;
    hitBox->layer = Layers::SoldierHitBox;
    auto* hb = hitBox->AddComponent<BoxCollider2D>();
    hb->size = {kHitBoxWidth, kHitBoxHeight};
    hb->offset = {0, kHitBoxCentreY};
    hb->isTrigger = true;
}

UnitTemplates::UnitTemplates(Scene& scene, AudioManager* audio) : scene_(scene), audio_(audio) {}
UnitTemplates::~UnitTemplates() = default;

VehicleTemplates& UnitTemplates::Vehicles() {
    if (!vehicles_) vehicles_ = std::make_unique<VehicleTemplates>(scene_, audio_, *this);
    return *vehicles_;
}

GameObject* UnitTemplates::NewTemplate(const std::string& name) {
    GameObject* g = scene_.CreateObject(name);
    // Inactive before anything is added, so that nothing on it wakes up in a running scene.
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

GameObject* UnitTemplates::Corpse(Side side, const std::string& army, const std::string& variant,
                                  const std::string& word, float timeBeforeFade) {
    GameObject* g = NewTemplate(Prefix(side) + Units().ArmyName(army) + word);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("corpse/" + army + "/" + variant);
    sr->flipX = side == Side::Enemy;
    if (variant == "gassed") {
        // The gassed corpse chokes, lies its own fixed time and fades by itself.
        auto* gas = g->AddComponent<GasDeathFade>();
        gas->spriteRenderer = sr;
        gas->audioManager = audio_;
    } else {
        auto* fade = g->AddComponent<DeathFade>();
        fade->spriteRenderer = sr;
        fade->timeBeforeFade = timeBeforeFade;
        fade->audioManager = audio_;
    }
    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kCorpseSortingBase;
    sorter->runOnlyOnce = true;
    sorter->myRenderer = sr;
    return g;
}

Health* UnitTemplates::AddSoldierHealth(GameObject* g, Side side, const std::string& army,
                                        int attackMenuValue, const UnitValues& v) {
    const Corpses corpses = CorpsesOf(side, army);
    auto* health = g->AddComponent<Health>();
    health->attackMenuSoldierValue = attackMenuValue;
    health->health = v.health;
    health->shield = v.shield;
    health->deadSoldier = corpses.dead;
    health->deadSoldierGas = corpses.gassed;
    health->deadSoldierRetreat = side == Side::Enemy ? nullptr : corpses.retreat;
    health->soldierOnFire = corpses.onFire;
    return health;
}

UnitTemplates::Corpses UnitTemplates::CorpsesOf(Side side, const std::string& army) {
    std::string key = Prefix(side) + army;
    auto it = corpses_.find(key);
    if (it != corpses_.end()) return it->second;
    const UnitTable& t = Units();
    Corpses c;
    c.dead = Corpse(side, army, "dead", "Corpse", t.corpseTimeBeforeFade);
    c.gassed = Corpse(side, army, "gassed", "GassedCorpse", t.gassedCorpseTimeBeforeFade);
    c.retreat = Corpse(side, army, "retreat", "RetreatCorpse", t.corpseTimeBeforeFade);
    c.onFire = BurningSoldier(side, army);
    corpses_[key] = c;
    return c;
}

std::vector<std::shared_ptr<const AnimationClip>> UnitTemplates::Clips(const std::string& army,
                                                                       const std::string& kind, bool rifle,
                                                                       float fireRate) {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    for (const art::ClipDef& def : art::AnimationSet("soldier/" + army + "/" + kind)) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = def.name;
        clip->fps = def.fps;
        clip->loop = def.loop;
        for (const std::string& f : def.frames) clip->frames.push_back(SpriteNamed(f));
        if (def.name == "shoot" && !clip->frames.empty() && rifle) {
            // One loop of the shooting animation per shot, with the flash and the sound on its first frame.
            // Only a rifle receives the shot's event, so a unit without one has none.
            if (fireRate > 0) clip->fps = std::max(kMinShootClipFps, float(clip->frames.size()) / fireRate);
            clip->events.push_back({0, "BulletPS"});
        }
        out.push_back(std::move(clip));
    }
    return out;
}

GameObject* UnitTemplates::Cached(const std::string& name, const std::function<GameObject*()>& build) {
    auto it = units_.find(name);
    if (it != units_.end()) return it->second;
    GameObject* g = build();
    units_[name] = g;
    return g;
}

GameObject* UnitTemplates::Unit(Side side, const std::string& army, int kind) {
    const std::string art = UnitArtKind(army, kind, side);
    if (art.empty()) return nullptr;
    return Cached(UnitTemplateName(side, army, art), [&] { return Build(side, army, kind, art); });
}

GameObject* UnitTemplates::Truck(Side side, const std::string& army) {
    if (!Units().Fielded(army).truck) return nullptr;
    return Vehicles().Truck(side, army);
}

GameObject* UnitTemplates::Build(Side side, const std::string& army, int kind, const std::string& artKind) {
    // Each kind's own builder takes its case here; a kind without one walks and shoots as a rifleman in
    // its own looks, so that what a button buys is at least the unit its face shows.
    if (artKind == "flamethrower") return Flamethrower(side, army);
    if (artKind == "mortar") return Mortar(side, army);
    if (kind == kAssault) return Assault(side, army, Units().Fielded(army).assault);
    switch (kind) {
        case kTank:
            return Vehicles().Tank(side, army);
        case kSpecialUnit:
            if (artKind == "minelayer") return BuildMinelayerTemplate(scene_, *this, side, army, audio_);
            return BuildSoldier(side, army, kind, artKind);
        default:
            return BuildSoldier(side, army, kind, artKind);
    }
}

GameObject* UnitTemplates::BuildSoldier(Side side, const std::string& army, int kind,
                                        const std::string& artKind) {
    const KindLook* found = LookOf(artKind);
    const KindLook& look = found ? *found : kKinds[0];
    const UnitTable& table = Units();
    // A special unit without a row of its own fights with the sniper's values until it has one.
    const bool ownRow = table.kinds.count(artKind) > 0 || kind != kSpecialUnit;
    const UnitValues& v = table.Kind(ownRow ? artKind : std::string(kSpecialArtKinds[0]));
    const bool enemy = side == Side::Enemy;
    const float facing = Direction(side);

    GameObject* g = NewTemplate(UnitTemplateName(side, army, look.artKind));
    g->tag = enemy ? Tags::Enemy : Tags::Player;
    g->layer = enemy ? Layers::Enemy : Layers::Player;

    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->flipX = enemy;
    sr->sortingOrder = kSoldierSortingBase;
    auto* anim = g->AddComponent<Animator>();
    anim->clips = Clips(army, look.artKind, v.rifle, v.rifle ? v.fireRate : 0);
    anim->boolRules = {
        {AnimParams::isShooting, "shoot"}, {AnimParams::isRunning, "run"}, {AnimParams::isIdle, "idle"}};
    anim->defaultClip = "idle";
    if (const AnimationClip* idle = anim->FindClip("idle"); idle && !idle->frames.empty())
        sr->sprite = idle->frames[0];

    AddSoldierColliders(scene_, g);

    Health* health = AddSoldierHealth(g, side, army, kind, v);

    GameObject* muzzle = scene_.CreateObject("Muzzle", g->transform());
    muzzle->transform()->SetLocalPosition({look.muzzle.x * facing, look.muzzle.y, 0});
    GameObject* flash = scene_.CreateObject("MuzzleFlash", muzzle->transform());
    auto* ps = flash->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Sparks);
    ps->direction = {facing, 0};
    ps->gravity = 0;
    ps->speed = kTracerSpeed;
    ps->lifetime = kTracerLife;
    ps->spread = kTracerSpread;
    ps->burst = kTracerBurst;
    ps->size = kTracerSize;

    // Both sides' rifles take the same values from the unit table.
    auto arm = [&](auto* sh) {
        sh->fireRate = v.fireRate;
        sh->damage = v.damage;
        sh->minShootDist = v.minShootDist;
        sh->maxShootDist = v.maxShootDist;
        sh->audioclipIndexNumber = v.gunSound;
        sh->shootOffset = muzzle->transform();
        sh->myAnimator = anim;
        sh->bulletPS = ps;
        sh->audioManager = audio_;
        return sh;
    };
    if (enemy) {
        auto* mv = g->AddComponent<EnemyMovement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->myAnimator = anim;
        if (v.rifle) mv->shootingScript = arm(g->AddComponent<EnemyShooting>());
    } else {
        auto* mv = g->AddComponent<Movement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->myAnimator = anim;
        health->movement = mv;
        if (v.rifle) {
            auto* sh = arm(g->AddComponent<Shooting>());
            sh->movement = mv;
            mv->shootingScript = sh;
        }
    }
    ShowHits(g, sr, side);
    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kSoldierSortingBase;
    sorter->myRenderer = sr;
    AnimationEvents::CheckEvents(*g);
    return g;
}

void UnitTemplates::ShowHits(GameObject* soldier, SpriteRenderer* sr, Side side) {
    auto specks = [&](ParticleSystem& ps, int burst, float life) {
        ParticleSystem::ApplyPreset(ps, ParticleSystem::Preset::Blood);
        ps.burst = burst;
        ps.lifetime = life;
        ps.speed = kHitPuffSpeed;
        ps.gravity = kHitPuffGravity;
        // Thrown back, away from the other side's guns.
        ps.direction = {-Direction(side), 0.4f};
        ps.sortingOrder = kHitPuffOrder;
    };
    if (!deathPuff_) {
        deathPuff_ = NewTemplate("HitPuff");
        auto* ps = deathPuff_->AddComponent<ParticleSystem>();
        specks(*ps, kDeathPuffBurst, kHitPuffLife);
        ps->direction = {0, 1};
        ps->spread = 80;
        ps->playOnAwake = true;
        deathPuff_->AddComponent<DeleteItemAfterSecond>()->DeleteAfterSeconds = kDeathPuffLife;
    }
    GameObject* puffObject = scene_.CreateObject("HitSpecks", soldier->transform());
    puffObject->transform()->SetLocalPosition({0, kHitPuffHeight, 0});
    auto* puff = puffObject->AddComponent<ParticleSystem>();
    specks(*puff, kHitPuffBurst, kHitPuffLife);
    puff->SetEnabled(false);
    auto* flash = soldier->AddComponent<HitFlash>();
    flash->spriteRenderer = sr;
    flash->puff = puff;
    flash->puffTime = kHitPuffLife;
    flash->deathPuff = deathPuff_;
    flash->deathPuffOffset = {0, kHitPuffHeight, 0};
    flash->SetEnabled(false);
}
