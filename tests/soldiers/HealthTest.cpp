// Health: shield arithmetic, trench bonus, burning, gas, corpse choice and the death statistics.
#include <gtest/gtest.h>

#include <set>

#include "SoldierFixture.h"
#include "battle/Trench.h"
#include "editor/CustomLevelBase.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/GameStatistics.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "units/BunkerDamage.h"
#include "units/Movement.h"

namespace {

// These tests put a bare Health on a unit, step the scene and read back what changed: hit points,
// shield balance, death flags, corpses by name and the death tables. Unit builds the subject,
// while the fixture supplies trench and fire areas, templates and name counts. Table-driven tests
// reopen the scene for each case, so areas and units of one case cannot touch the next. Setup
// comes before the first Step, because triggers and deaths are noticed as frames run.
class HealthTest : public SoldierFixture {
protected:
    // A unit with only what Health needs: a body, a trigger box and (for player soldiers) a Movement.
    Health* Unit(const std::string& name, const std::string& tag, int layer, Vector3 at = {},
                 bool movement = false) {
        GameObject* g = Make(name, at);
        g->tag = tag;
        g->layer = layer;
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 1};
        if (movement) {
            auto* m = g->AddComponent<Movement>();
            // A speed range of zero keeps the unit where the test put it, so it cannot walk out of
            // an area or along to a trench by itself.
            m->minMoveSpeed = m->maxMoveSpeed = 0;
        }
        // Health goes on last. Tests read its links to the other components and to the survival
        // director as soon as this returns, so those must already be in place.
        return g->AddComponent<Health>();
    }
};

// A hit first comes off the balance, and what is left decides. With shield 50 the third hit takes
// 10 down to -10, and health then loses the whole 20, not just the 10 the balance could not cover.
TEST_F(HealthTest, ShieldInATrenchAbsorbsUntilTheBalanceIsSpentThenWholeHitsLand) {
    struct Hit {
        float balance, health;
    };
    struct Case {
        float shield;
        std::vector<Hit> hits;  // after each hit of 20
    };
    const Case cases[] = {
        {50, {{30, 100}, {10, 100}, {-10, 80}, {-30, 60}}},
        {40, {{20, 100}, {0, 80}, {-20, 60}}},  // a balance of exactly 0 no longer protects
    };
    for (const Case& c : cases) {
        Open(SceneFixture::kTestSceneIndex);
        // The area is given by centre and width, so this trench spans x from -2 to 2 around the
        // unit at 0.
        Area(Tags::TrenchPlayer, 0, 4);
        Health* h = Unit("BritishRifleman", Tags::Player, Layers::Player);
        h->health = 100;
        h->shield = c.shield;
        // The shield is only a promise until the trigger contact is handled. These frames turn it
        // into currentShield, from which the table of hits starts.
        Step(3);
        ASSERT_FLOAT_EQ(h->currentShield, c.shield);
        for (const Hit& e : c.hits) {
            h->TakeDamage(20);
            EXPECT_FLOAT_EQ(h->currentShield, e.balance) << "shield " << c.shield;
            EXPECT_FLOAT_EQ(h->health, e.health) << "shield " << c.shield;
        }
    }
}

TEST_F(HealthTest, DamageOutsideTrenchesLeavesADebtThatTheTrenchBonusDoesNotCover) {
    Area(Tags::TrenchPlayer, 10, 4);
    Health* h = Unit("BritishRifleman", Tags::Player, Layers::Player);
    h->health = 100;
    h->shield = 50;
    // Without a trench the balance starts at 0, so three hits of 20 take it to -60 and every one
    // also lands on health: 100 - 60 = 40.
    for (int i = 0; i < 3; ++i) h->TakeDamage(20);
    EXPECT_FLOAT_EQ(h->currentShield, -60);
    EXPECT_FLOAT_EQ(h->health, 40);

    // The trench spans 8 to 12, so this move enters it. The bonus is added to the debt and does
    // not replace it: -60 + 50 = -10.
    h->transform()->SetPosition({10, 0, 0});
    Step(3);
    EXPECT_FLOAT_EQ(h->currentShield, -10);
    h->TakeDamage(5);
    EXPECT_FLOAT_EQ(h->health, 35) << "no protection while the balance is below zero";

    // The hit of 5 had moved the balance to -15. Leaving subtracts the full 50 whatever was used
    // up meanwhile, which gives -65.
    h->transform()->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_FLOAT_EQ(h->currentShield, -65) << "leaving takes the bonus away again";
}

