// The fire-support templates: shells, heavy strike, gas cloud, flare, landmine and the mine layer, with
// their look, sound and values from the unit file.
#include "scenes/FireSupportTemplates.h"

#include <algorithm>
#include <memory>

#include "art/Art.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/ExplosionTemplates.h"
#include "scenes/FireSupportValues.h"
#include "scenes/UnitTemplates.h"
#include "units/Artillery.h"
#include "units/AudioManager.h"
#include "units/DeleteItemAfterSecond.h"
#include "units/Flare.h"
#include "units/GasAttack.h"
#include "units/Health.h"
#include "units/IncomingShell.h"
#include "units/Landmine.h"
#include "units/LandmineSoldier.h"
#include "units/PositionRendererSorter.h"

namespace {
constexpr float kBlastCentreY = 0.55f;  // world units over the point: a blast reaches as far each way
constexpr float kFallHeight = 7.0f;     // world units: the falling shell comes in from above the screen
constexpr int kFallingOrder = 1600;     // over the soldiers and the smoke
constexpr int kCraterSize = 1;          // of the crater sprites, the middle one for a field gun's shell
constexpr int kHeavyCraterSize = 2;
constexpr int kShellDirt = 22;
constexpr int kHeavyDirt = 48;
constexpr float kShellLookScale = 1.5f;  // of a grenade's flash and smoke
constexpr float kHeavyLookScale = 3.5f;
constexpr float kHeavyWidth = 5.0f;  // world units: a whole trench
constexpr float kHeavyHeight = 2.9f;
constexpr int kHeavyDamagePerStep = 14;  // hit points per physics step: 700 a second
constexpr float kWhistleVolume = 0.7f;
// The gas cloud: as deep as the walking band, rolling slowly, thinning out over its last seconds.
constexpr float kGasHeight = 3.2f;  // world units
constexpr float kGasCentreY = -0.5f;
constexpr float kGasThinning = 4.0f;   // seconds of the cloud's end in which no new gas is puffed out
constexpr float kGasPuffRate = 12.0f;  // puffs per second
constexpr float kGasPuffSize = 1.7f;   // world units
constexpr float kGasPuffSpeed = 0.25f;
// The flare and the mine.
constexpr float kFlareBox = 0.2f;  // world units
constexpr int kFlareOrder = 1550;
constexpr float kMineWidth = 0.5f;  // world units: a foot on it sets it off
constexpr float kMineHeight = 0.25f;
constexpr int kMineOrder = -430;  // on the ground, under the soldiers
// The mine layer's figure and boxes, as every soldier's.
constexpr float kHitBoxWidth = 0.5f;
constexpr float kHitBoxHeight = 1.1f;
constexpr float kBodyWidth = 0.5f;
// The box sight rays and shots see, as tall as every soldier's: from below the lowest muzzle at the band's
// far edge to above the highest at its near edge.
constexpr float kBodyHeight = 6.08f;  // world units
constexpr float kBodyCentreY = 0.78f;
constexpr int kSoldierSortingBase = 1000;
constexpr Vector2 kHands{0.45f, 0.0f};  // where he puts the mine, from his feet, facing forward
constexpr int kPlantFrame = 3;          // of the laying clip: the mine leaves his hands
// A blast box this wide meets a 0.5-wide hit box whose centre is up to 1.05 units from its own.
constexpr float kChargeBlastWidth = 1.6f;  // world units

GameObject* Template(Scene& s, const std::string& name) {
    GameObject* g = s.CreateObject(name);
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

BoxCollider2D* Box(GameObject* g, Vector2 size, Vector2 offset) {
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    box->isTrigger = true;
    return box;
}

// A second of damage to enemy infantry, its dirt and smoke, and the crater it leaves.
GameObject* ArtilleryBlast(Scene& s, const std::string& name, Vector2 size, int damagePerStep, int dirt,
                           float lookScale, int craterSize) {
    GameObject* g = Template(s, name);
    Box(g, size, {0, kBlastCentreY});
    AddBlastEffects(s, g, dirt, lookScale);
    GameObject* craterAt = s.CreateObject("CraterSpawnPoint", g->transform());
    auto* shell = g->AddComponent<Artillery>();
    shell->damage = damagePerStep;
    shell->artilleryCrater = BuildCraterTemplate(s, craterSize, name + "Crater");
    shell->artilleryCraterSpawnPoint = craterAt->transform();
    return g;
}

GameObject* Incoming(Scene& s, GameObject* blast, const std::string& name, bool boom, AudioManager* audio) {
    GameObject* g = Template(s, name);
    GameObject* drop = s.CreateObject("FallingShell", g->transform());
    drop->transform()->SetLocalPosition({0, kFallHeight, 0});
    auto* sr = drop->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("fire/shell");
    sr->sortingOrder = kFallingOrder;
    auto* whistle = g->AddComponent<AudioSource>();
    whistle->clip = ClipNamed("artillery_incoming");
    whistle->volume = kWhistleVolume;
    auto* in = g->AddComponent<IncomingShell>();
    in->fallTime = FireSupport().shellFallTime;
    in->fallHeight = kFallHeight;
    in->blast = blast;
    in->shell = drop->transform();
    in->whistle = whistle;
    in->landingBoom = boom;
    in->audioManager = audio;
    return g;
}
}  // namespace

GameObject* BuildArtilleryShellTemplate(Scene& s, AudioManager* audio) {
    const FireSupportTable& t = FireSupport();
    GameObject* blast = ArtilleryBlast(s, "ArtilleryShellBlast", {t.shellWidth, t.shellHeight},
                                       t.shellDamagePerStep, kShellDirt, kShellLookScale, kCraterSize);
    return Incoming(s, blast, "ArtilleryShell", true, audio);
}

GameObject* BuildHeavyStrikeTemplate(Scene& s, AudioManager*) {
    // The spawner has already played its warning and its incoming sound when this lands.
    return ArtilleryBlast(s, "HeavyArtilleryStrike", {kHeavyWidth, kHeavyHeight}, kHeavyDamagePerStep,
                          kHeavyDirt, kHeavyLookScale, kHeavyCraterSize);
}

GameObject* BuildIncomingShellTemplate(Scene& s, GameObject* blast, const std::string& name) {
    return Incoming(s, blast, name, false, nullptr);
}

GameObject* BuildGasCloudTemplate(Scene& s) {
    const FireSupportTable& t = FireSupport();
    GameObject* g = Template(s, "GasCloud");
    auto* body = g->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0;
    body->velocity = {t.gasDrift, 0};
    Box(g, {t.gasWidth, kGasHeight}, {0, kGasCentreY});
    g->AddComponent<GasAttack>()->mortalityRate = t.gasMortalityRate;
    auto* ps = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Gas);
    ps->playOnAwake = true;
    ps->loop = false;
    ps->duration = std::max(0.0f, t.gasLife - kGasThinning);
    ps->rate = kGasPuffRate;
    ps->burst = int(kGasPuffRate * 2);
    ps->size = kGasPuffSize;
    ps->speed = kGasPuffSpeed;
    ps->lifetime = kGasThinning;
    ps->area = {t.gasWidth, kGasHeight * 0.8f};
    ps->direction = {1, 0};
    ps->spread = 90;
    g->AddComponent<DeleteItemAfterSecond>()->DeleteAfterSeconds = t.gasLife;
    return g;
}

