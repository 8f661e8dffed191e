// The firestep executable run headless: a scenario against the engine demonstration scene, its dump,
// and the plain messages of a broken script.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunCommand.h"

namespace {

using Result = CommandResult;

// Starts the firestep binary as a separate process for each check and judges it from outside, by
// its exit code and the text it prints. A test writes a script into its scratch directory, passes
// the path with flags to RunGame, then searches the output or reads the files the run left there.
// The tests tell four exit codes apart: 0 for a run that went through, 1 for a script that failed
// while running, 2 for a command line or file refused beforehand, 3 for a window that could not
// open. Arguments go through shell quoting, so a value with a space or an empty value needs
// quotes.
Result RunGame(const std::string& args) {
    return RunCommand(FIRESTEP_BIN, args);
}

class HeadlessRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture never share scripts,
        // recordings or a preference store.
        dir = std::filesystem::temp_directory_path() /
              ("firestep-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Each call overwrites the same script.txt, so a script has to be run before the next one is
    // written. The temporary stream closes at the end of its statement, which puts the text on
    // disk before the path is handed out.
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
    // The dump is searched as plain text, so these strings also fix its spacing: a JSON writer
    // that dropped the blank after the colon would fail here.
    EXPECT_NE(r.out.find("\"text\": \"Entries: 2\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"name\": \"EngineDemo\""), std::string::npos);
    EXPECT_NE(r.out.find("\"path\": \"Walker\""), std::string::npos);
}

TEST_F(HeadlessRunTest, BrokenScriptsStopWithFileLineAndMessage) {
    struct Case {
        std::string script, message;
    };
    // Each message starts with the number of the line that failed, counted from 1. In the first
    // case "jump" is the third line, so ":3:" is expected although the two lines before it ran
    // without complaint.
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
        // The path is expected exactly as it was given on the command line, directly followed by
        // the line number and message.
        EXPECT_NE(r.out.find(path + c.message), std::string::npos) << r.out;
    }
}

// The same seed gives the same battle whether the script or the command line names it; --seed wins over
// the script's, and `start` opens the first scene before the first frame, without the main menu's.
TEST_F(HeadlessRunTest, TheScriptsSeedAndFirstSceneAreHonouredAndTheCommandLineOverridesThem) {
    auto run = [&](const std::string& flags, const std::string& script) {
        // Preferences saved by an earlier run could change the next one, so each run starts
        // without a data directory. Only "data" is removed; the script lies beside it.
        std::filesystem::remove_all(dir / "data");
        Result r = RunGame("--headless --quiet --data-dir " + (dir / "data").string() + " " + flags +
                           " --scenario " + Script(script));
        EXPECT_EQ(r.code, 0) << r.out;
        return r.out;
    };
    // Two seconds of waiting at 60 frames a second make the 120 that the dump must show. A frame
    // spent on another scene before scene 2 would shift that number.
    const std::string battle = "start 2\nexpect scene 2\nwait 2\ndump\n";
    std::string five = run("", "seed 5\n" + battle);
    EXPECT_NE(five.find("\"frame\": 120,"), std::string::npos) << five;
    // The whole output is compared, so a seed from the command line and the same seed from the
    // script must agree in everything printed, not just in the result.
    EXPECT_EQ(run("--seed 5", battle), five);
    // Were the script's seed 5 to win over the flag, this output would equal the first one.
    EXPECT_NE(run("--seed 6", "seed 5\n" + battle), five);
}