TEST_F(HealthTest, OnlyInfantryOfTheTrenchOwnerGainsItsShield) {
    struct Case {
        const char* area;
        const char* unitTag;
        float shield;
    };
    // The last two rows stand in their own side's trench and still gain nothing, because the tank
    // and mortar tags do not count as infantry.
    const Case cases[] = {{"TrenchPlayer", "Player", 50},    {"TrenchEnemy", "Enemy", 50},
                          {"TrenchPlayer", "Enemy", 0},      {"TrenchEnemy", "Player", 0},
                          {"TrenchPlayer", "PlayerTank", 0}, {"TrenchPlayer", "PlayerMortar", 0}};
    for (const Case& c : cases) {
        Open(SceneFixture::kTestSceneIndex);
        Area(c.area, 0, 4);
        // The layer is the same in each row, so the tag alone makes the difference.
        Health* h = Unit("Soldier", c.unitTag, Layers::Player);
        h->shield = 50;
        Step(3);
        EXPECT_FLOAT_EQ(h->currentShield, c.shield) << c.unitTag << " in " << c.area;
    }
}

TEST_F(HealthTest, TwoFireAreasBurnTwiceAsFastAndLeavingOneStopsBoth) {
    // FireA covers -1 to 1 and FireB covers -0.5 to 1.5, so the unit at 0 stands in both from the
    // start.
    GameObject* fireA = Area(Tags::PlayerFire, 0, 2, "FireA");
    Area(Tags::PlayerFire, 0.5f, 2, "FireB");
    Health* h = Unit("EnemyGermanRifleman", Tags::Enemy, Layers::Enemy);
    h->health = 1000;
    // Each area ticks at one and at two seconds. That makes four ticks of 100, and 1000 falls to
    // 600; the half second keeps the reading clear of a tick.
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(h->health, 600) << "100 a second from each area";
    EXPECT_TRUE(h->deathByFlamethrower);

    fireA->SetActive(false);  // the unit leaves one area alive
    // The unit still stands in FireB, which would have ticked again within this time if its
    // schedule had survived the exit from FireA.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(h->health, 600) << "cancelling stops the schedule of the other area too";
    EXPECT_FALSE(h->deathByFlamethrower);
}

TEST_F(HealthTest, WhoBurnsInWhichFire) {
    struct Case {
        const char* fire;
        const char* unitTag;
        bool burns;
    };
    // A flamethrower is spared by the other side's fire, and the last two rows show that nobody
    // burns in fire of his own side.
    const Case cases[] = {
        {"PlayerFire", "Enemy", true},       {"PlayerFire", "EnemyTank", true},
        {"PlayerFire", "EnemyMortar", true}, {"PlayerFire", "EnemyFlamethrower", false},
        {"EnemyFire", "Player", true},       {"EnemyFire", "PlayerTank", true},
        {"EnemyFire", "PlayerMortar", true}, {"EnemyFire", "PlayerFlamethrower", false},
        {"PlayerFire", "Player", false},     {"EnemyFire", "Enemy", false},
    };
    for (const Case& c : cases) {
        Open(SceneFixture::kTestSceneIndex);
        Area(c.fire, 0, 2);
        Health* h = Unit("Unit", c.unitTag, Layers::Enemy);
        h->health = 1000;
        // Long enough for the first tick, which comes after a second, and too short for the second
        // one.
        StepSeconds(1.5f);
        EXPECT_EQ(h->health < 1000, c.burns) << c.unitTag << " in " << c.fire;
        EXPECT_EQ(h->deathByFlamethrower, c.burns) << c.unitTag << " in " << c.fire;
    }
}

