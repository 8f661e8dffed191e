// Templates of assault troops (bayonet and grenade variants) and mortar teams, for either side of any
// army: their clips with the events that strike, throw, fire and reload, the grenade and the strike marker.
#include "scenes/AssaultTemplates.h"

#include <fmt/core.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/ExplosionTemplates.h"
#include "scenes/LevelDesc.h"
#include "scenes/UnitTemplates.h"
#include "units/AudioManager.h"
#include "units/DeleteItemAfterSecond.h"
#include "units/EnemyMovement.h"
#include "units/Grenade.h"
#include "units/GrenadeThrow.h"
#include "units/Health.h"
#include "units/MeleeAttack.h"
#include "units/MortarExplosionWaitTimer.h"
#include "units/MortarShooting.h"
#include "units/MortarShootingPlayer.h"
#include "units/Movement.h"
#include "units/PositionRendererSorter.h"

namespace {
using nlohmann::json;

constexpr Vector2 kMortarSight{0.5f, 0.7f};  // where the team's sight and aim start, from its feet
constexpr int kSoldierSortingBase = 1000;    // as the other soldiers
constexpr int kGrenadeSorting = 2100;        // over the soldiers it flies past
constexpr float kHandForward = 0.3f;         // world units ahead of the body where a grenade leaves
constexpr float kGrenadeBox = 0.15f;         // world units
constexpr int kStrikeFrame = 2;              // the thrust of the attack clip
constexpr int kReleaseFrame = 2;             // the throwing arm forward
constexpr int kShotFrame = 2;                // the round leaves the tube
constexpr int kReloadFrame = 3;              // the next bomb passed up
constexpr float kMost = 1000;                // beyond this no value here is design, it is a typo
// The war cry plays from the soldier himself, so it gets the level the cries of the sound banks have.
constexpr float kWarCryVolume = 0.56f;  // about -5 dB

// A number past what a float holds becomes infinite, which the range check then refuses, rather than a
// conversion whose result the language leaves undefined.
void Read(const json& j, const char* key, float& v) {
    // A missing key or a value that is not a number leaves v untouched, so the default it came
    // with stands. As an example, 1e39 is a valid double but lies past the float maximum of about
    // 3.4e38, so it becomes infinity and fails the range check.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    const double d = it->get<double>();
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    v = std::fabs(d) <= kFloatMax ? float(d)
        : d > 0                   ? std::numeric_limits<float>::infinity()
                                  : -std::numeric_limits<float>::infinity();
}

// Replaces the named clip by a copy with these events (and this length of one play, in seconds, when it
// is given); a clip the art lacks stays missing.
void SetEvents(Animator* anim, const std::string& name, bool loop, const std::vector<AnimationEvent>& events,
               float seconds = 0) {
    for (auto& clip : anim->clips) {
        if (!clip || clip->name != name) continue;
        // The clips are held by shared pointers, so the change is made on a copy. Editing the clip
        // in place would give its events, loop flag and speed to whatever else holds the same
        // clip.
        auto c = std::make_shared<AnimationClip>(*clip);
        c->loop = loop;
        c->events = events;
        // The speed follows from the wanted length: a clip of 4 frames that must last 0.5 seconds
        // plays at 8 frames per second. With no length given, the art's own speed stays.
        if (seconds > 0 && !c->frames.empty()) c->fps = float(c->frames.size()) / seconds;
        clip = c;
    }
}
}  // namespace

