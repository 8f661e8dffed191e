// The automatic player run through the firestep executable: its one JSON line per level, its policies'
// results on short levels, and the command lines it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

using RunResult = CommandResult;

RunResult Firestep(const std::string& args) {
    return RunCommand(FIRESTEP_BIN, args);
}

// The level lines of a run, in order.
std::vector<std::smatch> Levels(const std::string& out) {
    static const std::regex line(
        R"re(\{"scene": (\d+), "result": "(won|lost|timeout)", "seconds": ([0-9.]+), "spent": (\d+)\})re");
    std::vector<std::smatch> found;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back(*it);
    return found;
}

TEST(Autoplay, PlaysTheLevelAndReportsItsResult) {
    struct Case {
        std::string policy;
        int scene;
        std::string result;
        bool spends;
    };
    const Case cases[] = {
        {"idle", 4, "lost", false},  // nobody holds the line against the first waves
        {"greedy", 4, "won", true},  // riflemen bought and sent on in fives take the first real battle
        {"idle", 2, "won", true},    // the tutorial itself asks for the purchases and the attack
    };
    for (const Case& c : cases) {
        RunResult r = Firestep("--headless --quiet --seed 1 --autoplay " + c.policy + " --scene " +
                               std::to_string(c.scene));
        EXPECT_EQ(r.code, 0) << r.out;
        auto levels = Levels(r.out);
        ASSERT_EQ(levels.size(), 1u) << r.out;
        EXPECT_EQ(levels[0][1], std::to_string(c.scene));
        EXPECT_EQ(levels[0][2], c.result) << c.policy << " on scene " << c.scene << ": " << r.out;
        EXPECT_LT(std::stod(levels[0][3]), 20 * 60.0);
        EXPECT_EQ(std::stoi(levels[0][4]) > 0, c.spends) << r.out;
    }
}

// The campaign's balance as the two policies see it: nobody holds the line and every battle after the
// tutorials is lost well inside the time limit; riflemen bought and sent on in fives take the first ten.
TEST(Autoplay, IdleLosesEveryBritishBattleAfterTheTutorials) {
    RunResult r = Firestep("--headless --quiet --seed 1 --autoplay idle --campaign British");
    EXPECT_EQ(r.code, 0) << r.out;
    auto levels = Levels(r.out);
    ASSERT_EQ(levels.size(), 26u) << r.out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int scene = std::stoi(levels[i][1]);
        EXPECT_EQ(scene, 2 + int(i)) << "the levels are played in order";
        if (scene < 4) continue;  // a tutorial asks for soldiers and orders, so even idle plays it
        EXPECT_EQ(levels[i][2], "lost") << "scene " << scene;
    }
}

TEST(Autoplay, GreedyWinsTheFirstTenBritishBattles) {
    for (int scene = 2; scene <= 11; ++scene) {
        RunResult r =
            Firestep("--headless --quiet --seed 1 --autoplay greedy --scene " + std::to_string(scene));
        auto levels = Levels(r.out);
        ASSERT_EQ(levels.size(), 1u) << r.out;
        EXPECT_EQ(levels[0][2], "won") << "scene " << scene << ": " << r.out;
    }
}

// A cheap sample of every later campaign: its last and hardest level, played by the idle policy, loads and
// is lost well inside the time limit (the whole campaigns, by both policies, are the balance table of the
// README). The closing line counts the levels.
TEST(Autoplay, EveryCampaignsLastLevelLoadsAndIdleLosesIt) {
    struct Campaign {
        const char* name;
        int last;
    };
    const Campaign campaigns[] = {
        {"German", 59}, {"French", 86}, {"Russian", 114}, {"Ottoman", 144},   {"AustriaHungary", 170},
        {"USA", 250},   {"Italy", 275}, {"RedArmy", 199}, {"WhiteArmy", 224}, {"Christmas", 289},
    };
    for (const Campaign& c : campaigns) {
        RunResult r =
            Firestep("--headless --quiet --seed 1 --autoplay idle --scene " + std::to_string(c.last));
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.out;
        auto levels = Levels(r.out);
        ASSERT_EQ(levels.size(), 1u) << c.name << ": " << r.out;
        EXPECT_EQ(levels[0][1], std::to_string(c.last));
        EXPECT_EQ(levels[0][2], "lost") << c.name;
        EXPECT_NE(r.out.find("{\"levels\": 1, \"won\": 0, \"lost\": 1, \"timeout\": 0}"), std::string::npos)
            << r.out;
    }
}

// Extra funds are the handicap that shows a hard level can be won: the same seed and policy with more
// money to spend spends more.
TEST(Autoplay, ExtraFundsAreSpentAtTheLevelsStart) {
    RunResult plain = Firestep("--headless --quiet --seed 1 --autoplay greedy --scene 4");
    RunResult rich = Firestep("--headless --quiet --seed 1 --autoplay greedy --scene 4 --extra-funds 600");
    auto a = Levels(plain.out), b = Levels(rich.out);
    ASSERT_EQ(a.size(), 1u) << plain.out;
    ASSERT_EQ(b.size(), 1u) << rich.out;
    EXPECT_EQ(b[0][2], "won");
    EXPECT_GT(std::stoi(b[0][4]), std::stoi(a[0][4])) << plain.out << rich.out;
}

// Survival: one line per run with the country, the wave the run ended in and the survival points it earned,
// two for every wave cleared. Nobody holds the first wave for the idle player. (The greedy player's runs go
// on for minutes; their figures are in docs/survival.md.)
TEST(Autoplay, SurvivalReportsTheWaveReachedAndThePointsEarned) {
    static const std::regex line(
        R"re(\{"scene": 173, "country": (\d), "result": "(won|lost|timeout)", "wave": (\d+), "survivalPoints": (\d+), "seconds": [0-9.]+, "spent": (\d+)\})re");
    RunResult r = Firestep("--headless --quiet --seed 1 --autoplay idle --scene 173 --country 3");
    EXPECT_EQ(r.code, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
    EXPECT_EQ(m[1], "3");
    EXPECT_EQ(m[2], "lost") << r.out;
    EXPECT_EQ(m[3], "1") << r.out;
    EXPECT_EQ(m[4], "0") << r.out;
    EXPECT_EQ(m[5], "0") << r.out;
}

TEST(Autoplay, RefusesWhatItCannotPlay) {
    const char* cases[] = {
        "--autoplay sleepy --scene 4",
        "--campaign British",
        "--autoplay idle --campaign Atlantis",
        "--extra-funds 100 --scene 4",
        "--autoplay greedy --scene 4 --extra-funds -5",
        "--autoplay greedy --scene 4 --country 1",
        "--autoplay greedy --scene 173 --country 7",
        "--scene 173 --veteran",
        "--autoplay greedy --scene 4 --weapons",
    };
    for (const char* args : cases) {
        RunResult r = Firestep(std::string("--headless --quiet ") + args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
        EXPECT_TRUE(Levels(r.out).empty()) << args;
    }
}

}  // namespace
