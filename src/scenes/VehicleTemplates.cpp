// The vehicle table and the tank and truck templates: looks, wear, guns, bodies, wrecks and the tank's
// shell.
#include "scenes/VehicleTemplates.h"
#include "menus/SideColours.h"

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
#include "scenes/ExplosionTemplates.h"
#include "scenes/LevelDesc.h"
#include "scenes/UnitTemplates.h"
#include "units/AudioManager.h"
#include "units/DeathFade.h"
#include "units/EnemyTankMovement.h"
#include "units/EnemyTankShooting.h"
#include "units/Health.h"
#include "units/PositionRendererSorter.h"
#include "units/TankDamage.h"
#include "units/TankMovement.h"
#include "units/TankShooting.h"
#include "units/TransportTruck.h"

namespace {
using nlohmann::json;

// Where things sit on a vehicle facing right, from the middle of its tracks or wheels (world units).
constexpr float kTankLength = 3.6f;  // of the body box and the hit box: the hull without its horns
constexpr float kTruckLength = 3.0f;
// Measured from the ground up: MakeVehicleBody shifts the box by half this height, so it spans 0
// to 1.3.
constexpr float kHitBoxHeight = 1.3f;  // the hull that explosions reach
// Multiplied by the side's direction when used, so an enemy tank has its muzzle on the left.
constexpr float kMuzzleX = 1.9f;       // the front plate, where both guns' rays start
// Inside the height range of the soldiers' muzzles, so that the tank's rays and theirs cross every body
// of the walking band (see UnitBodySpan).
constexpr float kMuzzleY = 0.7f;
// Used unmirrored on both sides, so the bar has its left end at the same place whichever way the
// tank faces.
constexpr Vector2 kHealthBar{-0.67f, 1.8f};  // the bar's left end, above the hull
constexpr int kVehicleSortingBase = 1000;    // sorted among the soldiers by height
constexpr int kHealthBarOrder = 1700;        // over soldiers, effects and markers
// The machine gun's tracers: streaks fast enough to read as bullets at phone size.
constexpr float kTracerRate = 18;     // per second
// With the lifetime below, a tracer flies about 18 * 0.25 = 4.5 world units before it vanishes.
constexpr float kTracerSpeed = 18;    // world units per second
constexpr float kTracerLife = 0.25f;  // seconds
constexpr float kTracerSpread = 4;    // degrees
constexpr float kTracerSize = 0.12f;  // world units
constexpr int kCannonFlashBurst = 16;
constexpr float kCannonFlashSize = 0.3f;  // world units
constexpr int kWreckDirt = 24;            // clods thrown when a vehicle blows up

// Amounts beyond these are typos, not design (the same limits as the soldiers' table).
constexpr float kMostPoints = 1'000'000;
constexpr int kMostDamage = 1'000'000;
constexpr float kMostSpeedOrReach = 1000;
constexpr float kMostSeconds = 3600;
constexpr int kMostSoldiers = 100;

// A missing key or a value that is not a number leaves v as it was, which is how the table's
// defaults survive.
void Read(const json& j, const char* key, float& v) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double d = it->get<double>();
    // Converting a double beyond float's range is undefined in C++, so such a number becomes an
    // infinity instead. 1e39, for example, turns into positive infinity, which the range check
    // then refuses.
    v = std::fabs(d) <= std::numeric_limits<float>::max() ? float(d)
        : d > 0                                           ? std::numeric_limits<float>::infinity()
                                                          : -std::numeric_limits<float>::infinity();
}
// A number beyond int is kept at the end of int's range, so the range check refuses it.
int WholeOf(const json& j) {
    // The parser stores non-negative whole numbers as unsigned. Capping at INT64_MAX before the
    // cast keeps a huge one from wrapping: 18446744073709551615 would otherwise read as -1.
    if (j.is_number_unsigned())
        return Saturating::Clamp(
            static_cast<long long>(std::min<std::uint64_t>(j.get<std::uint64_t>(), INT64_MAX)));
    return Saturating::Clamp(j.get<std::int64_t>());
}
// Only whole numbers count. A value written as 10.5, or even 10.0, is a floating-point number to
// the parser and silently leaves v unchanged.
void Read(const json& j, const char* key, int& v) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number_integer()) v = WholeOf(*it);
}

