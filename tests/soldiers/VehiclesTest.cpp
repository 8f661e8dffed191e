// Tanks and trucks: the tank's guns and drive, its wear and bar, the truck's unloading and turn, the
// zones that remove units, and the templates of every army.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "scenes/BattleUnits.h"
#include "scenes/ExplosionTemplates.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleTemplates.h"
#include "stats/BattleStatistics.h"
#include "units/DestroyOnTrigger.h"
#include "units/EnemyTankMovement.h"
#include "units/EnemyTankShooting.h"
#include "units/TankDamage.h"
#include "units/TankMovement.h"
#include "units/TankShooting.h"
#include "units/TransportTruck.h"

namespace {

// The scene index for an ordinary battle. The truck's stop distance depends on the index, which is
// why one test sets this scene against the main menu.
constexpr int kBattleScene = 5;

class VehiclesTest : public SoldierFixture {
protected:
    // Every test here starts with an open scene. Those that loop over cases, or need a controller
    // in the scene, open another one themselves and must then fetch their objects again.
    void SetUp() override {
        SoldierFixture::SetUp();
        Open(kBattleScene);
    }
    // Makes a copy of the library's template, so what a test changes on the tank does not touch
    // the template that other tests use. Without an army, the player gets a British tank and the
    // enemy a German one.
    GameObject* Tank(Side side, Vector3 at, const std::string& army = "") {
        std::string a = army.empty() ? (side == Side::Player ? "british" : "german") : army;
        return scene->Instantiate(Lib().Unit(side, a, kTank), at, 0);
    }
    GameObject* Truck(Side side, Vector3 at) {
        return scene->Instantiate(Lib().Vehicles().Truck(side, side == Side::Player ? "british" : "german"),
                                  at, 0);
    }
    // Something on a unit layer that stops a look-ahead but is no one's target.
    GameObject* Wall(int layer, float x) {
        GameObject* g = Make("Wall", {x, 0, 0});
        g->layer = layer;
        // Without gravity the wall stays where it was put. At 10 units high it stands across the
        // path of a vehicle that is not exactly at y 0.
        g->AddComponent<Rigidbody2D>()->gravityScale = 0;
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 10};
        return g;
    }
    // A still target of a tag that takes its hits without dying.
    GameObject* Dummy(const std::string& tag, int layer, float x) {
        GameObject* g = Wall(layer, x);
        g->name = "Dummy";
        g->tag = tag;
        // A float still holds steps of a sixteenth at one million, so whole damage points are
        // subtracted exactly. A test can take the health left from 1e6 and get the damage dealt.
        g->AddComponent<Health>()->health = 1e6f;
        return g;
    }
    // Counts copies only: the template has the bare name, and Instantiate adds "(Clone)".
    int Alive(const std::string& name) const { return CountNamed(name + "(Clone)"); }
};

