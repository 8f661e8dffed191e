// The templates of fire: flamethrower troops of either side with their flame and fire area, the burning
// soldier a unit that dies in flames becomes, its charred corpse, and the fire blast.
#include <algorithm>

#include "art/Art.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/UnitTemplates.h"
#include "units/AudioManager.h"
#include "units/DeathFireFade.h"
#include "units/DeleteItemAfterSecond.h"
#include "units/EnemyMovement.h"
#include "units/FlamethrowerShooting.h"
#include "units/FlamethrowerShootingEnemy.h"
#include "units/Health.h"
#include "units/Movement.h"
#include "units/OnFire.h"
#include "units/PlayerFireExplosion.h"
#include "units/PositionRendererSorter.h"

namespace {
constexpr int kSoldierSortingBase = 1000;  // as the other soldiers
constexpr int kCorpseSortingBase = 990;
constexpr int kFlameSorting = 1400;  // flames over the soldiers they burn
constexpr int kGlowSorting = 985;    // the glow lies on the ground, under corpses and soldiers
// The nozzle of a flamethrower facing right, from the feet (world units).
constexpr float kNozzleX = 0.62f;
constexpr float kNozzleY = 0.78f;
// The jet: fast tongues that die out at the end of the reach.
constexpr float kJetLife = 0.5f;       // seconds
constexpr float kJetRate = 120;        // particles per second
constexpr float kJetSeenShare = 0.6f;  // of a tongue's mean travel that is still seen
constexpr float kJetSpread = 12;       // degrees
constexpr float kJetSize = 0.5f;       // world units
constexpr float kTongueLife = 0.3f;    // seconds
constexpr float kTongueRate = 70;      // streaks per second
constexpr float kTongueSize = 0.2f;    // world units
constexpr float kJetRise = -1.2f;      // negative gravity: hot gas climbs, world units per second squared
// The fire area: as high as a man where it burns, starting just ahead of the nozzle.
constexpr float kAreaHeight = 0.7f;  // world units
constexpr float kAreaLead = 0.15f;   // world units between the nozzle and the area's near edge
// A burning soldier: the colour it chars to, and how fast it gets there.
constexpr Color kCharredTint{0.55f, 0.42f, 0.36f, 1};
constexpr float kCharLerp = 0.04f;  // share of the remaining way each frame
constexpr int kBurnDeathMin = 3;    // whole seconds, drawn from min up to max - 1
constexpr int kBurnDeathMax = 4;
// The fire blast: a short burst that catches whoever stands in it as it goes off.
constexpr float kBlastWidth = 1.6f;       // world units
constexpr float kBlastHeight = 1.4f;      // world units
constexpr float kBlastLife = 1.2f;        // seconds the flames are seen
constexpr float kBlastReachLife = 0.25f;  // seconds the blast can still catch someone

std::string Prefix(Side side) {
    return side == Side::Enemy ? "Enemy" : "";
}

std::vector<std::shared_ptr<const AnimationClip>> ClipsOf(const std::string& set) {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    for (const art::ClipDef& def : art::AnimationSet(set)) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = def.name;
        clip->fps = def.fps;
        clip->loop = def.loop;
        for (const std::string& f : def.frames) clip->frames.push_back(SpriteNamed(f));
        out.push_back(std::move(clip));
    }
    return out;
}

void Sort(GameObject* g, SpriteRenderer* sr, int base, bool once) {
    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = base;
    sorter->runOnlyOnce = once;
    sorter->myRenderer = sr;
}

// Flames that stand on a spot and burn: the fire area's own fire and the blast's.
ParticleSystem* GroundFire(Scene& s, Transform* parent, Vector2 at, Vector2 area) {
    GameObject* g = s.CreateObject("Fire", parent);
    g->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* ps = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Fire);
    ps->area = area;
    ps->playOnAwake = true;
    ps->sortingOrder = kFlameSorting;
    return ps;
}

SpriteRenderer* Glow(Scene& s, Transform* parent, Vector2 at, float scaleX) {
    GameObject* g = s.CreateObject("Glow", parent);
    g->transform()->SetLocalPosition({at.x, at.y, 0});
    g->transform()->SetLocalScale({scaleX, 1, 1});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("fire/glow");
    sr->sortingOrder = kGlowSorting;
    return sr;
}
}  // namespace