// The first value of a row out of its range, "" when every value is fine.
class Ranges {
public:
    // The test is written as "not inside" rather than "below or above" so that a NaN, which fails
    // every comparison, is refused too. Once a message is stored, later values no longer replace
    // it.
    void Real(const char* field, float x, float lo, float hi) {
        if (wrong.empty() && !(x >= lo && x <= hi))
            wrong = fmt::format("{} {} is outside {} to {}", field, x, lo, hi);
    }
    void Whole(const std::string& field, int x, int lo, int hi) {
        if (wrong.empty() && (x < lo || x > hi))
            wrong = fmt::format("{} {} is outside {} to {}", field, x, lo, hi);
    }
    std::string wrong;
};

// Accepts a pair written the wrong way round: 5 and 3 become 3 and 5. It also applies when a row
// gives only a minimum that lies above the default maximum. Because it runs before the range
// check, a minimum of 5000 with a maximum of 2 is reported under the maximum's name.
template <class T>
void Order(T& lo, T& hi) {
    if (hi < lo) std::swap(lo, hi);
}
}  // namespace

std::string VehicleTemplateName(Side side, const std::string& army, Vehicle vehicle) {
    return UnitTemplateName(side, army, vehicle == Vehicle::Tank ? "tank" : "truck");
}

// Writes straight into out, field by field, on top of the values already there. Text that is not a
// JSON object leaves out untouched, while a value out of range resets the whole table to its
// defaults. Both return false.
bool ParseVehicleTable(const std::string& jsonText, VehicleTable& out, std::string& error) {
    // The last argument turns exceptions off, so damaged text comes back as a discarded value,
    // tested on the next line.
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "units: not a JSON object";
        return false;
    }
    auto v = j.find("vehicles");
    // A file without a vehicles block is not an error: out keeps the values it came with.
    if (v == j.end() || !v->is_object()) return true;
    Ranges r;
    if (auto t = v->find("tank"); t != v->end() && t->is_object()) {
        TankValues& k = out.tank;
        Read(*t, "health", k.health);
        Read(*t, "minMoveSpeed", k.minMoveSpeed);
        Read(*t, "maxMoveSpeed", k.maxMoveSpeed);
        Read(*t, "minShootDist", k.minShootDist);
        Read(*t, "maxShootDist", k.maxShootDist);
        Read(*t, "machinegunFireRate", k.machinegunFireRate);
        Read(*t, "machinegunDamage", k.machinegunDamage);
        Read(*t, "tankGunFireRate", k.tankGunFireRate);
        Read(*t, "machinegunTankFireRate", k.machinegunTankFireRate);
        Read(*t, "cannonHitDistance", k.cannonHitDistance);
        Read(*t, "wreckTimeBeforeFade", k.wreckTimeBeforeFade);
        // An array replaces the default thresholds entirely, and an empty one leaves none. Entries
        // that are not whole numbers are dropped and the later ones move up, so 30, "x", 60
        // becomes 30, 60.
        if (auto w = t->find("tankDamage"); w != t->end() && w->is_array()) {
            k.tankDamage.clear();
            for (const json& x : *w)
                if (x.is_number_integer()) k.tankDamage.push_back(WholeOf(x));
        }
        Order(k.minMoveSpeed, k.maxMoveSpeed);
        Order(k.minShootDist, k.maxShootDist);
        // The lower limit of 1 also keeps int(v.health) in BuildTank at 1 or more, as that number
        // is handed on as a divisor.
        r.Real("tank health", k.health, 1, kMostPoints);
        r.Real("tank minMoveSpeed", k.minMoveSpeed, 0, kMostSpeedOrReach);
        r.Real("tank maxMoveSpeed", k.maxMoveSpeed, 0, kMostSpeedOrReach);
        r.Real("tank minShootDist", k.minShootDist, 0, kMostSpeedOrReach);
        r.Real("tank maxShootDist", k.maxShootDist, 0, kMostSpeedOrReach);
        r.Real("tank machinegunFireRate", k.machinegunFireRate, 0, kMostSeconds);
        r.Whole("tank machinegunDamage", k.machinegunDamage, 0, kMostDamage);
        r.Real("tank tankGunFireRate", k.tankGunFireRate, 0, kMostSeconds);
        r.Real("tank machinegunTankFireRate", k.machinegunTankFireRate, 0, kMostSeconds);
        r.Real("tank cannonHitDistance", k.cannonHitDistance, 0, kMostSpeedOrReach);
        r.Real("tank wreckTimeBeforeFade", k.wreckTimeBeforeFade, 0, kMostSeconds);
        // The index in the message counts the thresholds that were kept, so it can be lower than
        // the position in the file when entries before it were dropped.
        for (size_t i = 0; i < k.tankDamage.size(); ++i)
            r.Whole("tank tankDamage[" + std::to_string(i) + "]", k.tankDamage[i], 0, int(kMostPoints));
    }
    // The truck is read independently of the tank, so a file may hold either row alone. Both
    // report to the same Ranges.
    if (auto t = v->find("truck"); t != v->end() && t->is_object()) {
        TruckValues& k = out.truck;
        Read(*t, "health", k.health);
        Read(*t, "minMoveSpeed", k.minMoveSpeed);
        Read(*t, "maxMoveSpeed", k.maxMoveSpeed);
        Read(*t, "minStopDist", k.minStopDist);
        Read(*t, "maxStopDist", k.maxStopDist);
        Read(*t, "spawnAmount", k.spawnAmount);
        Read(*t, "waitTime", k.waitTime);
        Read(*t, "wreckTimeBeforeFade", k.wreckTimeBeforeFade);
        Order(k.minMoveSpeed, k.maxMoveSpeed);
        Order(k.minStopDist, k.maxStopDist);
        r.Real("truck health", k.health, 1, kMostPoints);
        r.Real("truck minMoveSpeed", k.minMoveSpeed, 0, kMostSpeedOrReach);
        r.Real("truck maxMoveSpeed", k.maxMoveSpeed, 0, kMostSpeedOrReach);
        r.Real("truck minStopDist", k.minStopDist, 0, kMostSpeedOrReach);
        r.Real("truck maxStopDist", k.maxStopDist, 0, kMostSpeedOrReach);
        r.Whole("truck spawnAmount", k.spawnAmount, 0, kMostSoldiers);
        r.Real("truck waitTime", k.waitTime, 0, kMostSeconds);
        r.Real("truck wreckTimeBeforeFade", k.wreckTimeBeforeFade, 0, kMostSeconds);
    }
    // One bad value refuses both rows: a truck speed out of range also throws away a tank row that
    // was fine. Since the fields were already written into out, it must be reset here to keep a
    // half-valid table from reaching the game.
    if (!r.wrong.empty()) {
        error = "units: vehicles: " + r.wrong;
        out = VehicleTable();
        return false;
    }
    return true;
}

