// Values at the ends of their range: level and unit data outside it are refused with the entry and the
// range, and the sums players can drive (funds, money spent, counters, draw order) stop at int's ends.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SpineFixture.h"
#include "battle/MoneyManager.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "scenes/LevelDesc.h"
#include "scenes/UnitTemplates.h"
#include "stats/BattleStatistics.h"
#include "stats/GameStatistics.h"
#include "units/PositionRendererSorter.h"

namespace {

// Feeds values at and beyond the ends of their ranges to the level and unit parsers, to the
// saturating arithmetic and to running game objects, and checks that they are refused, brought
// into range or stopped at an end of int. The level tests wrap one JSON fragment per case through
// OneLevel, which puts a plain scene 2 first, so the level under test is the second entry of the
// result. The later tests change a battle, stored totals or an object's position, let the scene
// step where time matters, and read the result back.
std::string OneLevel(const std::string& fields) {
    return R"({"levels": [{"scene": 2, "name": "Mons"}, {"scene": 3, )" + fields + "}]}";
}

// A refused level value is a note, not a failure: parsing still succeeds, and the problem text has
// to lead to the file, the scene, the list index and the field.
TEST(DataRangesTest, LevelValuesOutOfRangeAreRefusedNamingFileEntryAndRange) {
    struct Case {
        std::string fields, problem;
    };
    // A whole number that int cannot hold, such as 99999999999999, is told that it does not fit,
    // while 2147483647 can be held and is measured against the range. The expected texts are
    // searched for inside the message, so some of them stop before its end.
    const Case cases[] = {
        {R"("fundsRate": 2147483647)", "scene 3: fundsRate: 2147483647 lies outside 0 to 100000; ignored"},
        {R"("fundsRate": -1)", "scene 3: fundsRate: -1 lies outside 0 to 100000; ignored"},
        {R"("fundsRate": 99999999999999)", "scene 3: fundsRate: 99999999999999 does not fit"},
        {R"("fundsRepeat": 1e30)", "scene 3: fundsRepeat: 1e+30 lies outside 0 to 3600; ignored"},
        {R"("gasPrice": 18446744073709551615)", "scene 3: gasPrice: 18446744073709551615 does not fit"},
        {R"("artilleryPrice": 2147483647)", "scene 3: artilleryPrice: 2147483647 lies outside 0 to 1000000"},
        {R"("buttons": [{"name": "A", "unitPrice": 30}, {"name": "B", "unitPrice": -2147483648}])",
         "scene 3, buttons[1]: unitPrice: -2147483648 lies outside 0 to 1000000; ignored"},
        {R"("buttons": [{"name": "A", "unitPrice": 2147483647}])",
         "scene 3, buttons[0]: unitPrice: 2147483647 lies outside"},
        {R"("buttons": [{"name": "A", "amountOfUnitsToSpawn": 100000}])",
         "scene 3, buttons[0]: amountOfUnitsToSpawn: 100000 lies outside 0 to 100"},
        {R"("enemies": [{"x": 20, "y": 1e10}])", "scene 3, enemies[0]: y: 10000000000.0 lies outside"},
        {R"("enemies": [{"x": -3e38, "y": 0}])", "scene 3, enemies[0]: x: -3e+38 lies outside"},
    };
    for (const Case& c : cases) {
        std::vector<LevelDesc> out;
        std::vector<std::string> problems;
        std::string error;
        ASSERT_TRUE(ParseLevels(OneLevel(c.fields), out, error, &problems, "fuzzed.json")) << c.fields;
        std::string all;
        // Joined into one text, so the expected problem is found wherever it stands in the list
        // and a failure prints all of them.
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find("fuzzed.json: " + c.problem), std::string::npos) << c.fields << "\n" << all;
        // The refused value never reaches the level: it keeps what it had before its entry.
        ASSERT_EQ(out.size(), 2u);
        const LevelDesc& level = out[1];
        // Scene 99999 is in neither entry of the JSON, so the level returned for it serves as the
        // measure for fields that nothing has set.
        const LevelDesc plain = LevelForScene(99999);
        EXPECT_EQ(level.fundsRate, plain.fundsRate);
        EXPECT_EQ(level.fundsRepeat, plain.fundsRepeat);
        EXPECT_EQ(level.gasPrice, plain.gasPrice);
        EXPECT_EQ(level.artilleryPrice, plain.artilleryPrice);
        // These loops bound whatever buttons and enemies the level holds and pass over empty
        // lists, so they run for every case.
        for (const BuyButtonDesc& b : level.buttons) {
            EXPECT_LE(b.unitPrice, 1000000);
            EXPECT_GE(b.unitPrice, 0);
            EXPECT_LE(b.amountOfUnitsToSpawn, 100);
        }
        for (const EnemyPlacement& e : level.enemies) {
            EXPECT_LE(std::fabs(e.x), 100000.f);
            EXPECT_LE(std::fabs(e.y), 100000.f);
        }
    }
}

// Start funds are treated differently from the other level fields: the value is not ignored but
// moved to the nearest end, so 2147483647 becomes 1000000, and one problem still reports it.
TEST(DataRangesTest, StartFundsBeyondTheRangeAreBroughtIntoIt) {
    std::vector<LevelDesc> out;
    std::vector<std::string> problems;
    std::string error;
    ASSERT_TRUE(ParseLevels(OneLevel(R"("startFunds": 2147483647)"), out, error, &problems));
    EXPECT_EQ(out.at(1).startFunds, 1000000);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("startFunds: 2147483647 lies outside 0 to 1000000; 1000000 is used"),
              std::string::npos)
        << problems[0];
}