GameObject* BuildFlareTemplate(Scene& s, AudioManager* audio) {
    const FireSupportTable& t = FireSupport();
    GameObject* g = Template(s, "Flare");
    auto* body = g->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Dynamic;
    body->gravityScale = 1;
    Box(g, {kFlareBox, kFlareBox}, {0, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("fire/flare");
    sr->sortingOrder = kFlareOrder;
    auto* glow = g->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*glow, ParticleSystem::Preset::Fire);
    glow->playOnAwake = true;
    glow->size = 0.12f;
    glow->area = {0.05f, 0};
    glow->sortingOrder = kFlareOrder;
    auto* flare = g->AddComponent<Flare>();
    flare->myRigidbody2D = body;
    flare->timer = t.flareTimer;
    flare->artilleryStrikeMinAmount = t.flareMinShells;
    flare->artilleryStrikeMaxAmount = t.flareMaxShells;
    flare->artilleryStrike = BuildArtilleryShellTemplate(s, audio);
    return g;
}

GameObject* BuildLandmineTemplate(Scene& s, Side targetSide, AudioManager* audio) {
    GameObject* g = Template(s, targetSide == Side::Enemy ? "LandmineAgainstEnemy" : "LandmineAgainstPlayer");
    Box(g, {kMineWidth, kMineHeight}, {0, kMineHeight / 2});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("fire/mine");
    sr->sortingOrder = kMineOrder;
    auto* mine = g->AddComponent<Landmine>();
    mine->targetMask = targetSide == Side::Enemy ? LayerNames::Enemy : LayerNames::Player;
    mine->LandmineExplosion = BuildExplosionTemplate(s, ExplosionSize::Mine, audio);
    return g;
}

GameObject* BuildMinelayerTemplate(Scene& s, UnitTemplates& units, Side side, const std::string& army,
                                   AudioManager* audio) {
    const UnitValues& v = Units().Kind("minelayer");
    const bool enemy = side == Side::Enemy;
    const float facing = Direction(side);
    GameObject* g = Template(s, UnitTemplateName(side, army, std::string("minelayer")));
    g->tag = enemy ? Tags::Enemy : Tags::Player;
    g->layer = enemy ? Layers::Enemy : Layers::Player;

    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->flipX = enemy;
    sr->sortingOrder = kSoldierSortingBase;
    auto* anim = g->AddComponent<Animator>();
    for (const art::ClipDef& def : art::AnimationSet("soldier/" + army + "/minelayer")) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = def.name;
        clip->fps = def.fps;
        clip->loop = def.loop;
        for (const std::string& f : def.frames) clip->frames.push_back(SpriteNamed(f));
        if (def.name == "lay" && int(clip->frames.size()) > kPlantFrame)
            clip->events.push_back({kPlantFrame, "PlantMine"});
        anim->clips.push_back(std::move(clip));
    }
    // Standing is laying: the clip plays once where he stops, and his hands put the mine down.
    anim->boolRules = {{AnimParams::isRunning, "run"}};
    anim->defaultClip = "lay";
    if (const AnimationClip* run = anim->FindClip("run"); run && !run->frames.empty())
        sr->sprite = run->frames[0];

    auto* body = g->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0;
    Box(g, {kBodyWidth, kBodyHeight}, {0, kBodyCentreY});

    units.AddSoldierHealth(g, side, army, kAttackSpecial, v);

    GameObject* hitBox = s.CreateObject("HitBox", g->transform());
    hitBox->tag = Tags::SoldierExplosionTag;
    hitBox->layer = Layers::SoldierHitBox;
    Box(hitBox, {kHitBoxWidth, kHitBoxHeight}, {0, kHitBoxHeight / 2});

    GameObject* hands = s.CreateObject("MineSpawnPoint", g->transform());
    hands->transform()->SetLocalPosition({kHands.x * facing, kHands.y, 0});

    auto* layer = g->AddComponent<LandmineSoldier>();
    layer->animator = anim;
    layer->isPlayer = !enemy;
    layer->direction = {facing, 0};
    layer->layerMaskTargetName = enemy ? LayerNames::Player : LayerNames::Enemy;
    layer->mineSpawnPoint = hands->transform();
    layer->mine = BuildLandmineTemplate(s, enemy ? Side::Player : Side::Enemy, audio);
    // He blows up once the enemy is within a unit of him, so his blast must reach a unit: a grenade's
    // alone would spare an enemy who stands just inside that distance.
    GameObject* charge = BuildExplosionTemplate(s, ExplosionSize::Grenade, audio, "ChargeExplosion");
    auto* chargeBox = charge->GetComponent<BoxCollider2D>();
    chargeBox->size.x = std::max(chargeBox->size.x, kChargeBlastWidth);
    layer->grenadeExplosion = charge;

    auto* sorter = g->AddComponent<PositionRendererSorter>();
    sorter->sortingOrderBase = kSoldierSortingBase;
    units.ShowHits(g, sr, side);
    sorter->myRenderer = sr;
    AnimationEvents::CheckEvents(*g);
    return g;
}