// The file is read on the first call and the result kept for the rest of the run, so later edits
// to the file have no effect until a restart.
const VehicleTable& VehicleValues() {
    static const VehicleTable table = ReadUnitsBlock("vehicle table", VehicleTable{}, &ParseVehicleTable);
    return table;
}

// The unit builder is kept because trucks take their passengers' template from it.
VehicleTemplates::VehicleTemplates(Scene& scene, AudioManager* audio, UnitTemplates& units)
    : scene_(scene), audio_(audio), units_(units) {}

GameObject* VehicleTemplates::NewTemplate(const std::string& name) {
    GameObject* g = scene_.CreateObject(name);
    // Inactive before anything is added, so that nothing on it wakes up in a running scene.
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

// The name carries both side and army, so it serves as the cache key as well. The right side of
// the assignment runs first, so the key enters the cache only once the tank is complete.
GameObject* VehicleTemplates::Tank(Side side, const std::string& army) {
    const std::string key = VehicleTemplateName(side, army, Vehicle::Tank);
    if (auto it = built_.find(key); it != built_.end()) return it->second;
    return built_[key] = BuildTank(side, army);
}

// Works like Tank and shares its cache; the vehicle word in the name keeps the two apart. Building
// a truck also asks the unit builder for the army's rifleman.
GameObject* VehicleTemplates::Truck(Side side, const std::string& army) {
    const std::string key = VehicleTemplateName(side, army, Vehicle::Truck);
    if (auto it = built_.find(key); it != built_.end()) return it->second;
    return built_[key] = BuildTruck(side, army);
}

// Builds what a destroyed vehicle leaves behind: a still picture with a burst of dirt and lasting
// smoke. It becomes the deadSoldier of the vehicle's Health, so it must exist before the vehicle
// template is finished.
GameObject* VehicleTemplates::Wreck(Side side, const std::string& army, Vehicle vehicle,
                                    float timeBeforeFade) {
    const std::string art = (vehicle == Vehicle::Tank ? "tank/" : "truck/") + army;
    GameObject* g = NewTemplate(VehicleTemplateName(side, army, vehicle) + "Wreck");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed(art + "/wreck");
    // The art faces right, so the enemy's wreck is mirrored like the vehicle it replaces.
    sr->flipX = side == Side::Enemy;
    // The crew's cry, a while burning in plain sight, then the fade.
    auto* fade = g->AddComponent<DeathFade>();
    fade->spriteRenderer = sr;
    fade->timeBeforeFade = timeBeforeFade;
    fade->audioManager = audio_;
    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kVehicleSortingBase;
    // Nothing here moves the wreck, so its draw order needs working out only once.
    sorter->runOnlyOnce = true;
    sorter->myRenderer = sr;
    GameObject* blast = scene_.CreateObject("Blast", g->transform());
    blast->transform()->SetLocalPosition({0, 0.6f, 0});
    auto* dirt = blast->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*dirt, ParticleSystem::Preset::Dirt);
    // The effects are set to start on waking, so they wait while the template is inactive and
    // begin with an active clone.
    dirt->playOnAwake = true;
    dirt->burst = kWreckDirt;
    GameObject* smoke = scene_.CreateObject("Smoke", g->transform());
    smoke->transform()->SetLocalPosition({0, 0.9f, 0});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Smoke);
    ps->playOnAwake = true;
    ps->loop = true;
    return g;
}

