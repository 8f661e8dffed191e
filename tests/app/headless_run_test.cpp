// The firestep executable run headless: a scenario against the engine demonstration scene, its dump,
// and the plain messages of a broken script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Result {
    int code = -1;
    std::string out;
};

Result RunGame(const std::string& args) {
    std::string cmd = std::string(FIRESTEP_BIN) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("firestep-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Script(const std::string& text) {
        auto path = dir / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(HeadlessRunTest, DemoScenarioPassesAndDumpsTheScene) {
    Result r = RunGame("--headless --quiet --seed 1 --data-dir " + dir.string() + " --scenario " +
                       std::string(FIRESTEP_SOURCE_DIR) + "/docs/scenarios/engine_demo.txt");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"text\": \"Entries: 2\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"name\": \"EngineDemo\""), std::string::npos);
    EXPECT_NE(r.out.find("\"path\": \"Walker\""), std::string::npos);
}

TEST_F(HeadlessRunTest, BrokenScriptsStopWithFileLineAndMessage) {
    struct Case {
        std::string script, message;
    };
    const Case cases[] = {
        {"scene 501\nwait 1\njump\n", ":3: unknown command 'jump'"},
        {"scene 501\nexpect text EntriesLabel \"Entries: 5\"\n",
         ":2: 'EntriesLabel' shows \"Entries: 0\", expected \"Entries: 5\""},
        {"scene 501\npress Nowhere\n", ":2: no object named 'Nowhere'"},
        {"scene 12345\n", ":1: scene 12345 is not registered"},
    };
    for (const Case& c : cases) {
        std::string path = Script(c.script);
        Result r = RunGame("--headless --quiet --data-dir " + dir.string() + " --scenario " + path);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(path + c.message), std::string::npos) << r.out;
    }
}

TEST_F(HeadlessRunTest, CommandLineMistakesAreRefused) {
    EXPECT_EQ(RunGame("--help").code, 0);
    EXPECT_NE(RunGame("--help").out.find("--scenario FILE"), std::string::npos);
    EXPECT_EQ(RunGame("--frames lots").code, 2);
    EXPECT_EQ(RunGame("--bogus").code, 2);
    EXPECT_EQ(RunGame("--headless --scene 424242 --frames 1 --data-dir " + dir.string()).code, 2);
    Result missing =
        RunGame("--headless --data-dir " + dir.string() + " --scenario " + (dir / "none.txt").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("cannot open the scenario file"), std::string::npos);
}

}  // namespace
