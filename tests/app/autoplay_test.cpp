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

TEST(Autoplay, RefusesWhatItCannotPlay) {
    const char* cases[] = {
        "--autoplay sleepy --scene 4",
        "--campaign British",
        "--autoplay idle --campaign Atlantis",
    };
    for (const char* args : cases) {
        RunResult r = Firestep(std::string("--headless --quiet ") + args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
        EXPECT_TRUE(Levels(r.out).empty()) << args;
    }
}

}  // namespace