// One shell template serves the cannon tanks of both sides and all armies, so it is kept apart
// from the vehicles' cache and built when the first cannon tank asks for it.
GameObject* VehicleTemplates::TankShell() {
    if (!shell_) shell_ = BuildExplosionTemplate(scene_, ExplosionSize::TankShell, audio_);
    return shell_;
}

// Gives g everything that lets it be seen, hit and counted: tag, layer, body, two trigger boxes
// and Health. Both builders fetch that Health afterwards to attach the wreck, so this has to run
// before them.
void VehicleTemplates::MakeVehicleBody(GameObject* g, Side side, float length, float health) {
    const bool enemy = side == Side::Enemy;
    g->tag = enemy ? Tags::EnemyTank : Tags::PlayerTank;
    g->layer = enemy ? Layers::Enemy : Layers::Player;
    auto* body = g->AddComponent<Rigidbody2D>();
    // A kinematic body is moved by scripts and not pushed by forces, while its triggers still take
    // part in the physics queries.
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0;
    // The same height span as a soldier's body: every rifle of the band sees the vehicle and its rays see
    // every soldier.
    const BodySpan span = UnitBodySpan();
    auto* box = g->AddComponent<BoxCollider2D>();
    // The box covers the band exactly: a span from 0.5 to 1.1, say, gives a height of 0.6 centred
    // at 0.8.
    box->size = {length, span.top - span.bottom};
    box->offset = {0, (span.top + span.bottom) / 2};
    box->isTrigger = true;
    // An object has a single tag and layer, and the vehicle's own already name its side. The box
    // for explosions therefore sits on a child with its own pair.
    GameObject* hitBox = scene_.CreateObject("HitBox", g->transform());
    hitBox->tag = Tags::SoldierExplosionTag;
    hitBox->layer = Layers::SoldierHitBox;
    auto* hb = hitBox->AddComponent<BoxCollider2D>();
    hb->size = {length, kHitBoxHeight};
    hb->offset = {0, kHitBoxHeight / 2};
    hb->isTrigger = true;
    auto* h = g->AddComponent<Health>();
    h->health = health;
    h->attackMenuSoldierValue = kAttackRiflemen;  // never 3: that would count an enemy's loss as ours
}

