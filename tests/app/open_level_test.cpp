// `firestep --open-level FILE [--play]` against the real binary: the help, the flags it cannot be combined
// with, a level file opening the editor battlefield and any other file leaving the game on the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunCommand.h"

namespace {

// Writes small level files and scripts, opens them with the firestep binary and checks which scene
// the game lands on and what it says. Most of the checking happens inside the game: a script's
// expect lines decide the exit code, and the test then looks for messages in the output. A file
// that is not a level is no failure by itself, since the game goes on at the main menu with code
// 0; flags that contradict each other, or an automatic run without a level, end with code 2. Runs
// within one test share a data directory, which lets a later run open what an earlier one
// exported.
class OpenLevel : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The process number and the test's name keep test programs running at the same time out
        // of each other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("firestep-open-level-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode writes the text byte for byte, so a case without a final line end really has
    // none. The same name overwrites the earlier file.
    std::string File(const std::string& name, const std::string& text) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The store lies in a subdirectory, apart from the level files and scripts. The arguments come
    // last so that a case can end in a flag whose value is missing.
    CommandResult Run(const std::string& args) {
        return RunCommand(FIRESTEP_BIN,
                          "--headless --quiet --data-dir " + (dir / "data").string() + " " + args);
    }
};

TEST_F(OpenLevel, TheHelpNamesTheOptions) {
    CommandResult r = RunCommand(FIRESTEP_BIN, "--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--open-level FILE"), std::string::npos) << r.out;
    // The blank after the name keeps a longer option that merely begins with --play from
    // satisfying the check.
    EXPECT_NE(r.out.find("--play "), std::string::npos) << r.out;
}