// Resets out to the defaults first and writes it again only after every range has passed, so a
// caller never sees half of a bad block. On failure, error names the first field that was refused.
bool ParseAssaultWeapons(const std::string& jsonText, AssaultWeaponValues& out, std::string& error) {
    out = AssaultWeaponValues();
    // With exceptions turned off, broken text comes back as a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    const json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "units: not a JSON object";
        return false;
    }
    auto block = j.find("assaultWeapons");
    // A file without the block is accepted: the result is true, with the defaults in out and error
    // left as it was.
    if (block == j.end() || !block->is_object()) return true;
    // Values are collected in a working copy that starts from the defaults, so a missing group or
    // field needs no handling of its own.
    AssaultWeaponValues v;
    if (auto m = block->find("melee"); m != block->end() && m->is_object()) {
        Read(*m, "chargeSpeed", v.chargeSpeed);
        Read(*m, "strikesPerSecond", v.strikesPerSecond);
    }
    if (auto g = block->find("grenade"); g != block->end() && g->is_object()) {
        Read(*g, "throwMinSec", v.throwMinSec);
        Read(*g, "throwMaxSec", v.throwMaxSec);
        Read(*g, "throwAngle", v.throwAngle);
        Read(*g, "gravityScale", v.grenadeGravityScale);
        Read(*g, "throwHeight", v.throwHeight);
    }
    if (auto s = block->find("mortar"); s != block->end() && s->is_object()) {
        Read(*s, "shellDelayMin", v.shellDelayMin);
        Read(*s, "shellDelayMax", v.shellDelayMax);
        Read(*s, "markerLife", v.markerLife);
    }
    // Both ends are inclusive. The lower bound of each maximum is the minimum read just before it,
    // so the pair is checked as it will be used: a file that sets only throwMinSec to 8 is
    // refused, because the default throwMaxSec of 7 is outside 8 to 1000.
    struct Range {
        const char* field;
        float value, lo, hi;
    };
    // A throw interval of nothing would throw every frame, and a strike rate of nothing would never strike.
    const Range ranges[] = {
        {"melee.chargeSpeed", v.chargeSpeed, 0, kMost},
        {"melee.strikesPerSecond", v.strikesPerSecond, 0.1f, 60},
        {"grenade.throwMinSec", v.throwMinSec, 0.1f, kMost},
        {"grenade.throwMaxSec", v.throwMaxSec, v.throwMinSec, kMost},
        {"grenade.throwAngle", v.throwAngle, -89, 89},
        {"grenade.gravityScale", v.grenadeGravityScale, 0, 100},
        {"grenade.throwHeight", v.throwHeight, 0, 10},
        {"mortar.shellDelayMin", v.shellDelayMin, 0, kMost},
        {"mortar.shellDelayMax", v.shellDelayMax, v.shellDelayMin, kMost},
        {"mortar.markerLife", v.markerLife, 0, kMost},
    };
    for (const Range& r : ranges) {
        // Written as "not inside" rather than "below or above" because every comparison with NaN
        // is false, so this form refuses NaN as well as the infinities from Read.
        if (!(r.value >= r.lo && r.value <= r.hi)) {
            error =
                fmt::format("units: assaultWeapons {} {} is outside {} to {}", r.field, r.value, r.lo, r.hi);
            return false;
        }
    }
    out = v;
    return true;
}

const AssaultWeaponValues& AssaultWeapons() {
    // Initialised on the first call and kept until the process ends, so the returned reference
    // stays valid, and templates built later use the same numbers.
    static const AssaultWeaponValues values =
        ReadUnitsBlock("assault weapons", AssaultWeaponValues{}, &ParseAssaultWeapons);
    return values;
}

// The first half of every soldier built here. Callers add their weapon, clip events and walking
// component to the returned Body and then call FinishBody. The tag, animator rules and clips set
// here are starting values that a caller may replace, as the bayonet man and the mortar do.
UnitTemplates::Body UnitTemplates::BuildBody(Side side, const std::string& army, const std::string& name,
                                             const std::string& artKind, int kind, const UnitValues& v) {
    const bool enemy = side == Side::Enemy;
    Body b;
    GameObject* g = b.g = NewTemplate(name);
    g->tag = enemy ? Tags::Enemy : Tags::Player;
    g->layer = enemy ? Layers::Enemy : Layers::Player;
    auto* sr = b.sr = g->AddComponent<SpriteRenderer>();
    sr->flipX = enemy;
    sr->sortingOrder = kSoldierSortingBase;
    auto* anim = b.anim = g->AddComponent<Animator>();
    anim->clips = Clips(army, artKind, false, 0);
    anim->boolRules = {
        {AnimParams::isShooting, "shoot"}, {AnimParams::isRunning, "run"}, {AnimParams::isIdle, "idle"}};
    anim->defaultClip = "idle";
    // Gives the renderer a picture before the animator has played anything; if the art has no idle
    // clip or the clip is empty, the sprite stays unset.
    if (const AnimationClip* idle = anim->FindClip("idle"); idle && !idle->frames.empty())
        sr->sprite = idle->frames[0];
    AddSoldierColliders(scene_, g);

    b.health = AddSoldierHealth(g, side, army, kind, v);
    return b;
}