// Assembles a tank in dependency order: body and Health first, then the wreck, the muzzle with its
// effects, the gun that refers to them, the movement that refers to the gun, and last the wear
// display that refers to Health, sprite and bar.
GameObject* VehicleTemplates::BuildTank(Side side, const std::string& army) {
    const TankValues& v = VehicleValues().tank;
    const bool enemy = side == Side::Enemy;
    const float facing = Direction(side);
    GameObject* g = NewTemplate(VehicleTemplateName(side, army, Vehicle::Tank));

    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("tank/" + army);
    // Mirroring affects only the drawing. Child objects keep their positions, which is why the
    // muzzle and the cannon's hit point multiply x by facing.
    sr->flipX = enemy;
    sr->sortingOrder = kVehicleSortingBase;
    MakeVehicleBody(g, side, kTankLength, v.health);
    auto* health = g->GetComponent<Health>();
    health->deadSoldier = Wreck(side, army, Vehicle::Tank, v.wreckTimeBeforeFade);

    GameObject* muzzle = scene_.CreateObject("Muzzle", g->transform());
    muzzle->transform()->SetLocalPosition({kMuzzleX * facing, kMuzzleY, 0});
    GameObject* mgFire = scene_.CreateObject("MachinegunFire", muzzle->transform());
    auto* tracers = mgFire->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*tracers, ParticleSystem::Preset::Sparks);
    tracers->playOnAwake = true;
    tracers->loop = true;
    // Cancels any burst from the preset, leaving an even stream of 18 tracers a second for as long
    // as the effect plays.
    tracers->burst = 0;
    tracers->rate = kTracerRate;
    tracers->direction = {facing, 0};
    tracers->gravity = 0;
    tracers->speed = kTracerSpeed;
    tracers->lifetime = kTracerLife;
    tracers->spread = kTracerSpread;
    tracers->size = kTracerSize;
    // Armies whose tanks carry no gun field them with a second machine gun instead.
    const bool cannon = Units().Fielded(army).tank == TankGun::Cannon;
    // Both stay null for a tank without a cannon; the arm step below reads them only when cannon
    // is true.
    GameObject* cannonFire = nullptr;
    GameObject* hitPoint = nullptr;
    if (cannon) {
        cannonFire = scene_.CreateObject("CannonFire", muzzle->transform());
        auto* flash = cannonFire->AddComponent<ParticleSystem>();
        ParticleSystem::ApplyPreset(*flash, ParticleSystem::Preset::MuzzleFlash);
        flash->playOnAwake = true;
        flash->burst = kCannonFlashBurst;
        flash->size = kCannonFlashSize;
        flash->direction = {facing, 0};
        hitPoint = scene_.CreateObject("CannonHitPoint", g->transform());
        // Measured from the tank's middle, not from the muzzle, so the muzzle's 1.9 is added. A
        // hit distance of 5 puts the point 6.9 units ahead, at x -6.9 for a tank facing left, and
        // at ground height.
        hitPoint->transform()->SetLocalPosition({(kMuzzleX + v.cannonHitDistance) * facing, 0, 0});
    }

    // Fills in what the guns of both sides share through their common base, so the two branches
    // below differ only in component types.
    auto arm = [&](TankShootingBase* gun) {
        // A tank without a cannon has its own machine gun rate, which makes up for the second gun
        // by table value instead of by another component.
        gun->machinegunFireRate = cannon ? v.machinegunFireRate : v.machinegunTankFireRate;
        gun->tankGunFireRate = v.tankGunFireRate;
        gun->machinegunDamage = v.machinegunDamage;
        gun->minShootDist = v.minShootDist;
        gun->maxShootDist = v.maxShootDist;
        gun->shootOffset = muzzle->transform();
        gun->machinegunFireAnimation = mgFire;
        if (cannon) {
            gun->tankCannonFireAnimation = cannonFire;
            gun->tankcannonHitOffset = hitPoint->transform();
            gun->ArtilleryExplosion01 = TankShell();
        }
        gun->audioManager = audio_;
    };
    if (enemy) {
        auto* gun = g->AddComponent<EnemyTankShooting>();
        arm(gun);
        auto* mv = g->AddComponent<EnemyTankMovement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        // The movement keeps a pointer to this gun, so the gun has to be added before it.
        mv->enemyTankShootingScript = gun;
    } else {
        auto* gun = g->AddComponent<TankShooting>();
        arm(gun);
        auto* mv = g->AddComponent<TankMovement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->tankShootingScript = gun;
    }

    GameObject* bar = scene_.CreateObject("HealthBar", g->transform());
    bar->transform()->SetLocalPosition({kHealthBar.x, kHealthBar.y, 0});
    auto* back = bar->AddComponent<SpriteRenderer>();
    back->sprite = SpriteNamed("healthbar/back");
    back->sortingOrder = kHealthBarOrder;
    GameObject* fill = scene_.CreateObject("Fill", bar->transform());
    // Starts the fill one pixel of world art inside the back, so the back's left border stays
    // visible.
    fill->transform()->SetLocalPosition({1 / art::kWorldPixelsPerUnit, 0, 0});
    auto* fillSr = fill->AddComponent<SpriteRenderer>();
    fillSr->sprite =
        SpriteNamed(SideColours::Sprite(enemy ? "healthbar/fill/enemy" : "healthbar/fill/player"));
    // One above the back, 1701 over 1700; with equal orders the back could cover the fill.
    fillSr->sortingOrder = kHealthBarOrder + 1;

    auto* wear = g->AddComponent<TankDamage>();
    wear->healthScript = health;
    wear->mySpriteRenderer = sr;
    wear->healthBarImg = fillSr;
    // The whole part of the full health: 250.5 is passed on as 250.
    wear->numbToDivideHealthBy = int(v.health);
    wear->tankDamage = v.tankDamage;
    // Adds one drawing for each threshold, so both lists have the same length and an index fits
    // either. Five thresholds give the stages 0, 1, 2, 3, 3.
    for (size_t k = 0; k < v.tankDamage.size(); ++k) {
        // Deeper thresholds than there are drawings keep showing the heaviest wear.
        const int stage = int(std::min<size_t>(k, 3));
        wear->tankDamageSprites.push_back(SpriteNamed("tank/" + army + "/wear/" + std::to_string(stage)));
    }

    // Unlike the wreck's sorter, this one is not limited to a single run, because the tank moves.
    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kVehicleSortingBase;
    sorter->myRenderer = sr;
    return g;
}

