// Levels as files: what is and is not a level, the hand-over to the editor, safe export names and the
// export that never writes over a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "editor/CustomLevelManager.h"
#include "editor/LevelFile.h"
#include "editor/SaveLoadManager.h"

namespace {

// The same level in both accepted shapes: 14 settings fields each ended by "*", then the objects,
// each led by "#". This one has two more fields, the name and the slot key, before the first "#",
// which makes 16; kPlain goes without them. The tests below compare whole strings, so a change to
// either must keep the field count.
const std::string kNamed = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2#12,20,1.12";
const std::string kPlain = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2#12,20,1.12";

// Each text goes through Parse once. A refusal must also give a reason containing the expected
// words, so a text refused for some other cause still fails the test. The refused texts go from
// gross to fine: no line at all, two lines, a wrong field count (13, or 15 when a name comes
// without its key), no "#" after the last field, then values that are not numbers or are out of
// range.
TEST(LevelFile, TellsALevelFromAnyOtherText) {
    struct Case {
        std::string text;
        bool level;
        std::string why;  // part of the reason for a text that is not a level
    };
    const Case cases[] = {
        {kNamed, true, ""},
        {kPlain, true, ""},
        {kPlain + "\n", true, ""},
        {kPlain + "\r\n", true, ""},
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*1*#", true, ""},
        {"", false, "empty"},
        {"\n", false, "empty"},
        {kPlain + "\n" + kPlain, false, "more than one line"},
        {"hello world", false, "0 fields"},
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*#", false, "13 fields"},
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*#", false, "15 fields"},
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*1*5,1,1", false, "not followed by \"#\""},
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*1*", false, "not followed by \"#\""},
        {"9*1*250*1*1*1*0*0*1*0*0*1*2*1*#", false, "player country 9"},
        {"0*1*lots*1*1*1*0*0*1*0*0*1*2*1*#", false, "\"lots\" is not a whole number"},
        {"0*1*250*1*1*1*0*0*1*0*0*1*7*1*#", false, "length 7"},
        {std::string("0*1*250*1*1*1*0*0*1*0*0*1*2*1*#\0", 32), false, "not text"},
    };
    // The last text is built with an explicit length of 32: 31 visible characters and the zero
    // byte, which a plain C string would have ended at.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto level = level_file::Parse(c.text, &why);
        EXPECT_EQ(level.has_value(), c.level) << why;
        if (!c.level) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    // The reason is optional, hence the nullptr. The newline is accepted but does not stay in
    // data, and include is read from the fifth to the eleventh field: 1*1*0*0*1*0*0.
    auto level = level_file::Parse(kNamed + "\n", nullptr);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->data, kNamed);
    EXPECT_EQ(level->settings.startMoney, 250);
    EXPECT_EQ(level->settings.include, (std::array<int, kUnitKindCount>{1, 1, 0, 0, 1, 0, 0}));
}

TEST(LevelFile, SafeNamesAreNeverAPath) {
    // A space becomes an underscore, while dots, slashes, other punctuation and the bytes of a
    // non-ASCII letter are dropped. A name left with no letter or digit, like "__--", becomes
    // "level", so there is a file name in any case. The last name, of 80 letters, is cut to 40.
    const std::pair<std::string, std::string> cases[] = {
        {"Hill 60", "Hill_60"},
        {"../../etc/passwd", "etcpasswd"},
        {"/tmp/x", "tmpx"},
        {"..", "level"},
        {"", "level"},
        {"__--", "level"},
        {"Przemy\xC5\x9Bl", "Przemyl"},
        {"a\\b:c*d?e", "abcde"},
        {std::string(80, 'x'), std::string(40, 'x')},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(level_file::SafeFileName(name), safe) << name;
}

class LevelFileExport : public SceneFixture {
protected:
    std::filesystem::path dir;
    // The process id in the name keeps test runs going on side by side out of each other's
    // directory. The directory is removed and not created again, so Export has to make it,
    // "levels" included.
    void SetUp() override {
        SceneFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("firestep-levelfile-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        SceneFixture::TearDown();
    }
};

// Export gives back a path relative to the data directory, so it is joined to dir before reading.
// The second export has the same name but other contents: it must land in "-2", and the first file
// must still read as kPlain afterwards.
TEST_F(LevelFileExport, WritesANewFileThatOpensAsTheSameLevelAndNeverOverwrites) {
    std::string error;
    auto first = level_file::Export(dir.string(), "Hill 60", kPlain, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(*first, "levels/Hill_60.txt");
    auto second = level_file::Export(dir.string(), "Hill 60", kNamed, &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(*second, "levels/Hill_60-2.txt");
    auto back = level_file::Read((dir / *first).string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->data, kPlain);
    EXPECT_EQ(level_file::Read((dir / *second).string(), &error)->data, kNamed);

    EXPECT_FALSE(level_file::Export("", "x", kPlain, &error));
    EXPECT_NE(error.find("no data directory"), std::string::npos);
}

// The temporary ofstream closes at the end of its statement, so the text is on disk before Read
// opens it. The same path is later refilled with one byte more than the limit, and a directory is
// reported like a missing file.
TEST_F(LevelFileExport, AFileThatIsNotALevelIsNamedWithTheReason) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "notes.txt";
    std::ofstream(path) << "buy more sandbags\n";
    std::string error;
    EXPECT_FALSE(level_file::Read(path.string(), &error));
    EXPECT_EQ(error, "'" + path.string() + "' is not a level: it has 0 fields ended by \"*\", not 14 or 16");
    EXPECT_FALSE(level_file::Read((dir / "missing.txt").string(), &error));
    EXPECT_NE(error.find("there is no such file"), std::string::npos);
    EXPECT_FALSE(level_file::Read(dir.string(), &error));
    EXPECT_NE(error.find("there is no such file"), std::string::npos);
    std::ofstream(path, std::ios::trunc) << std::string(level_file::kMaxFileBytes + 1, '#');
    EXPECT_FALSE(level_file::Read(path.string(), &error));
    EXPECT_NE(error.find("larger than any level"), std::string::npos);
}

TEST_F(LevelFileExport, TheHandOverSetsTheSettingsAndTheStringForTheEditor) {
    auto level = level_file::Parse(kNamed, nullptr);
    ASSERT_TRUE(level);
    // A key left from an earlier slot: HandOver must clear it, since this level comes from a file
    // and belongs to no slot.
    SaveLoadManager::loadLevelKey = "Save01";
    level_file::HandOver(*level, true);
    EXPECT_EQ(CustomLevelManager::levelCreativeGameType, level_file::kGameType);
    EXPECT_TRUE(level_file::playOnOpen);
    EXPECT_EQ(SaveLoadManager::loadedLevelData, kNamed);
    EXPECT_EQ(SaveLoadManager::loadLevelKey, "");
    EXPECT_EQ(LevelSettings::Current(), level->settings);
}

}  // namespace
