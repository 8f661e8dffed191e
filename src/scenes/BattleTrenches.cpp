// The trenches of a battle scene: occupancy areas with their components, the floating controls of player
// and forward trenches, the retreat triggers at their edges, enemy trenches with their approach zones, the
// enemy's shell, and the wave spawner at the far end.
#include "scenes/BattleTrenches.h"

#include <algorithm>
#include <string>

#include "battle/EnemyGameHandler.h"
#include "battle/Trench.h"
#include "battle/TrenchAttackBtnImages.h"
#include "battle/TrenchEnemy.h"
#include "battle/TrenchNoAttackButton.h"
#include "battle/TrenchRetreat.h"
#include "battle/TrenchRetreatBattlefield.h"
#include "battle/TrenchRetreatCreative.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Fonts.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/BuyBar.h"
#include "scenes/ExplosionTemplates.h"
#include "scenes/FireSupportTemplates.h"
#include "scenes/ScreenKit.h"
#include "scenes/UiKit.h"
#include "scenes/UnitTemplates.h"
#include "scenes/WorldAnchoredUI.h"
#include "units/Explosion.h"

namespace {
using namespace BattlefieldLayout;

// Trench areas: the strip a trench covers over the whole walking band, and the approach zone in front of
// an enemy trench.
constexpr float kTrenchAreaHeight = 6.0f;  // world units, the whole depth of the walking band
constexpr float kTrenchAreaCentreY = -0.5f;
constexpr float kTrenchAreaWidthFallback = 4.0f;
constexpr float kAreaInset =
    0.35f;  // world units from the drawn rear edge to the area, so soldiers stop inside
constexpr float kApproachZoneWidth = 2.0f;  // world units in front of an enemy trench
constexpr float kEdgeTriggerWidth = 0.2f;   // world units
constexpr float kBackTriggerDepth = 0.9f;   // world units inside the area's rear edge
constexpr float kFrontTriggerGap = 0.35f;   // world units past the area's front edge

// The controls (data/ui/trench_controls.json, sized for a finger on a phone) float this far above the
// trench's surface line.
constexpr float kControlsHeight = 0.75f;  // world units above the surface line

constexpr const char* kTerrain[] = {"mud", "grass", "snow", "desert"};

GameObject* Area(Scene& s, const std::string& name, const std::string& tag, float x0, float x1,
                 Transform* parent = nullptr) {
    GameObject* g = s.CreateObject(name, parent);
    g->tag = tag;
    g->transform()->SetPosition({(x0 + x1) / 2, kTrenchAreaCentreY, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {x1 - x0, kTrenchAreaHeight};
    box->isTrigger = true;
    return g;
}

// The enemy's shell whistles in and becomes an artillery-sized blast that hurts whoever it lands on, of
// either side, once.
GameObject* EnemyShell(Scene& s) {
    GameObject* g = BuildExplosionTemplate(s, ExplosionSize::Artillery, nullptr, "EnemyArtilleryShell");
    g->GetComponent<Explosion>()->damage = FireSupport().enemyShellDamage;
    return BuildIncomingShellTemplate(s, g, "EnemyIncomingShell");
}

// A declared control, renamed with its trench's number so that every trench's controls can be told apart.
GameObject* Numbered(Screen& controls, const char* name, const std::string& num) {
    GameObject* g = controls.Require(name);
    if (g) g->name = name + num;
    return g;
}

GameObject* ControlsHolder(Scene& s, Transform* canvas, const std::string& name, Transform* area, float x) {
    GameObject* holder = s.CreateUIObject(name, canvas);
    ui::Place(holder, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* follow = holder->AddComponent<WorldAnchoredUI>();
    follow->target = area;
    follow->offset = {x - area->position().x, kGroundY + kControlsHeight - area->position().y, 0};
    follow->Follow();
    return holder;
}

// What a player trench and a forward trench share: the area with its whistle, the trench component with
// the level's barrage values and its lock faces, and the back edge that ends a retreat.
template <class T>
T* PlayerSideTrench(Scene& s, const LevelDesc& L, const TrenchDesc& t, const std::string& areaName,
                    const std::string& num, float w, GameObject* shell, float& right) {
    const float left = t.x - w * kTrenchCutShare / 2 + kAreaInset;
    right = t.x + w / 2;
    GameObject* area = Area(s, areaName + num, Tags::TrenchPlayer, left, right);
    auto* call = area->AddComponent<AudioSource>();
    call->clip = ClipNamed("whistle");
    auto* trench = area->AddComponent<T>();
    trench->audioSource = call;
    trench->playerSoldiersInTrenchBeforeEnemyAttack = t.playerSoldiersInTrenchBeforeEnemyAttack;
    trench->fireRate = t.fireRate;
    trench->artilleryStrikeLaunch = shell;
    trench->lockedButtonSprite = SpriteNamed("ui/icon/lock");
    trench->unlockedButtonSprite = SpriteNamed("ui/icon/unlock");

    GameObject* back = Area(s, "TrenchBack" + num, Tags::Untagged, left + kBackTriggerDepth,
                            left + kBackTriggerDepth + kEdgeTriggerWidth, area->transform());
    if (L.sceneIndex == Scenes::EditorBattlefield)
        back->AddComponent<TrenchRetreatCreative>();
    else
        back->AddComponent<TrenchRetreat>();
    return trench;
}

void PlayerTrench(Scene& s, Transform* canvas, const LevelDesc& L, const TrenchDesc& t, int n, float w,
                  bool first, GameObject* shell) {
    const std::string num = std::to_string(n);
    float right = 0;
    auto* trench = PlayerSideTrench<Trench>(s, L, t, "PlayerTrenchArea", num, w, shell, right);
    GameObject* area = trench->gameObject();
    trench->isFirstTrench = first;
    trench->attackMenuButtonOpenSprite = SpriteNamed("ui/icon/menu_open");
    trench->attackMenuButtonCloseSprite = SpriteNamed("ui/icon/menu_close");

    GameObject* front = Area(s, "TrenchFront" + num, Tags::Untagged, right + kFrontTriggerGap,
                             right + kFrontTriggerGap + kEdgeTriggerWidth, area->transform());
    front->AddComponent<TrenchRetreatBattlefield>()->playerTrench = trench;

    if (!canvas) return;
    GameObject* holder = ControlsHolder(s, canvas, TrenchObjects::Controls + num, area->transform(), t.x);
    ScreenBindings b = ui::ScreenKit();
    ui::BindMethods<Trench>(b, trench,
                            {
                                {"AttackButtonClicked", &Trench::AttackButtonClicked},
                                {"AttackButtonUnitClicked", &Trench::AttackButtonUnitClicked},
                                {"LockUnlockClicked", &Trench::LockUnlockClicked},
                                {"RetreatFromTrenchButtonClicked", &Trench::RetreatFromTrenchButtonClicked},
                                {"RetreatFromBattlefieldClicked", &Trench::RetreatFromBattlefieldClicked},
                            });
    Ref<Trench> ref(trench);
    b.On("AttackMenuSoldierButtonClicked", std::function<void(int)>([ref](int c) {
             if (ref) ref->AttackMenuSoldierButtonClicked(c);
         }));
    Screen controls = ui::BuildScreen(s, holder->transform(), "trench_controls", b);
    auto control = [&](const char* name) { return Numbered(controls, name, num); };
    trench->retreatButton = trench->RetreatFromTrenchButton = control(TrenchObjects::Retreat);
    trench->attackButton = control(TrenchObjects::Attack);
    trench->attackMenuButton = control(TrenchObjects::AttackMenu);
    trench->lockUnlockButton = control(TrenchObjects::Lock);
    trench->retreatFromBattlefieldButton = control(TrenchObjects::RetreatFromBattlefield);

    auto* faces =
        L.sceneIndex == Scenes::EditorBattlefield ? area->AddComponent<TrenchAttackBtnImages>() : nullptr;
    // Each soldier type's button shows the army's own man, as its buy button does.
    for (int c = 0; c < kAttackMenuCategoryCount; ++c) {
        GameObject* button = control(TrenchObjects::Category[c]);
        trench->attackMenuSoldierButtons[size_t(c)] = button;
        SetButtonFace(button, BuyButtonFace(BuyFaceKind(L.playerArmy, c), BuyFace::Normal));
        if (faces) faces->attackBtns.emplace_back(button);
    }
    // The editor battlefield's faces per country.
    if (faces)
        for (int country = 0; country < kPlayerCountryCount; ++country)
            for (int c = 0; c < kAttackMenuCategoryCount; ++c)
                faces->trenchAttackBtnSprites.push_back(
                    BuyButtonFace(BuyFaceKind(kPlayerArmyArt[size_t(country)], c), BuyFace::Normal));
}

void ForwardTrench(Scene& s, Transform* canvas, const LevelDesc& L, const TrenchDesc& t, int n, float w,
                   GameObject* shell) {
    const std::string num = std::to_string(n);
    float right = 0;
    auto* trench = PlayerSideTrench<TrenchNoAttackButton>(s, L, t, "ForwardTrenchArea", num, w, shell, right);
    GameObject* area = trench->gameObject();
    if (!canvas) return;
    GameObject* holder = ControlsHolder(s, canvas, TrenchObjects::Controls + num, area->transform(), t.x);
    ScreenBindings b = ui::ScreenKit();
    ui::BindMethods<TrenchNoAttackButton>(
        b, trench,
        {
            {"AttackButtonClicked", &TrenchNoAttackButton::AttackButtonClicked},
            {"LockUnlockClicked", &TrenchNoAttackButton::LockUnlockClicked},
        });
    Screen controls = ui::BuildScreen(s, holder->transform(), "forward_trench_controls", b);
    trench->attackButton = Numbered(controls, TrenchObjects::Attack, num);
    trench->lockUnlockButton = Numbered(controls, TrenchObjects::Lock, num);
}

void EnemyTrench(Scene& s, const TrenchDesc& t, int n, float w) {
    const std::string num = std::to_string(n);
    const float left = t.x - w / 2, right = t.x + w * kTrenchCutShare / 2 - kAreaInset;
    GameObject* area = Area(s, "EnemyTrenchArea" + num, Tags::TrenchEnemy, left, right);
    area->AddComponent<TrenchEnemy>()->enemiesInTrenchBeforeAttack = t.enemiesInTrenchBeforeAttack;
    Area(s, "EnemyTrenchApproach" + num, Tags::CloseToTrenchEnemy, right, right + kApproachZoneWidth);
}
}  // namespace

float TrenchDrawnWidth(MapType mapType) {
    const int m = int(mapType);
    Sprite sp = SpriteNamed(std::string("trench/") + kTerrain[m >= 0 && m < 4 ? m : 0]);
    if (!sp || !sp->image || sp->pixelsPerUnit <= 0) return kTrenchAreaWidthFallback;
    return float(sp->image->w) / sp->pixelsPerUnit;
}

GameObject* BuildEnemyShellTemplate(Scene& s) {
    return EnemyShell(s);
}

void BuildTrench(Scene& s, Transform* canvas, const LevelDesc& level, const TrenchDesc& t, int n, bool first,
                 GameObject* shell) {
    Fonts::Register(Trench::kLabelFontName);
    const float w = TrenchDrawnWidth(level.mapType);
    if (t.owner == TrenchOwner::Player)
        PlayerTrench(s, canvas, level, t, n, w, first, shell);
    else if (t.owner == TrenchOwner::Forward)
        ForwardTrench(s, canvas, level, t, n, w, shell);
    else if (t.owner == TrenchOwner::Enemy)
        EnemyTrench(s, t, n, w);
}

void BuildTrenches(Scene& s, Transform* canvas, const LevelDesc& level) {
    Fonts::Register(Trench::kLabelFontName);
    const float w = TrenchDrawnWidth(level.mapType);
    GameObject* shell = EnemyShell(s);
    // The first trench is the player trench nearest the player's end, wherever the data lists it.
    float firstX = 1e9f;
    for (const TrenchDesc& t : level.trenches)
        if (t.owner == TrenchOwner::Player) firstX = std::min(firstX, t.x);
    int n = 0;
    for (const TrenchDesc& t : level.trenches) {
        ++n;
        if (t.owner == TrenchOwner::Player)
            PlayerTrench(s, canvas, level, t, n, w, t.x == firstX, shell);
        else if (t.owner == TrenchOwner::Forward)
            ForwardTrench(s, canvas, level, t, n, w, shell);
        else if (t.owner == TrenchOwner::Enemy)
            EnemyTrench(s, t, n, w);
    }
}

void BuildEnemySpawner(Scene& s, UnitTemplates& lib, const LevelDesc& level, const std::string& enemyArmy,
                       float farEndX) {
    GameObject* g = s.CreateObject(TrenchObjects::EnemySpawner);
    g->transform()->SetPosition({farEndX, 0, 0});
    auto* h = g->AddComponent<EnemyGameHandler>();
    h->minY = level.enemySpawner.minY;
    h->maxY = level.enemySpawner.maxY;
    h->tankMinY = level.enemySpawner.tankMinY;
    h->tankMaxY = level.enemySpawner.tankMaxY;
    for (int k = 0; k < EnemyGameHandler::kKinds; ++k)
        h->enemySoldiers[size_t(k)] = lib.Unit(Side::Enemy, enemyArmy, k);
    for (const EnemyWaveDesc& w : level.enemyWaves) {
        const size_t k = size_t(w.kind);
        if (k >= size_t(EnemyGameHandler::kKinds)) continue;
        h->timeBeforeFirstSpawn[k] = w.timeBeforeFirstSpawn;
        h->spawnRate[k] = w.spawnRate;
        h->soldiersToSpawnPerWaveMin[k] = w.soldiersToSpawnPerWaveMin;
        h->soldiersToSpawnPerWaveMax[k] = w.soldiersToSpawnPerWaveMax;
        h->includeSoldier[k] = w.includeSoldier;
        h->unitsName[k] = w.unitsName;
        if (level.sceneIndex == Scenes::PreferenceBattle && w.unitsNameOnAtFirst && !w.unitsName.empty() &&
            !PlayerPrefs::HasKey(w.unitsName))
            PlayerPrefs::SetInt(w.unitsName, 1);
    }
}