// A truck has the same body, wreck and sorting as a tank, but no gun, health bar or wear drawings.
// A single TransportTruck component receives its driving, stopping and unloading values.
GameObject* VehicleTemplates::BuildTruck(Side side, const std::string& army) {
    const TruckValues& v = VehicleValues().truck;
    const bool enemy = side == Side::Enemy;
    GameObject* g = NewTemplate(VehicleTemplateName(side, army, Vehicle::Truck));
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("truck/" + army);
    sr->flipX = enemy;
    sr->sortingOrder = kVehicleSortingBase;
    MakeVehicleBody(g, side, kTruckLength, v.health);
    g->GetComponent<Health>()->deadSoldier = Wreck(side, army, Vehicle::Truck, v.wreckTimeBeforeFade);

    auto* truck = g->AddComponent<TransportTruck>();
    truck->direction = {Direction(side), 0};
    // The truck is given the layer of the opposing side, so the choice is the reverse of the one
    // for its own layer in MakeVehicleBody.
    truck->layerMaskTargetName = enemy ? LayerNames::Player : LayerNames::Enemy;
    truck->minMoveSpeed = v.minMoveSpeed;
    truck->maxMoveSpeed = v.maxMoveSpeed;
    truck->minStopDist = v.minStopDist;
    truck->maxStopDist = v.maxStopDist;
    // The passengers come from the unit builder's own cache, so they share the template of the
    // army's ordinary riflemen on that side. Any change to that template reaches the truck's
    // soldiers too.
    truck->soldierGO = units_.Unit(side, army, kRifleman);
    truck->spawnAmount = v.spawnAmount;
    truck->waitTime = v.waitTime;
    truck->spriteRenderer = sr;

    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kVehicleSortingBase;
    sorter->myRenderer = sr;
    return g;
}
