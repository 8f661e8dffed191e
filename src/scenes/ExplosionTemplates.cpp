// The explosion templates: blast box and damage by size, flash, smoke and dirt, sound bank, crater.
#include "scenes/ExplosionTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Explosion.h"
#include "units/TrashCollector.h"

namespace {
// A soldier's hit box stands 1.1 units tall on his feet, so a blast box centred this high over the point
// of impact reaches as far in front of it as behind it.
constexpr float kBlastCentreY = 0.55f;  // world units above the point of impact
constexpr int kEffectOrder = 1500;      // flash, smoke and dirt over the soldiers
constexpr int kCraterOrder = -440;      // on the ground, under trenches, corpses and soldiers
// The clods fly about twice as high as the blast is wide, and fall back under gravity; a cloud of smoke
// rolls up over the point and a short burst of fire marks the moment it goes off.
constexpr float kDirtSpeed = 5.5f;  // world units per second at scale 1
constexpr float kDirtGravity = 11.0f;
constexpr float kDirtSize = 0.13f;   // world units
constexpr float kSmokeSize = 0.55f;  // world units at scale 1
constexpr int kSmokePuffs = 12;
constexpr float kSmokeLife = 1.8f;  // seconds
constexpr int kFireTongues = 14;
constexpr float kFireSize = 0.3f;   // world units at scale 1
constexpr float kFireSpeed = 1.6f;  // world units per second at scale 1
constexpr float kFireLife = 0.35f;  // seconds
constexpr int kSparks = 10;
constexpr float kSparkSpeed = 4.0f;  // world units per second at scale 1

const char* const kNames[kExplosionSizeCount] = {"GrenadeExplosion",   "MortarExplosion",
                                                 "TankShellExplosion", "MineExplosion",
                                                 "ArtilleryExplosion", "HeavyExplosion"};
// The crater sprites each size may leave, smallest first.
struct CraterRange {
    int first, last;
};
constexpr CraterRange kCraters[kExplosionSizeCount] = {{0, 0}, {0, 1}, {0, 1}, {0, 0}, {1, 2}, {2, 2}};

GameObject* Template(Scene& s, const std::string& name) {
    GameObject* g = s.CreateObject(name);
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

ParticleSystem* Effect(Scene& s, GameObject* parent, const char* name, ParticleSystem::Preset preset) {
    GameObject* g = s.CreateObject(name, parent->transform());
    auto* ps = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, preset);
    ps->playOnAwake = true;
    ps->sortingOrder = kEffectOrder;
    return ps;
}
}  // namespace

void AddBlastEffects(Scene& s, GameObject* parent, int dirt, float scale) {
    const float root = std::sqrt(std::max(0.25f, scale));
    ParticleSystem* smoke = Effect(s, parent, "Smoke", ParticleSystem::Preset::Smoke);
    smoke->burst = kSmokePuffs;
    smoke->rate = 0;
    smoke->size = kSmokeSize * scale;
    smoke->lifetime = kSmokeLife;
    smoke->speed = 0.8f * root;
    smoke->area = {0.7f * scale, 0.4f * scale};
    smoke->transform()->SetLocalPosition({0, kBlastCentreY, 0});

    ParticleSystem* fire = Effect(s, parent, "Fire", ParticleSystem::Preset::Fire);
    fire->loop = false;
    fire->rate = 0;
    fire->burst = kFireTongues;
    fire->size = kFireSize * scale;
    fire->speed = kFireSpeed * scale;
    fire->lifetime = kFireLife;
    fire->spread = 160;
    fire->area = {0.3f * scale, 0.1f};
    fire->transform()->SetLocalPosition({0, kBlastCentreY * 0.5f, 0});

    ParticleSystem* sparks = Effect(s, parent, "Sparks", ParticleSystem::Preset::Sparks);
    sparks->burst = kSparks;
    sparks->speed = kSparkSpeed * root;
    sparks->transform()->SetLocalPosition({0, kBlastCentreY * 0.5f, 0});

    ParticleSystem* clods = Effect(s, parent, "Dirt", ParticleSystem::Preset::Dirt);
    clods->burst = dirt;
    clods->speed = kDirtSpeed * root;
    clods->gravity = kDirtGravity;
    clods->size = kDirtSize * root;
    clods->lifetime = 1.1f;
    clods->area = {0.4f * scale, 0};
}

GameObject* BuildCraterTemplate(Scene& s, int craterSize, const std::string& name) {
    craterSize = std::clamp(craterSize, 0, 2);
    GameObject* g = Template(s, name.empty() ? "Crater" + std::to_string(craterSize) : name);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("crater/" + std::to_string(craterSize));
    sr->sortingOrder = kCraterOrder;
    return g;
}

GameObject* BuildExplosionTemplate(Scene& s, ExplosionSize size, AudioManager* audio,
                                   const std::string& name) {
    const int i = std::clamp(int(size), 0, kExplosionSizeCount - 1);
    const ExplosionValues& v = FireSupport().Of(ExplosionSize(i));
    GameObject* g = Template(s, name.empty() ? kNames[i] : name);

    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {v.width, v.height};
    box->offset = {0, kBlastCentreY};
    box->isTrigger = true;
    auto* blast = g->AddComponent<Explosion>();
    blast->damage = v.damage;
    blast->isArtillery = v.artillerySound;
    blast->audioManager = audio;

    // The blast's look grows with its width; a grenade's is the unit.
    const float scale = v.width / FireSupport().Of(ExplosionSize::Grenade).width;
    AddBlastEffects(s, g, v.dirt, scale);

    auto* leaves = g->AddComponent<TrashCollector>();
    for (int c = kCraters[i].first; c <= kCraters[i].last; ++c)
        leaves->bombcraters.emplace_back(BuildCraterTemplate(s, c, g->name + "Crater" + std::to_string(c)));
    leaves->randomRangeMinSize = v.craterMinScale;
    leaves->randomRangeMaxSize = v.craterMaxScale;
    leaves->destroyTime = v.life;
    return g;
}