TEST_F(VehiclesTest, WearSpriteOfTheDeepestThresholdPassedAndTheBarsShare) {
    GameObject* tank = Tank(Side::Player, {0, 0, 0});
    auto* wear = tank->GetComponent<TankDamage>();
    auto* health = tank->GetComponent<Health>();
    auto* sr = tank->GetComponent<SpriteRenderer>();
    const Sprite fresh = sr->sprite;
    // Set by hand so that the cases below do not depend on the vehicle table. The thresholds fall
    // from light to heavy wear, and the index of the deepest one reached is the index of the
    // sprite.
    wear->tankDamage = {300, 200, 100, 50};
    wear->numbToDivideHealthBy = 400;
    struct Case {
        float health;
        int sprite;  // -1: the tank as it came
        float fill;
    };
    // A threshold counts as reached at its exact value: 301 still shows the undamaged tank, 300
    // the first wear sprite. The bar shows health / 400, so 301 gives 0.7525 and 150 gives 0.375.
    const Case cases[] = {{400, -1, 1},    {301, -1, 0.7525f}, {300, 0, 0.75f}, {150, 1, 0.375f},
                          {100, 2, 0.25f}, {51, 2, 0.1275f},   {40, 3, 0.1f},   {1, 3, 0.0025f}};
    for (const Case& c : cases) {
        health->health = c.health;
        // Wear and bar need not follow in the same frame, so each case gives them 0.12 s to catch
        // up before it looks.
        StepSeconds(0.12f);
        const Sprite want = c.sprite < 0 ? fresh : wear->tankDamageSprites[size_t(c.sprite)];
        EXPECT_EQ(sr->sprite, want) << "health " << c.health;
        EXPECT_FLOAT_EQ(wear->healthBarImg->transform()->localScale().x, c.fill) << "health " << c.health;
    }
    ASSERT_EQ(wear->tankDamageSprites.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(wear->tankDamageSprites[size_t(k)]->name, "tank/british/wear/" + std::to_string(k));
    health->health = 900;  // more than the bar holds: a full bar, not an overflowing one
    StepSeconds(0.12f);
    // 900 / 400 would be 2.25, so the scale has to be capped at 1.
    EXPECT_FLOAT_EQ(wear->healthBarImg->transform()->localScale().x, 1);
}

TEST_F(VehiclesTest, ATruckStandsWhileItUnloadsOneSoldierPerWaitThenTurnsBack) {
    GameObject* truck = Truck(Side::Player, {0, -0.5f, 0});
    auto* t = truck->GetComponent<TransportTruck>();
    t->spawnAmount = 3;
    t->waitTime = 1;
    // Equal bounds leave no choice in the stop distance. The wall at x 5 is within 6 units of the
    // truck from the start, so unloading begins in the first frame and the times below can be
    // exact.
    t->minStopDist = t->maxStopDist = 6;
    Wall(Layers::Enemy, 5);
    const std::string soldier = t->soldierGO->name;
    Step();  // the truck sees the wall at once and the first man gets down
    EXPECT_EQ(Alive(soldier), 1);
    struct Check {
        float at;  // seconds since the first soldier
        int soldiers;
    };
    // The moments lie just before and just after each whole second. With a wait of 1 s the men get
    // down at 0, 1 and 2 s. At 2.9 s all three are out, but the truck still stands because the
    // last wait is not over.
    const Check checks[] = {{0.9f, 1}, {1.1f, 2}, {1.9f, 2}, {2.1f, 3}, {2.9f, 3}};
    float now = 0;
    for (const Check& c : checks) {
        StepSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(Alive(soldier), c.soldiers) << c.at << " s";
        EXPECT_FLOAT_EQ(truck->transform()->position().x, 0) << "stands while unloading, " << c.at << " s";
        EXPECT_FALSE(t->soldiersUnloaded) << c.at << " s";
    }
    // Now at 3.1 s, past the wait that follows the third man. The wall is still in the way, so the
    // truck turns round instead of driving on.
    StepSeconds(0.2f);
    EXPECT_TRUE(t->soldiersUnloaded);
    EXPECT_EQ(Alive(soldier), 3) << "no fourth man";
    EXPECT_TRUE(t->flippedSprite);
    EXPECT_TRUE(t->spriteRenderer->flipX);
    EXPECT_LT(truck->transform()->position().x, 0) << "driving back the way it came";
    // Far enough back it is put away.
    StepSeconds(10 / t->moveSpeed);
    // The truck is switched off, not destroyed, so the pointers to it stay valid here.
    EXPECT_FALSE(truck->activeSelf());
}

TEST_F(VehiclesTest, ATruckWithNothingAheadAfterUnloadingDrivesOn) {
    GameObject* truck = Truck(Side::Enemy, {10, 0, 0});
    auto* t = truck->GetComponent<TransportTruck>();
    t->spawnAmount = 1;
    t->waitTime = 0.5f;
    t->minStopDist = t->maxStopDist = 3;
    // An enemy truck drives left, so a wall at 8 is 2 units ahead of the one at 10 and within its
    // stop distance of 3.
    GameObject* wall = Wall(Layers::Player, 8);
    Step();
    EXPECT_TRUE(t->couroutineStarted);
    // The wall goes while the man is still getting down. What the truck does next is decided by
    // what lies ahead when unloading ends, not by what made it stop, so with a free road it keeps
    // its direction.
    scene->Destroy(wall);
    StepSeconds(0.6f);
    EXPECT_TRUE(t->soldiersUnloaded);
    EXPECT_FALSE(t->flippedSprite);
    EXPECT_LT(truck->transform()->position().x, 10) << "on to the left, as before";
}

TEST_F(VehiclesTest, InTheMenuBattleATruckStopsEightUnitsShort) {
    for (int index : {Scenes::MainMenu, kBattleScene}) {
        Open(index);
        auto* t = Truck(Side::Player, {0, 0, 0})->GetComponent<TransportTruck>();
        // Must come before the first Step, which is when the truck settles its stopDist. In an
        // ordinary battle the bounds give 5, while in the main menu they are passed over for a
        // fixed 8.
        t->minStopDist = t->maxStopDist = 5;
        Step();
        EXPECT_FLOAT_EQ(t->stopDist, index == Scenes::MainMenu ? 8 : 5) << "scene " << index;
    }
}

TEST_F(VehiclesTest, ATankHaltsToFightAndRollsOnWhenItsTargetIsGoneWhileTheShellStillLands) {
    GameObject* tank = Tank(Side::Player, {0, 0, 0});
    auto* gun = tank->GetComponent<TankShooting>();
    GameObject* target = Dummy(Tags::Enemy, Layers::Enemy, 5);
    Step(2);  // the first physics step brings the new bodies into the world
    ASSERT_TRUE(gun->isShooting);
    EXPECT_TRUE(gun->machinegunFireAnimation->activeSelf());
    EXPECT_TRUE(gun->tankCannonFireAnimation->activeSelf()) << "the cannon fires with the machine gun";
    EXPECT_LT(target->GetComponent<Health>()->health, 1e6f) << "the first burst hit";
    // Taken once the gun is already firing. The same x serves two checks: that the tank stands
    // during the fight and that it has moved on afterwards.
    const float x = tank->transform()->position().x;
    Step(3);
    EXPECT_FLOAT_EQ(tank->transform()->position().x, x) << "stands while it fires";
    // Switched off rather than destroyed, the target is gone for the tank's look-ahead. The gun
    // notices in the next frame and the tracks one frame later, because movement follows what the
    // gun has found.
    target->SetActive(false);
    Step();
    EXPECT_FALSE(gun->isShooting);
    EXPECT_FALSE(gun->machinegunFireAnimation->activeSelf());
    Step();
    EXPECT_GT(tank->transform()->position().x, x) << "moves on in the next frame";
    // No burst so far, although the cannon fired at the start: its shell lands after a delay. The
    // delay must run to its end even when the fight is over, so the burst comes within the next
    // 0.15 s.
    EXPECT_EQ(Alive("TankShellExplosion"), 0);
    StepSeconds(0.15f);
    ASSERT_EQ(Alive("TankShellExplosion"), 1) << "the shell on its way still bursts";
    EXPECT_FALSE(gun->tankCannonFireAnimation->activeSelf());
    GameObject* shell = nullptr;
    for (auto& o : scene->objects())
        if (o->IsAlive() && o->name == "TankShellExplosion(Clone)") shell = o.get();
    // The burst is measured against the gun's own hit point, not against the target, because the
    // cannon does not aim at the distance of what it fires on.
    const Vector3 hitPoint = gun->tankcannonHitOffset->position();
    EXPECT_NEAR(shell->transform()->position().x, hitPoint.x, 0.5f + 0.1f) << "at the fixed hit point";
    EXPECT_NEAR(shell->transform()->position().y, hitPoint.y, 1.5f);
}

TEST_F(VehiclesTest, WhatEachSidesTankFiresAt) {
    struct Case {
        Side side;
        std::string tag;
        bool fires;
    };
    // The two sides are not mirror images: an enemy tank fires at the player's flamethrower, but
    // the player's tank ignores the enemy's.
    const Case cases[] = {
        {Side::Player, Tags::Enemy, true},
        {Side::Player, Tags::EnemyTank, true},
        {Side::Player, Tags::EnemyBunker, true},
        {Side::Player, Tags::EnemyMortar, true},
        {Side::Player, Tags::EnemyFlamethrower, false},
        {Side::Enemy, Tags::Player, true},
        {Side::Enemy, Tags::PlayerTank, true},
        {Side::Enemy, Tags::PlayerMortar, true},
        {Side::Enemy, Tags::PlayerFlamethrower, true},
        {Side::Enemy, Tags::Untagged, false},
    };
    for (const Case& c : cases) {
        Open(kBattleScene);
        const bool player = c.side == Side::Player;
        GameObject* tank = Tank(c.side, {0, 0, 0});
        // The target always stands on the opposing layer and in front of the tank, to the right
        // for the player and to the left for the enemy. The tag is thus the only thing that can
        // decide whether the gun fires.
        Dummy(c.tag, player ? Layers::Enemy : Layers::Player, player ? 5 : -5);
        Step(2);
        // The two gun components are different classes, so both are cast to their common base,
        // which holds isShooting. Without the casts the conditional would have no common type.
        TankShootingBase* gun = player
                                    ? static_cast<TankShootingBase*>(tank->GetComponent<TankShooting>())
                                    : static_cast<TankShootingBase*>(tank->GetComponent<EnemyTankShooting>());
        EXPECT_EQ(gun->isShooting, c.fires) << c.tag;
    }
}

TEST_F(VehiclesTest, ATankShellHurtsEveryoneInItsBlastOnceWhicheverSide) {
    GameObject* tank = Tank(Side::Enemy, {0, 0, 0});
    auto* gun = tank->GetComponent<EnemyTankShooting>();
    gun->SetEnabled(false);  // only the shell's blast, not the machine gun
    const Vector3 p = gun->tankcannonHitOffset->position();
    GameObject* friendOfTheTank = Soldier(Side::Enemy, kRifleman, {p.x, p.y, 0});
    GameObject* foe = Soldier(Side::Player, kRifleman, {p.x + 0.3f, p.y, 0});
    for (GameObject* g : {friendOfTheTank, foe}) g->GetComponent<Health>()->health = 1000;
    Step();
    // The blast is made directly from the gun's own template at its hit point, with both soldiers
    // within 0.3 units of it. This leaves out aiming and the shell's delay.
    scene->Instantiate(gun->ArtilleryExplosion01.get(), p, 0);
    Step(3);
    // Read from the fire support table, so new balance values do not break the test. A blast that
    // struck twice would take double this amount and fail both checks.
    const float dealt = float(FireSupport().Of(ExplosionSize::TankShell).damage);
    EXPECT_FLOAT_EQ(friendOfTheTank->GetComponent<Health>()->health, 1000 - dealt);
    EXPECT_FLOAT_EQ(foe->GetComponent<Health>()->health, 1000 - dealt);
}

TEST_F(VehiclesTest, ATankWithoutACannonFiresItsMachineGunsFasterAndNoShell) {
    GameObject* tank = Tank(Side::Player, {0, 0, 0}, "french");
    auto* gun = tank->GetComponent<TankShootingBase>();
    EXPECT_EQ(gun->ArtilleryExplosion01.get(), nullptr);
    EXPECT_FLOAT_EQ(gun->machinegunFireRate, VehicleValues().tank.machinegunTankFireRate);
    GameObject* target = Dummy(Tags::Enemy, Layers::Enemy, 5);
    StepSeconds(1);
    EXPECT_TRUE(gun->isShooting);
    // Health lost divided by damage per burst. At 0.15 s apart, bursts at 0, 0.15 and so on up to
    // 0.9 make seven in one second; five is accepted as well because a burst can only fall on a
    // frame.
    const int bursts = int((1e6f - target->GetComponent<Health>()->health) / float(gun->machinegunDamage));
    EXPECT_GE(bursts, 5) << "a burst every 0.15 s";
    EXPECT_LE(bursts, 7);
    EXPECT_EQ(Alive("TankShellExplosion"), 0);
}

TEST_F(VehiclesTest, ADeadTankLeavesItsWreckAndCountsAsAVehicle) {
    // A Ref turns false once its object is destroyed, which is what the checks below test. A plain
    // pointer would be left pointing at a removed tank.
    Ref<GameObject> mine = Tank(Side::Player, {0, 0, 0});
    Ref<GameObject> theirs = Tank(Side::Enemy, {20, 0, 0});
    Step();
    // Exactly zero here and below zero on the other tank: both must count as dead. The player's
    // tank goes into the units lost, the enemy's into the units killed.
    mine->GetComponent<Health>()->health = 0;
    theirs->GetComponent<Health>()->health = -50;
    Step(2);
    EXPECT_FALSE(mine) << "removed";
    EXPECT_FALSE(theirs) << "removed";
    EXPECT_EQ(Alive("BritishTankWreck"), 1);
    EXPECT_EQ(Alive("EnemyGermanTankWreck"), 1);
    EXPECT_EQ(BattleStatistics::UnitsLost()[kStatVehicles], 1);
    EXPECT_EQ(BattleStatistics::UnitsKilled()[kStatVehicles], 1);
}

TEST_F(VehiclesTest, ADestroyZoneRemovesItsLayerOutrightAndSparesTanksUnlessTold) {
    struct Case {
        const char* what;
        int layer;
        bool destroyTanks;
        bool tank;
        bool removed;
    };
    // The unit is an enemy in every row. The second row therefore gives the zone the player's
    // layer, so that the soldier walks through it unharmed.
    const Case cases[] = {
        {"soldier on the layer", Layers::Enemy, false, false, true},
        {"soldier of another layer", Layers::Player, false, false, false},
        {"tank, zone spares tanks", Layers::Enemy, false, true, false},
        {"tank, zone takes tanks", Layers::Enemy, true, true, true},
    };
    for (const Case& c : cases) {
        Open(kBattleScene);
        GameObject* zone = Make("Zone", {0, 0, 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->size = {1, 10};
        auto* d = zone->AddComponent<DestroyOnTrigger>();
        d->layer = c.layer;
        d->destroyTanks = c.destroyTanks;
        // The zone reaches from x -0.5 to 0.5, and enemies move left into it. The tank starts
        // further off, at 3, and gets 8 s instead of 2 to reach it.
        Ref<GameObject> unit =
            c.tank ? Tank(Side::Enemy, {3, 0, 0}) : Soldier(Side::Enemy, kRifleman, {1, 0, 0});
        // Counted beforehand so that only a new corpse would show. A zone takes units away without
        // the normal death: no corpse, no wreck and no entry in the statistics.
        const int corpses = CountNamed("EnemyGermanCorpse(Clone)");
        StepSeconds(c.tank ? 8 : 2);
        EXPECT_EQ(!unit, c.removed) << c.what;
        EXPECT_EQ(CountNamed("EnemyGermanCorpse(Clone)"), corpses) << c.what << ": no corpse";
        EXPECT_EQ(Alive("EnemyGermanTankWreck"), 0) << c.what << ": no wreck";
        EXPECT_EQ(
            BattleStatistics::UnitsKilled()[kStatRiflemen] + BattleStatistics::UnitsKilled()[kStatVehicles],
            0)
            << c.what << ": not counted";
    }
}

TEST_F(VehiclesTest, EveryArmyHasTanksAndTrucksOnEitherSideDrawnNamedAndTagged) {
    for (const char* army : {"british", "french", "russian", "redarmy", "american", "italian", "whitearmy",
                             "german", "ottoman", "austrian"})
        for (Side side : {Side::Player, Side::Enemy}) {
            const bool enemy = side == Side::Enemy;
            // Trucks go through the same checks as tanks and carry the same tag, so code that
            // picks out tanks by tag also finds trucks.
            for (GameObject* t : {Lib().Unit(side, army, kTank), Lib().Vehicles().Truck(side, army)}) {
                ASSERT_NE(t, nullptr) << army;
                const std::string label = t->name;
                EXPECT_TRUE(t->isTemplate()) << label;
                EXPECT_EQ(t->tag, enemy ? Tags::EnemyTank : Tags::PlayerTank) << label;
                EXPECT_EQ(t->layer, enemy ? Layers::Enemy : Layers::Player) << label;
                EXPECT_TRUE(IsGasImmuneName(label)) << label;
                EXPECT_EQ(StatCategoryOfName(label, enemy), -1) << label << ": counted by its tag only";
                EXPECT_NE(t->GetComponent<SpriteRenderer>()->sprite, nullptr) << label;
                // The pictures face right, as the player drives; the enemy's copy is the same
                // picture flipped.
                EXPECT_EQ(t->GetComponent<SpriteRenderer>()->flipX, enemy) << label;
                auto* h = t->GetComponent<Health>();
                ASSERT_NE(h->deadSoldier.get(), nullptr) << label;
                EXPECT_NE(h->deadSoldier->GetComponent<SpriteRenderer>()->sprite, nullptr) << label;
                EXPECT_EQ(t->transform()->Find("HitBox")->gameObject()->tag, Tags::SoldierExplosionTag)
                    << label;
            }
            GameObject* tank = Lib().Unit(side, army, kTank);
            EXPECT_EQ(tank->name, UnitTemplateName(side, army, kTank));
            // An army fields either a cannon tank or a machine-gun tank, and a blast template must
            // be there in the first case only. The gun has no other sign here that it lacks a
            // cannon.
            EXPECT_EQ(tank->GetComponent<TankShootingBase>()->ArtilleryExplosion01.get() != nullptr,
                      Units().Fielded(army).tank == TankGun::Cannon)
                << army;
            for (Sprite s : tank->GetComponent<TankDamage>()->tankDamageSprites)
                EXPECT_NE(s, nullptr) << army;
            // One sprite per threshold: the wear sprite is looked up by the threshold's index, so
            // a shorter list would be read past its end.
            EXPECT_EQ(tank->GetComponent<TankDamage>()->tankDamageSprites.size(),
                      VehicleValues().tank.tankDamage.size());
        }
}

TEST_F(VehiclesTest, TheTankButtonBuysARealTankInTheVehicleBand) {
    OpenWith(kBattleScene, [](Scene& s) {
        GameObject* controller = s.CreateObject("GameController");
        // With no income, the balance changes only through the purchase, so a result of exactly 0
        // proves the price was taken once.
        controller->AddComponent<MoneyManager>()->fundsRate = 0;
        controller->AddComponent<SoldierSpawner>();
    });
    auto* spawner = scene->FindObjectOfType<SoldierSpawner>();
    auto* money = scene->FindObjectOfType<MoneyManager>();
    // A list of one, so unitIdentification 0 picks this tank. The price equals the funds, which
    // tests the edge: having exactly enough must do.
    spawner->units = {Lib().Unit(Side::Player, "british", kTank)};
    spawner->unitIdentification = 0;
    spawner->amountOfUnitsToSpawn = 1;
    spawner->unitPrice = 150;
    spawner->includeUnit = true;
    money->funds = 150;
    spawner->SpawnTankUnit();
    EXPECT_EQ(money->funds, 0);
    // The money is gone straight after the call, but the tank is looked for only after a frame has
    // passed.
    Step();
    std::vector<GameObject*> tanks = scene->FindGameObjectsWithTag(Tags::PlayerTank);
    ASSERT_EQ(tanks.size(), 1u);
    const Vector3 p = tanks[0]->transform()->position();
    EXPECT_NEAR(p.x, Battlefield::kPlayerSpawnX, 0.05f);
    EXPECT_GE(p.y, -1.0f);
    EXPECT_LE(p.y, 0.0f);
    EXPECT_NE(tanks[0]->GetComponent<TankMovement>(), nullptr);
}

TEST_F(VehiclesTest, TheEnemysTankWavesSendItsArmysRealTankInTheVehicleBand) {
    LevelDesc l;
    l.sceneIndex = kBattleScene;
    l.enemyArmy = "austrian";
    EnemyWaveDesc tanks;
    tanks.kind = kTank;
    // The first wave comes after 1 s and the next would be 100 s later, so the 1.7 s below hold
    // just one wave. Equal bounds fix its size at two tanks.
    tanks.timeBeforeFirstSpawn = 1;
    tanks.spawnRate = 100;
    tanks.soldiersToSpawnPerWaveMin = tanks.soldiersToSpawnPerWaveMax = 2;
    l.enemyWaves = {tanks};
    OpenWith(kBattleScene, [l](Scene& s) {
        GameObject* controller = s.CreateObject("GameController");
        controller->AddComponent<MoneyManager>()->fundsRate = 0;
        BuildBattleUnits(s, controller, ui::MakeCanvas(s, "Canvas", 0)->transform(), l);
    });
    StepSeconds(1.7f);
    std::vector<GameObject*> sent = scene->FindGameObjectsWithTag(Tags::EnemyTank);
    ASSERT_EQ(sent.size(), 2u);
    for (GameObject* t : sent) {
        EXPECT_EQ(t->name, "EnemyAustrianTank(Clone)");
        // The band comes from the level's own spawner settings, which are left at their defaults
        // here, so the check follows them if they change.
        EXPECT_GE(t->transform()->position().y, l.enemySpawner.tankMinY);
        EXPECT_LE(t->transform()->position().y, l.enemySpawner.tankMaxY);
        EXPECT_NE(t->GetComponent<EnemyTankMovement>(), nullptr);
    }
}

TEST_F(VehiclesTest, EditorAndSurvivalTankButtonsBuyTheirCountrysTank) {
    for (int index : {Scenes::EditorBattlefield, Scenes::Survival}) {
        LevelDesc l;
        l.sceneIndex = index;
        OpenWith(index, [l](Scene& s) {
            GameObject* controller = s.CreateObject("GameController");
            controller->AddComponent<MoneyManager>()->fundsRate = 0;
            BuildBattleUnits(s, controller, ui::MakeCanvas(s, "Canvas", 0)->transform(), l);
        });
        auto* spawner = scene->FindObjectOfType<SoldierSpawner>();
        for (int c = 0; c < kPlayerCountryCount; ++c) {
            // UnitIdentifier turns kind and country into a place in the spawner's list. Each
            // country's button depends on the list being filled in that same order, which
            // comparing the template's name checks one by one.
            GameObject* t = spawner->units[size_t(UnitIdentifier(kTank, c))].get();
            ASSERT_NE(t, nullptr) << "scene " << index << " country " << c;
            EXPECT_EQ(t->name, UnitTemplateName(Side::Player, kPlayerArmyArt[size_t(c)], kTank));
            EXPECT_EQ(t->tag, Tags::PlayerTank);
        }
    }
}

TEST(VehicleTableTest, ValuesAreReadAndAValueOutOfRangeIsRefusedWithItsName) {
    VehicleTable t;
    std::string error;
    ASSERT_TRUE(ParseVehicleTable(
        R"({"vehicles": {"tank": {"health": 900, "tankDamage": [700, 500, 300, 100], "maxMoveSpeed": 0.2,
            "minMoveSpeed": 0.4}, "truck": {"spawnAmount": 6}}})",
        t, error))
        << error;
    EXPECT_FLOAT_EQ(t.tank.health, 900);
    EXPECT_EQ(t.tank.tankDamage, (std::vector<int>{700, 500, 300, 100}));
    // The text gives 0.4 as the lower bound and 0.2 as the upper, so after ordering the lower one
    // must be 0.2.
    EXPECT_FLOAT_EQ(t.tank.minMoveSpeed, 0.2f) << "swapped bounds are put in order";
    EXPECT_EQ(t.truck.spawnAmount, 6);
    VehicleTable bad;
    // The message has to name the block, the field and the refused value, so that whoever edits
    // the table can find the entry.
    EXPECT_FALSE(ParseVehicleTable(R"({"vehicles": {"truck": {"waitTime": -1}}})", bad, error));
    EXPECT_NE(error.find("truck waitTime -1"), std::string::npos) << error;
    // Valid JSON, but a list where an object is expected, so it is refused too. An empty object,
    // in contrast, is accepted and leaves the defaults in place.
    EXPECT_FALSE(ParseVehicleTable("[1]", bad, error));
    VehicleTable none;
    EXPECT_TRUE(ParseVehicleTable("{}", none, error)) << "no vehicles block: the defaults";
    EXPECT_FLOAT_EQ(none.tank.health, TankValues().health);
}

}  // namespace
