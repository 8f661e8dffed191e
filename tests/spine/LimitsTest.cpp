// Values at the ends of their range: level and unit data outside it are refused with the entry and the
// range, and the sums players can drive (funds, money spent, counters, draw order) stop at int's ends.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SpineFixture.h"
#include "battle/MoneyManager.h"
#include "platform/Render.h"
#include "scenes/LevelDesc.h"
#include "scenes/UnitTemplates.h"
#include "stats/BattleStatistics.h"
#include "stats/GameStatistics.h"
#include "units/PositionRendererSorter.h"

namespace {

std::string OneLevel(const std::string& fields) {
    return R"({"levels": [{"scene": 2, "name": "Mons"}, {"scene": 3, )" + fields + "}]}";
}

TEST(DataRangesTest, LevelValuesOutOfRangeRefuseTheFileNamingEntryAndRange) {
    struct Case {
        std::string fields, message;
    };
    const Case cases[] = {
        {R"("startFunds": 2147483647)", "startFunds 2147483647 is outside 0 to 1000000"},
        {R"("startFunds": -1)", "startFunds -1 is outside 0 to 1000000"},
        {R"("fundsRate": 2147483647)", "fundsRate 2147483647 is outside 0 to 100000"},
        {R"("fundsRate": 99999999999999)", "fundsRate 2147483647 is outside"},
        {R"("fundsRepeat": 1e300)", "fundsRepeat inf is outside 0 to 3600"},
        {R"("gasPrice": 18446744073709551615)", "gasPrice 2147483647 is outside"},
        {R"("buttons": [{"unitPrice": 30}, {"unitPrice": -2147483648}])",
         "buttons[1].unitPrice -2147483648 is outside 0 to 1000000"},
        {R"("buttons": [{"unitPrice": 2147483647}])", "buttons[0].unitPrice 2147483647 is outside"},
        {R"("buttons": [{"amountOfUnitsToSpawn": 100000}])", "buttons[0].amountOfUnitsToSpawn 100000"},
        {R"("enemies": [{"x": 20, "y": 1e10}])", "enemies[0].y 10000000000 is outside -100000 to 100000"},
        {R"("enemies": [{"x": -3e38, "y": 0}])", "enemies[0].x -3e+38 is outside"},
        {R"("length": 1e39)", "length inf is outside"},
    };
    for (const Case& c : cases) {
        std::vector<LevelDesc> out;
        std::string error;
        EXPECT_FALSE(ParseLevels(OneLevel(c.fields), out, error)) << c.fields;
        EXPECT_NE(error.find("level entry 1 (scene 3): " + c.message), std::string::npos) << c.fields << "\n"
                                                                                          << error;
        EXPECT_TRUE(out.empty());
    }
    // The edges themselves are fine.
    std::vector<LevelDesc> out;
    std::string error;
    EXPECT_TRUE(ParseLevels(
        OneLevel(R"("startFunds": 1000000, "fundsRate": 0, "buttons": [{"unitPrice": 0}])"), out, error))
        << error;
}

TEST(DataRangesTest, ARefusedLevelFileFallsBackToThePlainLayoutAndSaysWhichFile) {
    auto dir = std::filesystem::temp_directory_path() / "firestep_limits_levels";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "levels.json") << OneLevel(R"("name": "Ypres", "startFunds": 2147483647)");
    setenv("FIRESTEP_DATA", dir.c_str(), 1);
    ReloadLevels();
    ::testing::internal::CaptureStderr();
    const LevelDesc level = LevelForScene(3);
    const std::string log = ::testing::internal::GetCapturedStderr();
    unsetenv("FIRESTEP_DATA");
    ReloadLevels();
    std::filesystem::remove_all(dir);
    EXPECT_EQ(level.name, "British 2");
    EXPECT_EQ(level.startFunds, LevelDesc().startFunds);
    EXPECT_NE(log.find((dir / "levels.json").string() + ": level entry 1 (scene 3): startFunds"),
              std::string::npos)
        << log;
}

TEST(DataRangesTest, UnitValuesOutOfRangeRefuseTheTable) {
    struct Case {
        std::string row, message;
    };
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

class LimitsTest : public SpineFixture {};

TEST_F(LimitsTest, IncomeAndPurchasesStopAtTheEndsOfTheRange) {
    Battle b = OpenBattle(40, [](Battle& d) {
        d.mm->funds = INT_MAX - 3;
        d.mm->fundsRate = INT_MAX;
        d.mm->fundsRepeat = 1;
    });
    StepSeconds(3.5f);
    EXPECT_EQ(b.mm->funds, INT_MAX);
    b.mm->fundsRate = INT_MIN;
    StepSeconds(3.0f);
    EXPECT_EQ(b.mm->funds, INT_MIN);
}

TEST_F(LimitsTest, StoredTotalsStopAtTheEndOfTheRange) {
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
    const Case cases[] = {{2.5f, 997}, {1e10f, INT_MIN}, {-3e38f, INT_MAX}, {3e38f, INT_MIN}, {NAN, 0}};
    for (const Case& c : cases) {
        GameObject* g = Make("Far", {0, c.y, 0});
        auto* sr = g->AddComponent<SpriteRenderer>();
        g->AddComponent<PositionRendererSorter>()->myRenderer = sr;
        Step();
        EXPECT_EQ(sr->sortingOrder, c.order) << c.y;
        scene->Destroy(g);
    }
}

}  // namespace