GameObject* UnitTemplates::CharredCorpse(Side side, const std::string& army) {
    GameObject* g = NewTemplate(Prefix(side) + Units().ArmyName(army) + "CharredCorpse");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("corpse/" + army + "/charred");
    sr->flipX = side == Side::Enemy;
    auto* fade = g->AddComponent<DeathFireFade>();
    fade->spriteRenderer = sr;
    fade->timeBeforeFade = Units().charredCorpseTimeBeforeFade;
    Sort(g, sr, kCorpseSortingBase, true);
    return g;
}

GameObject* UnitTemplates::BurningSoldier(Side side, const std::string& army) {
    const UnitValues& v = Units().Kind("burning");
    GameObject* g = NewTemplate(Prefix(side) + Units().ArmyName(army) + "BurningSoldier");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sortingOrder = kSoldierSortingBase;
    auto* anim = g->AddComponent<Animator>();
    anim->clips = ClipsOf("burning/" + army);
    anim->defaultClip = "run";
    if (const AnimationClip* run = anim->FindClip("run"); run && !run->frames.empty())
        sr->sprite = run->frames[0];
    auto* fire = g->AddComponent<OnFire>();
    fire->spriteRenderer = sr;
    fire->lerpTime = kCharLerp;
    fire->myColor = kCharredTint;
    fire->minMoveSpeed = v.minMoveSpeed;
    fire->maxMoveSpeed = v.maxMoveSpeed;
    fire->deathTimeMin = kBurnDeathMin;
    fire->deathTimeMax = kBurnDeathMax;
    fire->deadSoldierOnFire = CharredCorpse(side, army);
    fire->audioManager = audio_;
    // The flames on him throw their light on the ground he runs over.
    GroundFire(scene_, g->transform(), {0, 0.6f}, {0.35f, 0.6f});
    Glow(scene_, g->transform(), {0, 0.05f}, 0.45f);
    Sort(g, sr, kSoldierSortingBase, false);
    return g;
}