TEST_F(HealthTest, GasDeathHitsOnceAfterAWholeNumberOfSecondsFromThreeToSeven) {
    std::set<int> delays;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Open(SceneFixture::kTestSceneIndex);
        // Seeding after Open keeps any random numbers drawn while the scene opens from shifting
        // the delay, so each seed gives a repeatable one.
        Random::InitState(seed);
        Health* h = Unit("EnemyGermanRifleman", Tags::Enemy, Layers::Enemy);
        h->health = 20000;  // survives the hit, so the moment can be read from its health
        // The flag is checked with no Step in between, so GasDeath has to set it before its first
        // wait.
        h->StartCoroutine(h->GasDeath());
        EXPECT_TRUE(h->deathByGas);
        // Read at half seconds, so that a hit at d seconds is first seen at d + 0.5.
        int hitAt = -1;
        StepSeconds(0.5f);
        // After pass s the clock stands at s + 0.5. A hit at 3 seconds is missed at 2.5 and seen
        // at 3.5, which records 3. If no hit comes, -1 goes into the set and fails the comparison.
        for (int s = 1; s <= 8 && hitAt < 0; ++s) {
            StepSeconds(1);
            if (h->health < 20000) hitAt = s;
        }
        EXPECT_FLOAT_EQ(h->health, 10000) << "one shielded hit of 10000";
        delays.insert(hitAt);
    }
    // Equality checks both ways: no delay may fall outside the range, and each of the five must
    // turn up within the 40 seeds.
    EXPECT_EQ(delays, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(HealthTest, GasHitOnABalanceAboveTenThousandDoesNotHurt) {
    Health* h = Unit("EnemyGermanRifleman", Tags::Enemy, Layers::Enemy);
    h->currentShield = 10001;
    // 10001 - 10000 leaves 1, which is still above zero, so the whole hit is absorbed. No trench
    // is needed, since only the balance counts.
    h->TakeDamage(10000);
    EXPECT_FLOAT_EQ(h->health, 100);
}

TEST_F(HealthTest, CorpseChoiceGasOverFireOverRetreat) {
    struct Case {
        bool gas, fire, retreat;
        const char* corpse;
    };
    // All eight combinations of the three flags are listed, so the order of precedence is pinned
    // down completely.
    const Case cases[] = {
        {false, false, false, "Dead"}, {false, false, true, "Retreat"}, {false, true, false, "Fire"},
        {false, true, true, "Fire"},   {true, false, false, "Gas"},     {true, false, true, "Gas"},
        {true, true, false, "Gas"},    {true, true, true, "Gas"},
    };
    for (const Case& c : cases) {
        Open(SceneFixture::kTestSceneIndex);
        // The retreat flag lives on Movement, so this unit needs one, unlike most others here.
        Health* h = Unit("BritishRifleman", Tags::Player, Layers::Player, {}, true);
        h->deadSoldier = TemplateNamed("Dead");
        h->deadSoldierGas = TemplateNamed("Gas");
        h->deadSoldierRetreat = TemplateNamed("Retreat");
        h->soldierOnFire = TemplateNamed("Fire");
        h->deathByGas = c.gas;
        h->deathByFlamethrower = c.fire;
        h->movement->soldierRetreatFromTrench = c.retreat;
        h->health = 0;  // exactly zero is dead
        Step(2);
        std::string label = std::string("gas ") + (c.gas ? "1" : "0") + " fire " + (c.fire ? "1" : "0") +
                            " retreat " + (c.retreat ? "1" : "0");
        EXPECT_EQ(CountNamed("BritishRifleman"), 0) << label;
        // Looking for all four corpses shows that exactly one is left, not merely that the right
        // one is among them.
        for (const char* corpse : {"Dead", "Gas", "Retreat", "Fire"})
            EXPECT_EQ(CountNamed(std::string(corpse) + "(Clone)"), corpse == std::string(c.corpse) ? 1 : 0)
                << label << ": " << corpse;
    }
}

TEST_F(HealthTest, DeathsAreCountedByNameWordTagLayerAndScene) {
    struct Case {
        int scene;
        const char* name;
        const char* tag;
        int layer;
        int attackMenu;
        bool killed;   // which table the count goes to
        int category;  // -1: not counted
    };
    constexpr int kCampaign = 2;
    // Several rows differ in one trait. BritishSniper is not counted but BritishSpecialSniper is;
    // EnemyStranger has a valid menu value but no known word in its name; EnemyTankSpecial goes to
    // the lost table despite its enemy tag and layer. Tanks land in category 4 whatever their menu
    // value.
    const Case cases[] = {
        {kCampaign, "EnemyGermanRifleman(Clone)", "Enemy", 8, 0, true, 0},
        {kCampaign, "BritishRifleman(Clone)", "Player", 9, 0, false, 0},
        {kCampaign, "EnemyGermanAssault(Clone)", "Enemy", 8, 1, true, 1},
        {kCampaign, "BritishMachinegunner(Clone)", "Player", 9, 2, false, 2},
        {kCampaign, "EnemyGermanSniper(Clone)", "Enemy", 8, 3, true, 3},
        {kCampaign, "BritishSniper(Clone)", "Player", 9, 3, false, -1},
        {kCampaign, "BritishSpecialSniper(Clone)", "Player", 9, 3, false, 3},
        {kCampaign, "BritishMortar(Clone)", "PlayerMortar", 9, 3, false, 3},
        {kCampaign, "EnemyFlamethrower(Clone)", "EnemyFlamethrower", 8, 3, true, 3},
        {kCampaign, "EnemyStranger(Clone)", "Enemy", 8, 0, true, -1},
        {kCampaign, "Rifleman on no side", "Enemy", 0, 0, true, -1},
        {kCampaign, "EnemyTank(Clone)", "EnemyTank", 8, 0, true, 4},
        {kCampaign, "EnemyTankSpecial(Clone)", "EnemyTank", 8, 3, false, 4},
        {kCampaign, "PlayerTank(Clone)", "PlayerTank", 9, 0, false, 4},
        {Scenes::MainMenu, "EnemyGermanRifleman(Clone)", "Enemy", 8, 0, true, -1},
        {Scenes::MainMenu, "EnemyTank(Clone)", "EnemyTank", 8, 0, true, -1},
    };
    for (const Case& c : cases) {
        Open(c.scene);
        // The checks compare whole tables with exact numbers, so both the counters in memory and
        // the saved ones must be back at zero before this case's unit dies.
        BattleStatistics::ResetProcessCounters();
        PlayerPrefs::DeleteAll();
        Health* h = Unit(c.name, c.tag, c.layer);
        h->attackMenuSoldierValue = c.attackMenu;
        h->health = -250;  // overkill changes nothing
        Step(3);
        std::array<int, kStatCategoryCount> killed{}, lost{};
        // At most one cell is set. A killed row with category 3 expects a 1 at index 3 of killed
        // and zeros everywhere else, and -1 leaves both tables empty.
        if (c.category >= 0) (c.killed ? killed : lost)[size_t(c.category)] = 1;
        EXPECT_EQ(BattleStatistics::UnitsKilled(), killed) << c.name << " in scene " << c.scene;
        EXPECT_EQ(BattleStatistics::UnitsLost(), lost) << c.name << " in scene " << c.scene;
        // The same count must also reach the saved preferences, under the key of its own category
        // and table.
        for (int k = 0; k < kStatCategoryCount; ++k) {
            EXPECT_EQ(PlayerPrefs::GetInt(GameStatistics::KilledKey(k)), killed[size_t(k)]) << c.name;
            EXPECT_EQ(PlayerPrefs::GetInt(GameStatistics::LostKey(k)), lost[size_t(k)]) << c.name;
        }
        EXPECT_EQ(CountNamed(c.name), 0) << c.name << " dies in every case";
    }
}

TEST_F(HealthTest, BunkersAndBasesAreHandedOverAndStay) {
    for (bool bunker : {true, false}) {
        Open(2);
        BattleStatistics::ResetProcessCounters();
        GameObject* g = Make("EnemyBunkerRifleman");
        // Bunker and base share tag and layer, so the component added below is what tells them
        // apart. It must be there before Health, whose flags are checked at once.
        g->tag = Tags::EnemyBunker;
        g->layer = Layers::Enemy;
        if (bunker)
            g->AddComponent<BunkerDamage>();
        else
            g->AddComponent<CustomLevelBase>();
        Health* h = g->AddComponent<Health>();
        EXPECT_EQ(h->isBunker, bunker);
        EXPECT_EQ(h->isBase, !bunker);
        // With a corpse template set, the missing clone shows that the usual death was skipped,
        // not that there was nothing to spawn.
        h->deadSoldier = TemplateNamed("Wreck");
        h->health = -10;
        Step(5);
        EXPECT_EQ(CountNamed("EnemyBunkerRifleman"), 1);
        EXPECT_EQ(CountNamed("Wreck(Clone)"), 0);
        EXPECT_EQ(BattleStatistics::UnitsKilled(), (std::array<int, kStatCategoryCount>{}));
    }
}

TEST_F(HealthTest, SurvivalCountsEachEnemyDeathOffTheWaveOnce) {
    Open(Scenes::Survival);
    // The director has to exist before the units are made, because Health must already hold its
    // link to it when Unit returns.
    auto* director = Make("Director")->AddComponent<SurvivalEnemyGameHandler>();
    director->enemiesLeft = 3;
    Health* enemy = Unit("EnemyGermanRifleman", Tags::Enemy, Layers::Enemy);
    Health* own = Unit("BritishRifleman", Tags::Player, Layers::Player);
    ASSERT_EQ(enemy->survivalEnemyGameHandler.get(), director);
    enemy->health = -5;
    own->health = 0;
    // Both units die, but only the enemy counts: 3 - 1 = 2. The extra frames would show a death
    // that is counted again.
    Step(3);
    EXPECT_EQ(director->enemiesLeft, 2);
}

TEST_F(HealthTest, ASoldierKilledOnItsWayLeavesTheAttackingTrenchsList) {
    GameObject* trenchObj = Make("PlayerTrench");
    auto* trench = trenchObj->AddComponent<Trench>();
    Health* h = Unit("BritishRifleman", Tags::Player, Layers::Player, {}, true);
    Health* other = Unit("BritishRifleman2", Tags::Player, Layers::Player, {3, 0, 0}, true);
    // The link runs both ways: Movement points to the trench's object and the trench lists the
    // soldier. Removal on death needs both halves.
    for (Health* s : {h, other}) {
        s->movement->soldierInBattlefield = true;
        s->movement->Trench = trenchObj;
        trench->soldiersInBattlefield.push_back(s->gameObject());
    }
    h->health = 0;
    Step(2);
    ASSERT_EQ(trench->soldiersInBattlefield.size(), 1u);
    // Size alone would also pass if the wrong soldier had been taken off, so the survivor is
    // checked by identity.
    EXPECT_EQ(trench->soldiersInBattlefield[0].get(), other->gameObject());
}

}  // namespace
