// The templates of fixed and walking machine guns: bunkers of either side with their wear sprites,
// health bar and wreck, and the player's sentry.
#include <string>

#include "art/Art.h"
#include "menus/SideColours.h"
#include "platform/Audio.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/UnitTemplates.h"
#include "units/BunkerDamage.h"
#include "units/BunkerShooting.h"
#include "units/Health.h"
#include "units/PlayerBunkerShooting.h"
#include "units/PositionRendererSorter.h"
#include "units/SentryHealthbar.h"
#include "units/SentryMovement.h"
#include "units/SentryShooting.h"

namespace {
constexpr int kSortingBase = 1000;  // as the soldiers: a bunker lower on the strip draws in front
constexpr int kBarSorting = 1700;   // bars over everything on the field
constexpr int kEffectSorting = 1450;
// A bunker's body: the concrete block, as wide as drawn. Its height reaches, like a soldier's, from
// below the lowest to above the highest muzzle of the walking band, so every rifle in the band sees it.
constexpr float kBandDepth = BattlefieldLayout::kLaneTopY - BattlefieldLayout::kLaneBottomY;
constexpr float kBunkerWidth = 2.6f;   // world units
constexpr float kBunkerHeight = 1.2f;  // world units of concrete above its foot
constexpr float kLowestMuzzle = 0.6f;  // world units above a soldier's feet
constexpr float kBodyMargin = 0.1f;
constexpr float kBunkerBodyBottom = kLowestMuzzle - kBandDepth - kBodyMargin;
constexpr float kBunkerBodyTop = kBunkerHeight + kBandDepth + kBodyMargin;
// The firing slit, from the bunker's foot, on its right side (world units).
constexpr float kSlitX = 1.25f;
constexpr float kSlitY = 0.8f;
// The health bar: one unit wide, above the roof.
constexpr float kBarY = 1.55f;         // world units above the foot, bunkers
constexpr float kSentryBarY = 1.45f;   // and the sentry
constexpr float kBarHalfWidth = 0.5f;  // world units
// Bullets: short fast streaks along the line of fire.
constexpr float kTracerSpeed = 20;  // world units per second
constexpr float kTracerLife = 0.25f;
constexpr float kTracerRate = 14;  // streaks per second
constexpr float kTracerSize = 0.12f;
// The sentry's gun, from its feet, facing right (world units).
constexpr float kSentryMuzzleX = 0.95f;
constexpr float kSentryMuzzleY = 0.92f;

std::string Prefix(Side side) {
    return side == Side::Enemy ? "Enemy" : "";
}

void Sort(GameObject* g, SpriteRenderer* sr, bool once) {
    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kSortingBase;
    sorter->runOnlyOnce = once;
    sorter->myRenderer = sr;
}

// A bar over a unit; the fill's width is what the bar shows.
SpriteRenderer* Bar(Scene& s, Transform* parent, float y, bool player) {
    GameObject* back = s.CreateObject("HealthBar", parent);
    back->transform()->SetLocalPosition({-kBarHalfWidth, y, 0});
    auto* b = back->AddComponent<SpriteRenderer>();
    b->sprite = SpriteNamed("bar/back");
    b->sortingOrder = kBarSorting;
    GameObject* fill = s.CreateObject("Fill", back->transform());
    auto* f = fill->AddComponent<SpriteRenderer>();
    f->sprite = SpriteNamed(SideColours::Sprite(player ? "bar/fill_player" : "bar/fill"));
    f->sortingOrder = kBarSorting + 1;
    return f;
}

GameObject* Tracers(Scene& s, Transform* muzzle, float facing) {
    GameObject* g = s.CreateObject("Bullets", muzzle);
    auto* ps = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Sparks);
    ps->direction = {facing, 0};
    ps->gravity = 0;
    ps->loop = true;
    ps->playOnAwake = true;
    ps->rate = kTracerRate;
    ps->burst = 2;
    ps->speed = kTracerSpeed;
    ps->lifetime = kTracerLife;
    ps->spread = 3;
    ps->size = kTracerSize;
    ps->sortingOrder = kEffectSorting;
    return g;
}

