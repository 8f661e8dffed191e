// The unit side of a battle scene: template anatomy, the units arrays, the buy bar and the first enemies.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/UnitID.h"
#include "editor/CustomLevelManager.h"
#include "platform/Render.h"
#include "scenes/BattleUnits.h"
#include "scenes/BuyBar.h"
#include "scenes/UiKit.h"
#include "units/EnemyShooting.h"
#include "units/Movement.h"
#include "units/Shooting.h"

namespace {

// Opens battle scenes from a LevelDesc and checks the units, buttons, trenches, enemies and
// bunkers that BuildBattleUnits makes of them. Build keeps the scene's MoneyManager and
// SoldierSpawner in money and spawner, so a test must call it before it reads either. From there
// the checks look up objects by name, press buy buttons and compare funds and clones. The test of
// the armies' drawings needs no battle and asks the fixture's unit library directly.
class BattleUnitsTest : public SoldierFixture {
protected:
    MoneyManager* money = nullptr;
    SoldierSpawner* spawner = nullptr;

    // The level is captured by value, so the scene callback works on its own copy. The spawner is
    // not added here: it is fetched from the controller after BuildBattleUnits, and that order
    // matters because the lookup before it would find nothing to keep.
    void Build(const LevelDesc& level) {
        OpenWith(level.sceneIndex, [this, level](Scene& s) {
            GameObject* controller = s.CreateObject("GameController");
            money = controller->AddComponent<MoneyManager>();
            // With no income over time the tests can compare funds exactly, such as 65 - 30 = 35
            // after one purchase.
            money->fundsRate = 0;
            GameObject* canvas = ui::MakeCanvas(s, "Canvas", 0);
            BuildBattleUnits(s, controller, canvas->transform(), level);
            spawner = controller->GetComponent<SoldierSpawner>();
        });
    }
    // The shared campaign level: French against Ottoman in scene 2. It is returned by value, so a
    // test may add buttons or clear enemies without touching the others.
    static LevelDesc Campaign() {
        LevelDesc l;
        l.sceneIndex = 2;
        l.playerArmy = "french";
        l.enemyArmy = "ottoman";
        BuyButtonDesc rifle;
        rifle.kind = kRifleman;
        rifle.name = "Rifleman";
        rifle.unitIdentification = 0;
        rifle.amountOfUnitsToSpawn = 3;
        rifle.unitPrice = 30;
        // Copying the rifleman carries over its price of 30 and its other settings; only the
        // fields set below differ.
        BuyButtonDesc mg = rifle;
        mg.kind = kMachinegunner;
        mg.name = "Machinegunner";
        mg.unitIdentification = 1;
        mg.amountOfUnitsToSpawn = 1;
        // Not included means locked: the buy bar test expects this button to show the lock and no
        // price, although its template still stands in the units array.
        mg.includeUnit = false;
        BuyButtonDesc art = rifle;
        art.kind = kArtillery;
        art.name = "Artillery";
        // The copy still has the rifleman's identifier 0, but its operation calls a strike instead
        // of a squad, so it adds no entry to the units array.
        art.operation = SpawnOperation::SpawnArtilleryStrike;
        l.buttons = {rifle, mg, art};
        l.trenches = {{-3, TrenchOwner::Player}, {20, TrenchOwner::Enemy}};
        // The third entry has kind 9, for which no enemy is placed: the placement test expects
        // just two clones, at x 12 and 14.
        l.enemies = {{kRifleman, 12, -1}, {kMachinegunner, 14, 0.5f}, {9, 15, 0}};
        return l;
    }
};

TEST_F(BattleUnitsTest, EditorAndSurvivalHoldABlockPerCountryByTheIdentifierFormula) {
    for (int index : {Scenes::EditorBattlefield, Scenes::Survival}) {
        LevelDesc l;
        l.sceneIndex = index;
        Build(l);
        // Seven countries with five templates each make 35, and the extra one of country 1 makes
        // 36. It is an ASSERT because the indexing below is unchecked and would read past a
        // shorter array.
        ASSERT_EQ(spawner->units.size(), 36u) << "five per country, six for country 1";
        for (int c = 0; c < kPlayerCountryCount; ++c) {
            for (int kind = kRifleman; kind <= kSpecialUnit; ++kind) {
                GameObject* t = spawner->units[size_t(UnitIdentifier(kind, c))].get();
                ASSERT_NE(t, nullptr) << "country " << c << " kind " << kind;
                EXPECT_EQ(t->name, UnitTemplateName(Side::Player, kPlayerArmyArt[size_t(c)], kind));
                // Losses are sorted by the object's name, so a template's name has to lead back to
                // the kind it was built from.
                EXPECT_EQ(StatCategoryOfName(t->name, false), kind) << t->name << " is counted when lost";
                EXPECT_TRUE(t->isTemplate());
                EXPECT_FALSE(t->activeSelf());
            }
        }
        // Country 0 fills places 0 to 4 and country 1 starts at 5, so its sixth template is at 5 +
        // 5 = 10.
        GameObject* sentry = spawner->units[10].get();
        ASSERT_NE(sentry, nullptr) << "the sentry's place in the French block";
        EXPECT_EQ(sentry->name, "FrenchSentryMachinegunner");
        EXPECT_TRUE(sentry->isTemplate());
    }
}

TEST_F(BattleUnitsTest, EveryArmyOnEitherSideHasItsSoldiersDrawnAndNamed) {
    const char* armies[] = {"british", "french",    "russian", "redarmy", "american",
                            "italian", "whitearmy", "german",  "ottoman", "austrian"};
    for (const char* army : armies)
        for (Side side : {Side::Player, Side::Enemy})
            for (int kind = kRifleman; kind <= kSpecialUnit; ++kind) {
                GameObject* t = Lib().Unit(side, army, kind);
                ASSERT_NE(t, nullptr) << army << " " << kind;
                const std::string label = t->name;
                EXPECT_EQ(StatCategoryOfName(t->name, side == Side::Enemy), kind) << label;
                // Comparing the two conditions checks both directions: enemy names must start with
                // the prefix and player names must not.
                EXPECT_EQ(t->name.find("Enemy") == 0, side == Side::Enemy) << label;
                auto* anim = t->GetComponent<Animator>();
                for (const char* clip : {"idle", "run", "shoot"}) {
                    const AnimationClip* c = anim->FindClip(clip);
                    ASSERT_NE(c, nullptr) << label << " " << clip;
                    // An empty clip would let the frame loop below pass without checking a single
                    // picture.
                    ASSERT_FALSE(c->frames.empty()) << label << " " << clip;
                    for (Sprite f : c->frames) EXPECT_NE(f, nullptr) << label << " " << clip;
                }
                auto* h = t->GetComponent<Health>();
                EXPECT_NE(h->deadSoldier->GetComponent<SpriteRenderer>()->sprite, nullptr) << label;
            }
    EXPECT_EQ(Lib().Unit(Side::Player, "british", kTank)->tag, Tags::PlayerTank) << "kind 4 is the tank";
}

TEST_F(BattleUnitsTest, SoldierTemplatesCarryTheirTagsLayersHitBoxAndAnimation) {
    LevelDesc l = Campaign();
    Build(l);
    for (Side side : {Side::Player, Side::Enemy}) {
        GameObject* t =
            scene->Find(UnitTemplateName(side, side == Side::Player ? "french" : "ottoman", kRifleman));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tag, side == Side::Player ? Tags::Player : Tags::Enemy);
        EXPECT_EQ(t->layer, side == Side::Player ? Layers::Player : Layers::Enemy);
        EXPECT_TRUE(t->GetComponent<BoxCollider2D>()->isTrigger);
        EXPECT_EQ(t->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
        // The hit box is a child with its own tag and layer, so explosions can look for it
        // separately from the soldier's body.
        GameObject* hit = t->transform()->Find("HitBox")->gameObject();
        EXPECT_EQ(hit->tag, Tags::SoldierExplosionTag);
        EXPECT_EQ(hit->layer, Layers::SoldierHitBox);
        // Shifting 1 by the layer number gives that layer's bit in a mask; a zero result means the
        // hit box is on neither the Enemy nor the Player layer.
        EXPECT_EQ(LayerMask::GetMask({"Enemy", "Player"}) & (1 << hit->layer), 0) << "no sight ray masks it";
        auto* anim = t->GetComponent<Animator>();
        ASSERT_EQ(anim->boolRules.size(), 3u);
        const AnimationClip* shoot = anim->FindClip("shoot");
        ASSERT_NE(shoot, nullptr);
        ASSERT_EQ(shoot->events.size(), 1u);
        EXPECT_EQ(shoot->events[0].function, "BulletPS");
        EXPECT_EQ(t->GetComponent<SpriteRenderer>()->flipX, side == Side::Enemy) << "enemies face left";
        auto* h = t->GetComponent<Health>();
        EXPECT_TRUE(h->deadSoldier && h->deadSoldierGas && h->soldierOnFire);
    }
    // A clone's references point into the clone, not back at the template.
    GameObject* s = scene->Instantiate(spawner->units[0].get(), {0, 0, 0}, 0);
    auto* gun = s->GetComponent<Shooting>();
    // If this reference still led to the template, the clone would fire from the template's
    // position instead of its own.
    EXPECT_EQ(gun->shootOffset->gameObject()->transform()->parent(), s->transform());
    EXPECT_EQ(gun->movement.get(), s->GetComponent<Movement>());
    EXPECT_EQ(s->GetComponent<Health>()->movement.get(), s->GetComponent<Movement>());
    // The root is compared, not the parent, so the effect may sit at any depth inside the clone.
    EXPECT_EQ(gun->bulletPS->transform()->root(), s->transform());
    // The soldier was placed at x 0, so the muzzle's world x is also its distance ahead of him.
    EXPECT_GT(gun->shootOffset->position().x, 0.3f) << "the muzzle is in front of the soldier";
}

TEST_F(BattleUnitsTest, CampaignUnitsFollowTheButtonsAndTheFirstEnemiesArePlaced) {
    LevelDesc l = Campaign();
    BuyButtonDesc typo = l.buttons[0];
    typo.name = "Typo";
    typo.unitIdentification = 1000000000;  // bad level data makes no giant array
    l.buttons.push_back(typo);
    Build(l);
    // Only identifiers 0 and 1 count: the artillery button brings no unit and the billion of the
    // Typo button is ignored instead of sizing the array.
    ASSERT_EQ(spawner->units.size(), 2u);
    EXPECT_EQ(spawner->units[0]->name, "FrenchRifleman");
    EXPECT_EQ(spawner->units[1]->name, "FrenchMachinegunner");
    int placed = 0;
    // Templates share the name prefix, so the active check and the clone suffix keep them out of
    // the count. rfind with position 0 matches only at the start of the name.
    for (auto& o : scene->objects())
        if (o->activeInHierarchy() && o->name.rfind("EnemyOttoman", 0) == 0 &&
            o->name.find("(Clone)") != std::string::npos) {
            ++placed;
            EXPECT_TRUE(o->transform()->position().x == 12 || o->transform()->position().x == 14);
        }
    EXPECT_EQ(placed, 2);
    EXPECT_NE(scene->Find("PlayerTrenchArea1"), nullptr);
    // Trenches are numbered from 1 through the whole list, whoever owns them: the enemy's first
    // trench is second in the list and so gets number 2.
    EXPECT_EQ(scene->Find("EnemyTrenchArea2")->tag, Tags::TrenchEnemy);
    EXPECT_EQ(scene->Find("EnemyTrenchApproach2")->tag, Tags::CloseToTrenchEnemy);
}

TEST_F(BattleUnitsTest, TheBuyBarBuysThroughItsButtonsAndShowsPricesAndLocks) {
    Build(Campaign());
    // Enough for two squads at 30 each, leaving 35 and then 5, which is too little for a third.
    money->funds = 65;
    Step();
    EXPECT_EQ(scene->Find("Rifleman")->GetComponentInChildren<Text>()->text, "30");
    EXPECT_EQ(scene->Find("Machinegunner")->GetComponentInChildren<Text>()->text, "");
    EXPECT_EQ(scene->Find("Machinegunner")->GetComponent<Image>()->sprite,
              BuyButtonFace("french/machinegunner", BuyFace::Locked));
    scene->Find("Rifleman")->GetComponent<Button>()->Click();
    EXPECT_EQ(money->funds, 35);
    // Counted before the second click, so the three soldiers come from one purchase. No frame runs
    // in between: the squad must exist as soon as Click returns.
    int squad = 0;
    for (auto& o : scene->objects())
        if (o->activeInHierarchy() && o->name == "FrenchRifleman(Clone)") {
            ++squad;
            EXPECT_FLOAT_EQ(o->transform()->position().x, -7);
        }
    EXPECT_EQ(squad, 3);
    scene->Find("Rifleman")->GetComponent<Button>()->Click();
    EXPECT_EQ(money->funds, 5);
    // The face is refreshed by a frame, not by the purchase, so the test steps once before it
    // expects the picture for 5 against a price of 30.
    Step();
    EXPECT_EQ(scene->Find("Rifleman")->GetComponent<Image>()->sprite,
              BuyButtonFace("french/rifleman", BuyFace::CantAfford));
}

TEST_F(BattleUnitsTest, EditorBarSwapsAndPricesByTheLevelsCountry) {
    // The country and the include flags are static and are read while the scene is set up, so both
    // must be written before Build.
    CustomLevelManager::levelPlayerCountry = 1;
    CustomLevelManager::unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 1, 1};
    LevelDesc l;
    l.sceneIndex = Scenes::EditorBattlefield;
    Build(l);
    EXPECT_FALSE(scene->Find("Gas")->activeSelf());
    EXPECT_TRUE(scene->Find("Sentry")->activeSelf());
    EXPECT_TRUE(scene->Find("Artillery")->activeSelf());
    UnitID* rifle = scene->Find("Rifleman")->GetComponent<UnitID>();
    // Rifleman is kind 0 and the block of country 1 starts at 5.
    EXPECT_EQ(rifle->UnitIdentification, 5);
    EXPECT_EQ(rifle->unitPrice, Units().Kind("rifleman").PriceFor(1));
    money->funds = 1000;
    scene->Find("Rifleman")->GetComponent<Button>()->Click();
    EXPECT_EQ(money->funds, 1000 - rifle->unitPrice);
    // The French name shows that the purchase used the shifted identifier 5, not place 0 of the
    // array.
    EXPECT_NE(scene->Find("FrenchRifleman(Clone)"), nullptr);
}

TEST_F(BattleUnitsTest, TheLevelsBunkersStandWhereItPlacesThemEachOfItsOwnersArmy) {
    LevelDesc l = Campaign();
    l.enemies.clear();
    // The level gives only a side and a place; the army comes from the level's enemyArmy or
    // playerArmy, hence an Ottoman and a French bunker.
    l.bunkers = {{Side::Enemy, 15, -0.5f}, {Side::Player, -2, 0}};
    Build(l);
    struct Expect {
        const char* name;
        const std::string& tag;
        Vector3 at;
    };
    for (const Expect& e : {Expect{"EnemyOttomanBunker(Clone)", Tags::EnemyBunker, {15, -0.5f, 0}},
                            Expect{"FrenchBunker(Clone)", Tags::PlayerBunker, {-2, 0, 0}}}) {
        GameObject* b = scene->Find(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->tag, e.tag);
        EXPECT_EQ(b->transform()->position(), e.at);
    }
}

}  // namespace