// A scripted battle recorded with --record replays, from the recording alone, to the same dump; with
// another seed the same input gives another battle, so the dump does show what the seed decides.
TEST_F(HeadlessRunTest, ARecordedBattleReplaysFrameForFrameToTheSameDump) {
    const std::string rec = (dir / "recorded.txt").string();
    // The script has no start line, so the recording is expected to say "start 0" before it moves
    // to scene 2. The mix of presses, a drag, a key and a tap gives the recording pointer and key
    // input to carry.
    const std::string battle =
        "seed 3\npref string PlayerName \"Tommy Atkins\"\nscene 2\nwait 1\npress Rifleman\n"
        "drag 4 0 -2 0 0.5\nkey Right\nwait 1\ntap 3 -1\npress PauseButton\npress ResumeButton\n"
        "press Rifleman\nwait 1.5\ndump " +
        (dir / "original.json").string() + "\n";
    Result original = RunGame("--headless --quiet --data-dir " + (dir / "a").string() + " --scenario " +
                              Script(battle) + " --record " + rec);
    ASSERT_EQ(original.code, 0) << original.out;

    std::ifstream in(rec);
    std::stringstream recorded;
    recorded << in.rdbuf();
    // The leading line break makes each entry match at the start of a line. The pointer entries
    // stop before their coordinates, so only the kind of input is checked here; the replay below
    // is what tests the positions.
    for (const char* line :
         {"\nseed 3\n", "\npref string PlayerName \"Tommy Atkins\"\n", "\nstart 0\n", "\nscene 2\n",
          "\ninput down ", "\ninput move ", "\ninput up ", "\ninput key Right\n"})
        EXPECT_NE(recorded.str().find(line), std::string::npos) << line << " in\n" << recorded.str();

    // Each replay has its own data directory, so the player's name can come only from the
    // recording. The dump line is appended to the recording itself and stays there: the second
    // replay therefore writes replay.json again before its own file, which does no harm because
    // the first comparison is already done.
    auto replay = [&](const std::string& flags, const std::string& name) {
        std::ofstream(rec, std::ios::app) << "dump " << (dir / name).string() << "\n";
        Result r = RunGame("--headless --quiet --data-dir " + (dir / name).string() + ".data " + flags +
                           " --scenario " + rec);
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream d(dir / name);
        std::stringstream ss;
        ss << d.rdbuf();
        return ss.str();
    };
    std::ifstream o(dir / "original.json");
    std::stringstream want;
    want << o.rdbuf();
    // Without this check two empty or missing dumps would compare as equal. The clone's name also
    // proves that the scripted purchase put a rifleman on the field.
    ASSERT_NE(want.str().find("BritishRifleman(Clone)"), std::string::npos);
    EXPECT_EQ(replay("", "replay.json"), want.str());
    EXPECT_NE(replay("--seed 4", "other-seed.json"), want.str());
}

// Without a display the window cannot open: the game says what is missing and how to run it anyway.
TEST_F(HeadlessRunTest, WithoutADisplayTheGameSaysHowToRunIt) {
    // The variables are removed for the child process only. SDL_VIDEODRIVER goes too, because SDL
    // would otherwise take a driver named there, such as its dummy one, and start without a
    // display. The flag --headless is left out on purpose, and --frames 1 ends the run soon if a
    // window does open.
    Result r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(FIRESTEP_BIN),
                          "--quiet --frames 1 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 3) << r.out;
    for (const char* said :
         {"could not start the window backend", "no display", "xvfb-run tools/run.sh", "--headless"})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
}

TEST_F(HeadlessRunTest, CommandLineMistakesAreRefused) {
    EXPECT_EQ(RunGame("--help").code, 0);
    EXPECT_NE(RunGame("--help").out.find("--scenario FILE"), std::string::npos);
    EXPECT_EQ(RunGame("--frames lots").code, 2);
    EXPECT_EQ(RunGame("--bogus").code, 2);
    // The number is well formed but no such scene is registered. Named on the command line that is
    // a refusal with code 2, while the same mistake inside a script ends with code 1.
    EXPECT_EQ(RunGame("--headless --scene 424242 --frames 1 --data-dir " + dir.string()).code, 2);
    // A recording never replaces the script it records, nor goes into a directory.
    std::string script = Script("seed 1\nstart 501\n");
    EXPECT_EQ(
        RunGame("--headless --data-dir " + dir.string() + " --scenario " + script + " --record " + script)
            .code,
        2);
    // Opening the script for writing would have emptied it, so a first character that can still be
    // read shows it was left alone.
    EXPECT_NE(std::ifstream(script).peek(), EOF);
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + dir.string() + " --record " + dir.string()).code,
              2);
    Result missing =
        RunGame("--headless --data-dir " + dir.string() + " --scenario " + (dir / "none.txt").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("cannot open the scenario file"), std::string::npos);
}