// Must come last, since CheckEvents is handed the object with the clips and components it has at
// that moment; a weapon or event added afterwards would not be part of that check.
void UnitTemplates::FinishBody(const Body& b) {
    // The side is read back from the layer and not the tag, because Mortar replaces the tag after
    // BuildBody but leaves the layer alone.
    ShowHits(b.g, b.sr, b.g->layer == Layers::Enemy ? Side::Enemy : Side::Player);
    auto* sorter = b.g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kSoldierSortingBase;
    sorter->myRenderer = b.sr;
    AnimationEvents::CheckEvents(*b.g);
}

// Call this before anything that looks up the movement component: Mortar fetches it straight
// afterwards and uses it without a null test. Only on the player's side is the health component
// also given its movement.
void UnitTemplates::AddWalk(const Body& b, Side side, const UnitValues& v) {
    if (side == Side::Enemy) {
        auto* mv = b.g->AddComponent<EnemyMovement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->myAnimator = b.anim;
    } else {
        auto* mv = b.g->AddComponent<Movement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->myAnimator = b.anim;
        b.health->movement = mv;
    }
}

GameObject* UnitTemplates::Assault(Side side, const std::string& army, AssaultStyle style) {
    const bool grenades = style == AssaultStyle::Grenades;
    std::string name = UnitTemplateName(side, army, "assault");
    // The style the army fields by default keeps the plain name and the other one gets a suffix.
    // The name is also the key passed to Cached, so without the suffix both styles of one army and
    // side would share a single entry.
    if (style != Units().Fielded(army).assault) name += grenades ? "Grenadier" : "Bayonet";
    return Cached(name, [&] {
        const AssaultWeaponValues& w = AssaultWeapons();
        const bool enemy = side == Side::Enemy;
        const float facing = Direction(side);
        // Each style has its own row of unit values, while both use the "assault" art. This is a
        // local copy, so clearing rifle does not alter the row itself.
        UnitValues v = Units().Kind(grenades ? "grenadier" : "assault");
        v.rifle = false;
        const Body b = BuildBody(side, army, name, "assault", kAssault, v);
        GameObject* g = b.g;
        if (!grenades) {
            // No walking component: the bayonet man goes his own way and does not wait in trenches.
            b.anim->boolRules = {{AnimParams::Attack, "attack"}, {AnimParams::isRunning, "run"}};
            // Each play of the looping clip holds one GiveDamage event, so its length sets the
            // strike rate: 2 strikes per second make a play of 0.5 seconds. The range check keeps
            // the rate at 0.1 or more, so the division is never by zero.
            SetEvents(b.anim, "attack", true, {{kStrikeFrame, "GiveDamage"}}, 1 / w.strikesPerSecond);
            auto* cry = g->AddComponent<AudioSource>();
            cry->clip = ClipNamed("warcry");
            cry->volume = kWarCryVolume;
            auto* melee = g->AddComponent<MeleeAttack>();
            melee->direction = {facing, 0};
            melee->layerMaskTargetName = enemy ? "Player" : "Enemy";
            melee->animator = b.anim;
            melee->damage = v.damage;
            // The walking soldiers receive a minimum and a maximum speed, but this component takes
            // one, so it gets the middle: 1 and 2 would give 1.5.
            melee->moveSpeed = (v.minMoveSpeed + v.maxMoveSpeed) / 2;
            melee->chargeSpeed = w.chargeSpeed;
            melee->audioSource = cry;
        } else {
            b.anim->triggerRules = {{AnimParams::throwGrenadeTrigger, "throw"}};
            // Plays once for each trigger and keeps the art's own speed, as no length is passed.
            // The bool rules from BuildBody stay in force beside the trigger.
            SetEvents(b.anim, "throw", false, {{kReleaseFrame, "SpawnGrenade"}});
            GameObject* hand = scene_.CreateObject("GrenadeHand", g->transform());
            hand->transform()->SetLocalPosition({kHandForward * facing, w.throwHeight, 0});
            // The enemy's angle is mirrored about the vertical: a throw angle of 35 degrees stays
            // 35 for the player and becomes 145 for the enemy, equally steep but pointing the
            // other way.
            hand->transform()->SetLocalRotation(enemy ? 180 - w.throwAngle : w.throwAngle);
            auto* thrower = g->AddComponent<GrenadeThrow>();
            thrower->myAnimator = b.anim;
            // This enters Cached again, under another key, while the soldier is still being built,
            // and GrenadeTemplate nests once more for its explosion. Any change to Cached has to
            // keep such nesting working.
            thrower->grenade = GrenadeTemplate(army);
            thrower->grenadeSpawnPoint = hand->transform();
            thrower->grenadeThrowMinSec = w.throwMinSec;
            thrower->grenadeThrowMaxSec = w.throwMaxSec;
            AddWalk(b, side, v);
        }
        FinishBody(b);
        return g;
    });
}