GameObject* UnitTemplates::Flamethrower(Side side, const std::string& army) {
    const std::string name = Prefix(side) + Units().ArmyName(army) + "Flamethrower";
    if (auto it = units_.find(name); it != units_.end()) return it->second;
    const UnitValues& v = Units().Kind("flamethrower");
    const bool enemy = side == Side::Enemy;

    GameObject* g = NewTemplate(name);
    units_[name] = g;
    g->tag = enemy ? Tags::EnemyFlamethrower : Tags::PlayerFlamethrower;
    g->layer = enemy ? Layers::Enemy : Layers::Player;
    // The enemy's flamethrower is the player's turned round: its own x axis points left, and the nozzle,
    // the jet and the fire area all follow it.
    if (enemy) g->transform()->SetLocalScale({-1, 1, 1});

    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sortingOrder = kSoldierSortingBase;
    auto* anim = g->AddComponent<Animator>();
    anim->clips = ClipsOf("soldier/" + army + "/flamethrower");
    anim->boolRules = {
        {AnimParams::isShooting, "shoot"}, {AnimParams::isRunning, "run"}, {AnimParams::isIdle, "idle"}};
    anim->defaultClip = "idle";
    if (const AnimationClip* idle = anim->FindClip("idle"); idle && !idle->frames.empty())
        sr->sprite = idle->frames[0];
    AddSoldierColliders(scene_, g);

    Health* health = AddSoldierHealth(g, side, army, kAttackSpecial, v);

    GameObject* nozzle = scene_.CreateObject("Nozzle", g->transform());
    nozzle->transform()->SetLocalPosition({kNozzleX, kNozzleY, 0});
    GameObject* jet = scene_.CreateObject("Flame", nozzle->transform());
    auto* ps = jet->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Fire);
    ps->direction = {1, 0};
    ps->area = {0, 0};
    ps->burst = 6;
    ps->rate = kJetRate;
    ps->lifetime = kJetLife;
    ps->spread = kJetSpread;
    ps->size = kJetSize;
    ps->gravity = kJetRise;
    // Fast enough that the tongues are still seen at the far end of the unit's range: they shrink and fade
    // over their life, and an emitted particle's speed and life are drawn down to about three quarters.
    ps->speed = v.maxShootDist / (kJetLife * kJetSeenShare);
    ps->sortingOrder = kFlameSorting;

    // The fire area covers the reach of the flame; hidden until there is someone to burn.
    GameObject* area = scene_.CreateObject("FireArea", nozzle->transform());
    area->tag = enemy ? Tags::EnemyFire : Tags::PlayerFire;
    area->layer = Layers::Default;  // seen by no sight ray, so it never stands between a rifle and its mark
    const float reach = std::max(kAreaLead, v.maxShootDist - kAreaLead);
    auto* box = area->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {reach, kAreaHeight};
    box->offset = {kAreaLead + reach / 2, 0};
    // The jet's own flames thin out as they fly; bright tongues that keep their size to the end of the
    // reach show how far it burns. They come and go with the fire area.
    GameObject* tongues = scene_.CreateObject("Tongues", area->transform());
    auto* tps = tongues->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*tps, ParticleSystem::Preset::Sparks);
    tps->direction = {1, 0};
    tps->loop = true;
    tps->playOnAwake = true;
    tps->rate = kTongueRate;
    tps->burst = 4;
    tps->lifetime = kTongueLife;
    tps->speed = v.maxShootDist / (kTongueLife * kJetSeenShare);
    tps->spread = kJetSpread;
    tps->size = kTongueSize;
    tps->gravity = kJetRise;
    tps->startColor = {1, 0.6f, 0.25f, 1};
    tps->sortingOrder = kFlameSorting + 1;
    GroundFire(scene_, area->transform(), {kAreaLead + reach * 0.6f, -kNozzleY + 0.3f}, {reach * 0.7f, 0.2f});
    Glow(scene_, area->transform(), {kAreaLead + reach * 0.5f, -kNozzleY}, std::max(0.5f, reach / 3.2f));
    area->SetActive(false);

    auto arm = [&](auto* fl) {
        fl->shootOffset = nozzle->transform();
        fl->minShootDist = v.minShootDist;
        fl->maxShootDist = v.maxShootDist;
        fl->myAnimator = anim;
        fl->flameThrowerDamageEffectAndSound = area;
        fl->flameThrowerPS = ps;
        return fl;
    };
    if (enemy) {
        auto* mv = g->AddComponent<EnemyMovement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->myAnimator = anim;
        mv->flameThrowerShootingScript = arm(g->AddComponent<FlamethrowerShootingEnemy>());
    } else {
        auto* mv = g->AddComponent<Movement>();
        mv->minMoveSpeed = v.minMoveSpeed;
        mv->maxMoveSpeed = v.maxMoveSpeed;
        mv->myAnimator = anim;
        health->movement = mv;
        mv->flameThrowerShootingScript = arm(g->AddComponent<FlamethrowerShooting>());
    }
    ShowHits(g, sr, side);
    Sort(g, sr, kSoldierSortingBase, false);
    AnimationEvents::CheckEvents(*g);
    return g;
}

GameObject* UnitTemplates::FireBlast() {
    const std::string name = "FireBlast";
    if (auto it = units_.find(name); it != units_.end()) return it->second;
    GameObject* g = NewTemplate(name);
    units_[name] = g;
    GroundFire(scene_, g->transform(), {0, 0.5f}, {kBlastWidth * 0.8f, 0.6f})->burst = 40;
    Glow(scene_, g->transform(), {0, 0}, kBlastWidth / 3.2f);
    g->AddComponent<DeleteItemAfterSecond>()->DeleteAfterSeconds = kBlastLife;
    GameObject* reach = scene_.CreateObject("Blast", g->transform());
    auto* box = reach->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {kBlastWidth, kBlastHeight};
    box->offset = {0, kBlastHeight / 2};
    reach->AddComponent<Rigidbody2D>()->gravityScale = 0;
    reach->AddComponent<PlayerFireExplosion>();
    reach->AddComponent<DeleteItemAfterSecond>()->DeleteAfterSeconds = kBlastReachLife;
    return g;
}