GameObject* MuzzleFire(Scene& s, Transform* muzzle, float facing, const char* name) {
    GameObject* g = s.CreateObject(name, muzzle);
    auto* ps = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::MuzzleFlash);
    ps->direction = {facing, 0};
    ps->loop = true;
    ps->playOnAwake = true;
    ps->sortingOrder = kEffectSorting;
    auto* src = g->AddComponent<AudioSource>();
    src->clip = ClipNamed("machinegun");
    src->loop = true;
    src->volume = 0.45f;  // a steady rattle under the battle, not over it
    return g;
}

GameObject* Shells(Scene& s, Transform* muzzle, float facing) {
    GameObject* g = s.CreateObject("Shells", muzzle);
    g->transform()->SetLocalPosition({-0.35f * facing, -0.1f, 0});
    auto* ps = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Sparks);
    ps->direction = {-facing * 0.3f, 1};
    ps->gravity = 9;
    ps->loop = true;
    ps->playOnAwake = true;
    ps->rate = 8;
    ps->burst = 1;
    ps->speed = 1.5f;
    ps->lifetime = 0.4f;
    ps->spread = 40;
    ps->size = 0.06f;
    ps->startColor = {1, 0.85f, 0.4f, 1};
    ps->sortingOrder = kEffectSorting;
    return g;
}
}  // namespace

GameObject* UnitTemplates::Bunker(Side side, const std::string& army) {
    if (!Units().Fielded(army).bunker) return nullptr;
    const std::string name = Prefix(side) + Units().ArmyName(army) + "Bunker";
    if (auto it = units_.find(name); it != units_.end()) return it->second;
    const UnitValues& v = Units().Kind("bunker");
    const bool enemy = side == Side::Enemy;
    const float facing = Direction(side);

    GameObject* wreck = NewTemplate(name + "Wreck");
    auto* wsr = wreck->AddComponent<SpriteRenderer>();
    wsr->sprite = SpriteNamed("bunker/" + army + "/wreck");
    wsr->flipX = enemy;
    Sort(wreck, wsr, true);

    GameObject* g = NewTemplate(name);
    units_[name] = g;
    g->tag = enemy ? Tags::EnemyBunker : Tags::PlayerBunker;
    g->layer = enemy ? Layers::Enemy : Layers::Player;
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("bunker/" + army);
    sr->flipX = enemy;  // the slit faces the other side
    Sort(g, sr, true);

    auto* body = g->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0;
    auto* box = g->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {kBunkerWidth, kBunkerBodyTop - kBunkerBodyBottom};
    box->offset = {0, (kBunkerBodyTop + kBunkerBodyBottom) / 2};
    GameObject* hitBox = scene_.CreateObject("HitBox", g->transform());
    hitBox->tag = Tags::SoldierExplosionTag;
    hitBox->layer = Layers::SoldierHitBox;
    auto* hb = hitBox->AddComponent<BoxCollider2D>();
    hb->isTrigger = true;
    hb->size = {kBunkerWidth, kBunkerHeight};
    hb->offset = {0, kBunkerHeight / 2};

    auto* health = g->AddComponent<Health>();
    health->health = v.health;
    health->shield = v.shield;
    health->attackMenuSoldierValue = -1;  // in no group of a trench's attack menu

    auto* wear = g->AddComponent<BunkerDamage>();
    wear->healthScript = health;
    wear->mySpriteRenderer = sr;
    for (int k = 0; k < 6; ++k)
        wear->bunkerDamageSprites.push_back(SpriteNamed("bunker/" + army + "/damage/" + std::to_string(k)));
    wear->healthBarImg = Bar(scene_, g->transform(), kBarY, !enemy);
    wear->numbToDivideHealthBy = int(v.health);
    wear->deadBunker = wreck;

    GameObject* muzzle = scene_.CreateObject("Slit", g->transform());
    muzzle->transform()->SetLocalPosition({kSlitX * facing, kSlitY, 0});
    GameObject* bullets = Tracers(scene_, muzzle->transform(), facing);
    GameObject* fire = MuzzleFire(scene_, muzzle->transform(), facing, "MachinegunFire");
    fire->SetActive(false);
    auto arm = [&](auto* gun) {
        gun->fireRate = v.fireRate;
        gun->damage = v.damage;
        gun->minShootDist = v.minShootDist;
        gun->maxShootDist = v.maxShootDist;
        gun->shootOffset = muzzle->transform();
        gun->bulletParticleSystem = bullets;
        gun->machinegunFireAnimation = fire;
    };
    if (enemy)
        arm(g->AddComponent<BunkerShooting>());
    else
        arm(g->AddComponent<PlayerBunkerShooting>());
    return g;
}

