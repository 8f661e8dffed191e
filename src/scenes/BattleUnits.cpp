// The unit side of a battle scene: templates of both armies, the spawner with fire support, the trenches
// with their controls, the enemy's waves, the buy bar and the level's first enemies.
#include "scenes/BattleUnits.h"

#include <algorithm>

#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "scenes/BattleTrenches.h"
#include "scenes/BuyBar.h"
#include "scenes/EditorPlacement.h"
#include "scenes/EditorScenes.h"
#include "scenes/FireSupportTemplates.h"
#include "scenes/ScreenKit.h"
#include "scenes/SurvivalScene.h"
#include "scenes/UnitTemplates.h"
#include "units/AudioManager.h"
#include "units/TargetSpriteFade.h"

namespace {
constexpr int kMarkerOrder = 1600;

// A designed identifier beyond this is a typo in the level data, not a units array to allocate.
constexpr int kMaxUnitIdentification = 255;
constexpr int kSentryCountry = 1;   // France
constexpr int kSentryBaseKind = 5;  // the sixth of that country's block

GameObject* Template(Scene& s, const std::string& name) {
    GameObject* g = s.CreateObject(name);
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

GameObject* Marker(Scene& s, const std::string& name, const std::string& sprite) {
    GameObject* g = Template(s, name);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed(sprite);
    sr->sortingOrder = kMarkerOrder;
    g->AddComponent<TargetSpriteFade>()->spriteRenderer = sr;
    return g;
}

void BuildFireSupport(Scene& s, SoldierSpawner& sp, AudioManager* audio) {
    sp.artilleryStrikeLaunch = BuildArtilleryShellTemplate(s, audio);
    sp.artilleryStrikeLaunchRussian = BuildHeavyStrikeTemplate(s, audio);
    sp.gasParticleEffect = BuildGasCloudTemplate(s);
    sp.artilleryTargetSprite = Marker(s, "ArtilleryTarget", "target");
    sp.gasSymbolSprite = Marker(s, "GasSymbol", "gassymbol");
    // The flare that calls shells where it lands and the mine laid against the enemy, for placed objects
    // and whatever fires or lays them.
    BuildFlareTemplate(s, audio);
    BuildLandmineTemplate(s, Side::Enemy, audio);
}

// Shown while fire support waits for its target; drawn only, so that a press anywhere reaches the
// battlefield to aim.
GameObject* Hint(Scene& s, Screen& hints, Transform* canvas, const std::string& name,
                 const std::string& picture) {
    ScreenBindings b = ui::ScreenKit();
    b.AddValue("picture", picture);
    Screen hint = hints.Instantiate(s, "FireSupportHint", canvas, b, name);
    return hint.Require(name);
}

bool IsCountryScene(int index) {
    return index == Scenes::EditorBattlefield || index == Scenes::Survival;
}

// Editor battlefield and survival: a block per player country, laid out by the identifier formula.
void FillCountryBlocks(UnitTemplates& lib, SoldierSpawner& sp) {
    const int size = UnitIdentifierOffset(kPlayerCountryCount - 1) + kTank + 1;
    sp.units.assign(size_t(size), nullptr);
    for (int c = 0; c < kPlayerCountryCount; ++c)
        for (int kind = kRifleman; kind <= kTank; ++kind)
            sp.units[size_t(UnitIdentifier(kind, c))] =
                lib.Unit(Side::Player, kPlayerArmyArt[size_t(c)], kind);
    // Country 1's block holds a sixth template: the sentry that takes the gas button's place.
    sp.units[size_t(UnitIdentifier(kSentryBaseKind, kSentryCountry))] =
        lib.Sentry(kPlayerArmyArt[size_t(kSentryCountry)]);
}

// Campaigns: the level's own array, one entry per button identifier.
void FillCampaignUnits(UnitTemplates& lib, SoldierSpawner& sp, const LevelDesc& level) {
    auto makesUnit = [](const BuyButtonDesc& b) {
        return b.kind >= kRifleman && b.kind <= kTank && b.unitIdentification >= 0 &&
               b.unitIdentification <= kMaxUnitIdentification;
    };
    int size = 0;
    for (const BuyButtonDesc& b : level.buttons)
        if (makesUnit(b)) size = std::max(size, b.unitIdentification + 1);
    sp.units.assign(size_t(size), nullptr);
    for (const BuyButtonDesc& b : level.buttons)
        if (makesUnit(b))
            sp.units[size_t(b.unitIdentification)] = lib.Unit(Side::Player, level.playerArmy, b.kind);
}

std::string EnemyArmyOf(const LevelDesc& level) {
    if (level.sceneIndex == Scenes::EditorBattlefield) {
        int c = CustomLevelManager::levelEnemyCountry;
        if (c >= 0 && c < kEnemyCountryCount) return kEnemyArmyArt[size_t(c)];
    }
    return level.enemyArmy;
}
}  // namespace

// Soldiers of one side never react to touching each other, and their explosion hit boxes only meet
// explosions and mines: switching those pairs off keeps crowded squads from flooding the trigger events.
void SetUpUnitLayers(Scene& scene) {
    PhysicsScene& p = scene.physics();
    p.IgnoreLayerCollision(Layers::Player, Layers::Player);
    p.IgnoreLayerCollision(Layers::Enemy, Layers::Enemy);
    p.IgnoreLayerCollision(Layers::SoldierHitBox, Layers::SoldierHitBox);
    p.IgnoreLayerCollision(Layers::SoldierHitBox, Layers::Player);
    p.IgnoreLayerCollision(Layers::SoldierHitBox, Layers::Enemy);
}

void BuildBattleUnits(Scene& scene, GameObject* controller, Transform* canvas, const LevelDesc& level) {
    SetUpUnitLayers(scene);
    if (!controller) return;
    AudioManager* audio = scene.FindObjectOfType<AudioManager>();
    UnitTemplates lib(scene, audio);

    auto* sp = controller->AddComponent<SoldierSpawner>();
    sp->moneyManager = controller->GetComponent<MoneyManager>();
    sp->audioManager = audio;
    sp->artilleryPrice = level.artilleryPrice;
    sp->gasPrice = level.gasPrice;
    BuildFireSupport(scene, *sp, audio);

    if (IsCountryScene(level.sceneIndex))
        FillCountryBlocks(lib, *sp);
    else
        FillCampaignUnits(lib, *sp, level);

    // Every kind of the enemy army is ready for whoever sends enemies in.
    const std::string enemyArmy = EnemyArmyOf(level);
    for (int kind = kRifleman; kind <= kSpecialUnit; ++kind) lib.Unit(Side::Enemy, enemyArmy, kind);
    // So are flamethrower troops, bunkers and trucks of both armies and the sentry of an army that has one,
    // for buy buttons, waves and placed objects, and both sides' assault troops of either style and mortar
    // teams, whichever the army fields.
    for (Side side : {Side::Player, Side::Enemy}) {
        const std::string& army = side == Side::Enemy ? enemyArmy : level.playerArmy;
        lib.Flamethrower(side, army);
        lib.Bunker(side, army);
        lib.Truck(side, army);
        lib.Assault(side, army, AssaultStyle::Melee);
        lib.Assault(side, army, AssaultStyle::Grenades);
        lib.Mortar(side, army);
    }
    lib.Sentry(level.playerArmy);

    BuildTrenches(scene, canvas, level);
    if (level.sceneIndex == Scenes::EditorBattlefield) BuildEditorPlacement(scene, lib, level, canvas);
    // Campaign battles and scene 28 have the enemy's waves; survival and the editor battlefield bring their
    // own spawners.
    if (!IsCountryScene(level.sceneIndex))
        BuildEnemySpawner(scene, lib, level, enemyArmy, Battlefield::kPlayerEndX + level.length);
    else if (level.sceneIndex == Scenes::EditorBattlefield)
        BuildEditorBattlefieldUnits(scene, lib, level, enemyArmy);
    else
        BuildSurvivalUnits(scene, lib, Battlefield::kPlayerEndX + level.length);

    if (canvas) {
        Screen hints = ui::BuildScreen(scene, canvas, "fire_support_hints", ui::ScreenKit());
        sp->ClickToSpawnArtilleryHint = Hint(scene, hints, canvas, "ClickToSpawnArtilleryHint", "target");
        sp->ClickToSpawnGasHint = Hint(scene, hints, canvas, "ClickToSpawnGasHint", "gassymbol");
        BuildBuyBar(scene, canvas, sp, level);
    }

    for (const EnemyPlacement& e : level.enemies)
        if (GameObject* t = lib.Unit(Side::Enemy, enemyArmy, e.kind)) scene.Instantiate(t, {e.x, e.y, 0}, 0);
    for (const BunkerPlacement& b : level.bunkers) {
        const std::string& army = b.owner == Side::Enemy ? enemyArmy : level.playerArmy;
        if (GameObject* t = lib.Bunker(b.owner, army)) scene.Instantiate(t, {b.x, b.y, 0}, 0);
    }
}