// Every number is read whole and in range, and a file that cannot serve is refused before anything runs.
TEST_F(HeadlessRunTest, ValuesThatCannotBeUsedStopWithAMessageAndCode2) {
    std::ofstream(dir / "plain.txt") << "not a directory\n";
    std::ofstream(dir / "comments.txt") << "# only a comment\n\n";
    // A socket cannot be opened as a file even by root, so it stands for an unreadable script in CI too.
    const std::string socketPath = (dir / "sock").string();
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the directory; nothing has to listen on it,
    // since opening that path as a file fails anyway.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << socketPath;
    // The upper limits are those of a signed 32-bit and an unsigned 64-bit integer. The wording is
    // shared by the cases, so a changed limit or text is edited here once.
    const std::string scene = "--scene needs a whole number from 0 to 2147483647, not ";
    const std::string seed = "--seed needs a whole number from 0 to 18446744073709551615, not ";
    const std::string frames = "--frames needs a whole number from 0 to 1000000000000, not ";
    // This one starts with a blank because the flag's name is put in front of it, which lets
    // --seconds and --at share it.
    const std::string seconds = " needs a number of seconds from 0 to 10000000, not ";
    struct Case {
        std::string args, message;
    };
    // Several values would pass a careless conversion: 4294967298 is 2^32 + 2 and cut to 32 bits
    // becomes scene 2, 18446744073709551616 is one past the largest seed, and 1e400 overflows a
    // double. "2.7" and "2s" begin with a valid number, so they fail only if the whole text is
    // read.
    const Case cases[] = {
        {"--scene 1e20", scene + "'1e20'"},
        {"--scene nan", scene + "'nan'"},
        {"--scene 4294967298", scene + "'4294967298'"},
        {"--scene 2.7", scene + "'2.7'"},
        {"--scene -1", scene + "'-1'"},
        {"--scene ' 3'", scene + "' 3'"},
        {"--scene ''", scene + "''"},
        {"--seed -1", seed + "'-1'"},
        {"--seed 1e30", seed + "'1e30'"},
        {"--seed nan", seed + "'nan'"},
        {"--seed 18446744073709551616", seed + "'18446744073709551616'"},
        {"--frames 1e30", frames + "'1e30'"},
        {"--frames nan", frames + "'nan'"},
        {"--frames -5", frames + "'-5'"},
        {"--seconds nan", "--seconds" + seconds + "'nan'"},
        {"--seconds inf", "--seconds" + seconds + "'inf'"},
        {"--seconds -1", "--seconds" + seconds + "'-1'"},
        {"--seconds 2s", "--seconds" + seconds + "'2s'"},
        {"--at nan", "--at" + seconds + "'nan'"},
        {"--at 1e400", "--at" + seconds + "'1e400'"},
        {"--frames", "--frames needs a value (N)"},
        {"--scenario " + dir.string(), dir.string() + ": is a directory, not a scenario file"},
        {"--scenario /dev/null", "/dev/null: holds no command, so it would check nothing"},
        {"--scenario " + (dir / "comments.txt").string(), "comments.txt: holds no command"},
        {"--scenario " + socketPath, socketPath + ": cannot open the scenario file ("},
        {"--data-dir " + (dir / "plain.txt").string(), "plain.txt' names a file, not a directory"},
        {"--data-dir " + (dir / "plain.txt" / "prefs").string(), "lies under the file '"},
        {"--record " + dir.string(), "--record '" + dir.string() + "' names a directory, not a file"},
        {"--record /nonexistent-dir/game.txt", "cannot write the recording to '/nonexistent-dir/game.txt'"},
        {"--autoplay idle --record " + (dir / "game.txt").string(),
         "--autoplay and --record cannot be combined"},
    };
    for (const Case& c : cases) {
        // The case's arguments must stay last: "--frames" alone tests a missing value only when
        // nothing follows it, and a second --data-dir is meant to be judged after the usable one.
        Result r = RunGame("--headless --frames 1 --data-dir " + dir.string() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        // Refused before anything ran: not even the store was opened.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3")) << c.args;
    }
    close(sock);
}

}  // namespace