// Keyed by army alone, because nothing in a grenade depends on the side; the explosion under it
// has one key for all armies.
GameObject* UnitTemplates::GrenadeTemplate(const std::string& army) {
    return Cached("grenade/" + army, [&] {
        const AssaultWeaponValues& w = AssaultWeapons();
        GameObject* g = NewTemplate("Grenade");
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = SpriteNamed("grenade/" + army);
        sr->sortingOrder = kGrenadeSorting;
        auto* body = g->AddComponent<Rigidbody2D>();
        body->bodyType = RigidbodyType2D::Dynamic;
        body->gravityScale = w.grenadeGravityScale;
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {kGrenadeBox, kGrenadeBox};
        box->isTrigger = true;
        auto* grenade = g->AddComponent<Grenade>();
        grenade->myRigidbody2D = body;
        grenade->grenadeExplosion = Cached("explosion/grenade", [&] {
            return BuildExplosionTemplate(scene_, ExplosionSize::Grenade, audio_);
        });
        // The same value that places the hand in Assault, so the grenade's idea of its starting
        // height agrees with where it leaves.
        grenade->throwHeight = w.throwHeight;
        return g;
    });
}

GameObject* UnitTemplates::Mortar(Side side, const std::string& army) {
    const std::string name = UnitTemplateName(side, army, "mortar");
    return Cached(name, [&] {
        const AssaultWeaponValues& w = AssaultWeapons();
        const bool enemy = side == Side::Enemy;
        UnitValues v = Units().Kind("mortar");
        v.rifle = false;
        const Body b = BuildBody(side, army, name, "mortar", kSpecialUnit, v);
        GameObject* g = b.g;
        // Overrides the plain soldier tag from BuildBody, so it has to follow that call.
        g->tag = enemy ? Tags::EnemyMortar : Tags::PlayerMortar;
        GameObject* sight = scene_.CreateObject("Sight", g->transform());
        sight->transform()->SetLocalPosition({kMortarSight.x * Direction(side), kMortarSight.y, 0});
        // One loop of the clip is a full firing cycle: the shot event comes first and the reload
        // event one frame later.
        SetEvents(b.anim, "shoot", true,
                  {{kShotFrame, "MortarBulletPS"}, {kReloadFrame, "WaitBeforeFiringMortar"}});

        GameObject* marker = NewTemplate("MortarStrike");
        auto* timer = marker->AddComponent<MortarExplosionWaitTimer>();
        timer->waitTimeMin = w.shellDelayMin;
        timer->waitTimeMax = w.shellDelayMax;
        timer->MortarExplosion = Cached("explosion/mortar", [&] {
            return BuildExplosionTemplate(scene_, ExplosionSize::Mortar, audio_);
        });
        // With the default values the marker lasts 3 seconds, longer than the longest shell delay
        // of 1 second.
        marker->AddComponent<DeleteItemAfterSecond>()->DeleteAfterSeconds = w.markerLife;

        // Sets up what both sides' weapons share through their common base, so a new shared field
        // needs filling in only here. The sides differ in the component type and in which movement
        // component is told about the weapon.
        auto arm = [&](MortarWeapon* m) {
            m->shootOffset = sight->transform();
            m->minShootDist = v.minShootDist;
            m->maxShootDist = v.maxShootDist;
            m->myAnimator = b.anim;
            m->audioManager = audio_;
            m->audioclipIndexNumber = v.gunSound;
            m->mortarStrike = marker;
        };
        AddWalk(b, side, v);
        if (enemy) {
            auto* m = g->AddComponent<MortarShooting>();
            arm(m);
            // The link also runs from the walk to the weapon, which is why AddWalk has already run
            // by now.
            g->GetComponent<EnemyMovement>()->mortarShootingScript = m;
        } else {
            auto* m = g->AddComponent<MortarShootingPlayer>();
            arm(m);
            g->GetComponent<Movement>()->mortarShootingPlayerScript = m;
        }
        FinishBody(b);
        return g;
    });
}