// A unit table is taken whole or not at all: one bad value makes the parse return false with an
// error and leaves no kinds behind.
TEST(DataRangesTest, UnitValuesOutOfRangeRefuseTheTable) {
    struct Case {
        std::string row, message;
    };
    // 1e39 is beyond the largest float, about 3.4e38, so the message shows health as inf. A squad
    // starts at 1, not at 0 like the other ranges here.
    const Case cases[] = {
        {R"("damage": 2147483647)", "kind 'rifleman': damage 2147483647 is outside 0 to 1000000"},
        {R"("prices": [30, -2147483648])", "kind 'rifleman': prices[1] -2147483648 is outside 0 to 1000000"},
        {R"("health": 1e39)", "kind 'rifleman': health inf is outside"},
        {R"("squad": 5000)", "kind 'rifleman': squad 5000 is outside 1 to 100"},
        {R"("fireRate": -1)", "kind 'rifleman': fireRate -1 is outside 0 to 3600"},
    };
    for (const Case& c : cases) {
        UnitTable table;
        std::string error;
        EXPECT_FALSE(ParseUnitTable(R"({"kinds": {"rifleman": {)" + c.row + "}}}", table, error)) << c.row;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(table.kinds.empty()) << "nothing of a refused table is kept";
    }
}

TEST(SaturatingTest, SumsAndConversionsStopAtTheEndsOfInt) {
    struct Conversion {
        float f;
        int expected;
    };
    // Floats just below 2 to the power of 31 lie 128 apart, so 2147483520 is the last one that
    // fits int and the next, 2147483648, is already one past INT_MAX. A plain cast of such a
    // value, or of NAN, is undefined in C++. Fractions are cut towards zero: -0.9 gives 0 and
    // 997.6 gives 997.
    const Conversion conversions[] = {
        {2147483520.0f, 2147483520},
        {2147483648.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {-3e38f, INT_MIN},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
        {NAN, 0},
        {-0.9f, 0},
        {997.6f, 997},
    };
    for (const Conversion& c : conversions) EXPECT_EQ(Saturating::ToInt(c.f), c.expected) << c.f;
    struct Sum {
        int a, b, sum, difference;
    };
    // 0 minus INT_MIN would be 2147483648, one more than int can hold, so the difference stops at
    // INT_MAX; negating the second operand and adding it would overflow.
    const Sum sums[] = {
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},
        {40, 2, 42, 38},
    };
    for (const Sum& c : sums) {
        EXPECT_EQ(Saturating::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(Saturating::Sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

class LimitsTest : public SpineFixture {};

TEST_F(LimitsTest, IncomeAndPurchasesStopAtTheEndsOfTheRange) {
    // With 3 left below INT_MAX and a rate of INT_MAX, the very first payment would already
    // overflow.
    Battle b = OpenBattle(40, [](Battle& d) {
        d.mm->funds = INT_MAX - 3;
        d.mm->fundsRate = INT_MAX;
        d.mm->fundsRepeat = 1;
    });
    StepSeconds(3.5f);
    EXPECT_EQ(b.mm->funds, INT_MAX);
    // One payment is not enough to reach the lower end: INT_MAX plus INT_MIN is -1, and only the
    // next payment stops at INT_MIN. The three seconds leave room for both.
    b.mm->fundsRate = INT_MIN;
    StepSeconds(3.0f);
    EXPECT_EQ(b.mm->funds, INT_MIN);
}

TEST_F(LimitsTest, StoredTotalsStopAtTheEndOfTheRange) {
    // The stored total begins at the very end, so the 40 added next has no room left.
    PlayerPrefs::SetInt(GameStatistics::_totalMoneySpentSaveKey, INT_MAX);
    GameStatistics::SaveMoneySpent(40);
    EXPECT_EQ(GameStatistics::GetMoneySpent(), INT_MAX);
    PlayerPrefs::SetInt("RiflemenKilledSaveKey", INT_MAX);
    GameStatistics::SaveUnitInfo("RiflemenKilledSaveKey");
    EXPECT_EQ(PlayerPrefs::GetInt("RiflemenKilledSaveKey"), INT_MAX);
    BattleStatistics::SetMoneySpent(INT_MAX);
    BattleStatistics::SetMoneySpent(INT_MAX);
    EXPECT_EQ(GameStatistics::GetMoneySpent(), INT_MAX);
}

TEST_F(LimitsTest, DrawOrderOfFarAwayObjectsStaysInRange) {
    struct Case {
        float y;
        int order;
    };
    // A greater y gives a smaller draw order, so a huge positive y ends at INT_MIN and a huge
    // negative one at INT_MAX. NAN gives 0, as in the conversion table above.
    const Case cases[] = {{2.5f, 997}, {1e10f, INT_MIN}, {-3e38f, INT_MAX}, {3e38f, INT_MIN}, {NAN, 0}};
    for (const Case& c : cases) {
        GameObject* g = Make("Far", {0, c.y, 0});
        auto* sr = g->AddComponent<SpriteRenderer>();
        g->AddComponent<PositionRendererSorter>()->myRenderer = sr;
        Step();
        EXPECT_EQ(sr->sortingOrder, c.order) << c.y;
        // Removed after each case, so the next one steps without the objects of earlier cases.
        scene->Destroy(g);
    }
}

}  // namespace