GameObject* UnitTemplates::Sentry(const std::string& army) {
    if (!Units().Fielded(army).sentry) return nullptr;
    const std::string name = UnitTemplateName(Side::Player, army, "sentry");
    if (auto it = units_.find(name); it != units_.end()) return it->second;
    const UnitValues& v = Units().Kind("sentry");

    GameObject* g = NewTemplate(name);
    units_[name] = g;
    // A machine gunner on foot: enemy guns and flames take it for one, and its loss is counted as one.
    // It walks past trenches without stopping, and the attack menu leaves it out.
    g->tag = Tags::Player;
    g->layer = Layers::Player;
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sortingOrder = kSortingBase;
    auto* anim = g->AddComponent<Animator>();
    for (const art::ClipDef& def : art::AnimationSet("soldier/" + army + "/sentry")) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = def.name;
        clip->fps = def.fps;
        clip->loop = def.loop;
        for (const std::string& f : def.frames) clip->frames.push_back(SpriteNamed(f));
        anim->clips.push_back(std::move(clip));
    }
    anim->boolRules = {{AnimParams::isShooting, "shoot"},
                       {AnimParams::isShootingAndWalking, "shootwalk"},
                       {AnimParams::isWalking, "walk"}};
    anim->defaultClip = "walk";
    if (const AnimationClip* walk = anim->FindClip("walk"); walk && !walk->frames.empty())
        sr->sprite = walk->frames[0];
    AddSoldierColliders(scene_, g);

    Corpses corpses = CorpsesOf(Side::Player, army);
    auto* health = g->AddComponent<Health>();
    health->health = v.health;
    health->shield = v.shield;
    health->attackMenuSoldierValue = -1;
    health->deadSoldier = corpses.dead;
    health->deadSoldierGas = corpses.gassed;
    health->soldierOnFire = corpses.onFire;

    GameObject* muzzle = scene_.CreateObject("Muzzle", g->transform());
    muzzle->transform()->SetLocalPosition({kSentryMuzzleX, kSentryMuzzleY, 0});
    auto* gun = g->AddComponent<SentryShooting>();
    gun->fireRate = v.fireRate;
    gun->damage = v.damage;
    gun->minShootDist = v.minShootDist;
    gun->maxShootDist = v.maxShootDist;
    gun->maxDistanceToEnemy = v.maxDistanceToEnemy;
    gun->shootOffset = muzzle->transform();
    gun->myAnimator = anim;
    gun->bulletPS = Tracers(scene_, muzzle->transform(), 1);
    gun->bulletShellsPS = Shells(scene_, muzzle->transform(), 1);
    gun->machinegunFireSound = MuzzleFire(scene_, muzzle->transform(), 1, "MachinegunFireSound");

    auto* mv = g->AddComponent<SentryMovement>();
    mv->minMoveSpeed = v.minMoveSpeed;
    mv->maxMoveSpeed = v.maxMoveSpeed;
    mv->sentryShootingScript = gun;

    auto* bar = g->AddComponent<SentryHealthbar>();
    bar->healthScript = health;
    bar->healthBarImg = Bar(scene_, g->transform(), kSentryBarY, true);
    bar->numbToDivideHealthBy = int(v.health);
    ShowHits(g, sr, Side::Player);
    Sort(g, sr, false);
    return g;
}