TEST_F(OpenLevel, FlagsThatCannotGoWithItAreRefused) {
    // The level itself is valid, with 14 fields before the "#", so a refusal below can only come
    // from the flags.
    const std::string level = File("level.txt", "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#\n");
    // Each case breaks one rule: the one with --campaign also passes --play, because without it
    // the message about --autoplay needing --play could come first.
    const std::pair<std::string, std::string> cases[] = {
        {"--play", "--play needs --open-level"},
        {"--open-level " + level + " --scene 2", "cannot be combined with another scene"},
        {"--open-level " + level + " --demo", "cannot be combined with another scene"},
        {"--open-level " + level + " --play --autoplay greedy --campaign British",
         "--open-level and --campaign cannot be combined"},
        {"--open-level " + level + " --autoplay greedy", "--autoplay with --open-level needs --play"},
        {"--open-level " + level + " --record " + (dir / "r.txt").string(),
         "--open-level and --record cannot be combined"},
        {"--open-level", "--open-level needs a value (FILE)"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        CommandResult r = Run(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    }
}

TEST_F(OpenLevel, ALevelFileOpensTheEditorAndAnyOtherFileTheMainMenu) {
    struct Case {
        const char* what;
        std::string text;
        int scene;
        std::string message;  // on stderr; empty for a level
    };
    // The settings are the fields ended by "*", and the objects follow, each after a "#". The
    // plain form has 14 settings; the named form adds "Hill 60" and "Save03" and so has 16. The
    // note has no "*" at all and counts as 0 fields. In the last case each line would be a level
    // by itself, so only their number is wrong.
    const Case cases[] = {
        {"named form", "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2#12,20,1.12\n", 31, ""},
        {"plain form, no line end", "2*0*100*0*1*0*0*0*0*0*0*2*0*4*#", 31, ""},
        {"a note", "dig deeper\n", 0, "is not a level: it has 0 fields ended by \"*\", not 14 or 16"},
        {"a setting out of range", "0*9*100*0*1*0*0*0*0*0*0*0*0*0*#", 0, "is not a level: enemy country 9"},
        {"two levels", "0*1*1*1*1*1*1*1*1*1*1*1*1*1*#\n0*1*1*1*1*1*1*1*1*1*1*1*1*1*#\n", 0,
         "is not a level: it holds more than one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string level = File("level.txt", c.text);
        // The script's own check of the scene turns a wrong one into a failing exit code, so the
        // code 0 expected below covers both outcomes, editor and main menu.
        std::string text = "seed 1\nframes 3\nexpect scene " + std::to_string(c.scene) + "\n";
        CommandResult r = Run("--open-level " + level + " --scenario " + File("check.txt", text));
        EXPECT_EQ(r.code, 0) << r.out;
        if (c.message.empty()) {
            EXPECT_EQ(r.out.find("is not a level"), std::string::npos) << r.out;
        } else {
            EXPECT_NE(r.out.find("'" + level + "' " + c.message), std::string::npos) << r.out;
        }
    }
    // No script is given here, so --frames is what ends the run.
    CommandResult missing = Run("--open-level " + (dir / "nothing.txt").string() + " --frames 2");
    EXPECT_EQ(missing.code, 0) << missing.out;
    EXPECT_NE(missing.out.find("is not a level: there is no such file"), std::string::npos) << missing.out;
    // An automatic run has nothing to play on the main menu.
    CommandResult autoplay =
        Run("--open-level " + File("note.txt", "dig deeper") + " --play --autoplay idle");
    EXPECT_EQ(autoplay.code, 2) << autoplay.out;
    EXPECT_NE(autoplay.out.find("is not a level"), std::string::npos) << autoplay.out;
}

// The file's objects stand on the battlefield in design mode; --play fights the level at once, and the
// automatic player reports it as it reports any level.
TEST_F(OpenLevel, TheFilesObjectsAreThereAndPlayFightsTheLevel) {
    // Each object is a kind, an x and a y: "3,-3,-0.2" has to appear as the swamp trench at -3,
    // -0.2 and "5,5,-0.2" as the enemy trench at 5, -0.2, both within 0.01.
    const std::string level = File("level.txt", "0*0*300*0*1*0*0*0*0*0*0*0*0*0*#3,-3,-0.2#5,5,-0.2\n");
    const std::string design = File("design.txt",
                                    "seed 1\nframes 3\nexpect scene 31\nexpect active DesignCanvas\n"
                                    "expect near \"TrenchCustomLevelSwamp(Clone)\" -3 -0.2 0.01\n"
                                    "expect near \"EnemyTrenchCustomLevel(Clone)\" 5 -0.2 0.01\n");
    CommandResult r = Run("--open-level " + level + " --scenario " + design);
    EXPECT_EQ(r.code, 0) << r.out;
    // The design script expects this canvas active after the same three frames, so the only
    // difference between the two runs is --play.
    const std::string battle = File("battle.txt", "seed 1\nframes 3\nexpect inactive DesignCanvas\n");
    r = Run("--open-level " + level + " --play --scenario " + battle);
    EXPECT_EQ(r.code, 0) << r.out;
    r = Run("--open-level " + level + " --play --autoplay greedy --seed 3");
    EXPECT_EQ(r.code, 0) << r.out;
    // The text stops after the result, which leaves the seconds and the money spent free to change
    // with the game's balance.
    EXPECT_NE(r.out.find("{\"scene\": 31, \"result\": \"won\""), std::string::npos) << r.out;
}

// The pause menu writes the level on the battlefield to a new file of the data directory, which opens
// again as the same level.
TEST_F(OpenLevel, ThePauseMenuExportsTheLevelToAFileThatOpensAgain) {
    const std::string level = File("level.txt", "2*3*450*1*1*0*1*0*0*0*0*2*1*4*#3,-3,-0.2#7,9.5,-0.8\n");
    // Exporting twice in one run shows that a file is not overwritten: the second export gets "-2"
    // in its name. The preference is set in the script because the data directory starts out
    // empty.
    const std::string script = File("export.txt",
                                    "seed 1\npref int CustomLevelTutorialComplete 1\nframes 3\n"
                                    "press EditorPauseButton\npress EditorExportButton\n"
                                    "expect text EditorExportMessage \"Exported to levels/level.txt\"\n"
                                    "press EditorExportButton\n"
                                    "expect text EditorExportMessage \"Exported to levels/level-2.txt\"\n");
    CommandResult r = Run("--open-level " + level + " --scenario " + script);
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dir / "data" / "levels" / "level.txt");
    std::string exported;
    // Reading by line drops the line end, so the comparison is with the level's text alone.
    std::getline(in, exported);
    EXPECT_EQ(exported, "2*3*450*1*1*0*1*0*0*0*0*2*1*4*#3,-3,-0.2#7,9.5,-0.8");
    // The second export is the one opened again, so its content is tested too: the object
    // "7,9.5,-0.8" must come back as the enemy bunker at that place.
    const std::string again =
        File("again.txt", "seed 1\nframes 3\nexpect near \"EnemyBunkerCustomLevel(Clone)\" 9.5 -0.8 0.01\n");
    r = Run("--open-level " + (dir / "data" / "levels" / "level-2.txt").string() + " --scenario " + again);
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
