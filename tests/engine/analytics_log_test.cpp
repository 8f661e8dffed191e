// The local analytics log: off unless switched on, one line per event in the data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// Checks that an event is kept in memory in any case but reaches the log file only after a
// preference is switched on. Each log case starts with an empty directory, no sent events and
// preferences opened there, so the switch and the log file belong to that case alone. The last
// case needs none of this and checks that a font face keeps its address when registered again.
class AnalyticsLogTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Tests run side by side in separate processes: each has its own directory.
        dir = fs::temp_directory_path() /
              ("firestep_analytics_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short leaves its directory behind, and an old switch or log there
        // would change the result.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Analytics::ResetSentEvents();
        ASSERT_TRUE(PlayerPrefs::Open(dir.string()));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Analytics::ResetSentEvents();
        fs::remove_all(dir);
    }
    // Gives an empty string when the file does not exist, since nothing is read from the stream.
    std::string Log() const {
        std::ifstream in(dir / Analytics::kLogFileName);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(AnalyticsLogTest, NothingIsWrittenUntilTheLogIsSwitchedOn) {
    Analytics::CustomEvent("LevelLostLevel5");
    EXPECT_FALSE(fs::exists(dir / Analytics::kLogFileName));
    EXPECT_EQ(Analytics::SentEvents(), std::vector<std::string>{"LevelLostLevel5"});
}

TEST_F(AnalyticsLogTest, EachEventIsOneLineWithItsTime) {
    PlayerPrefs::SetInt(Analytics::kSwitchKey, 1);
    Analytics::CustomEvent("LevelLostLevel5");
    // The break inside the name comes out as a space, so two events give exactly two lines.
    Analytics::CustomEvent("Forged\nLevelLostLevel6");
    std::istringstream lines(Log());
    std::string a, b, extra;
    ASSERT_TRUE(std::getline(lines, a));
    ASSERT_TRUE(std::getline(lines, b));
    EXPECT_FALSE(std::getline(lines, extra)) << "a line break in a name does not forge an entry";
    EXPECT_EQ(a.substr(a.find(' ') + 1), "LevelLostLevel5");
    // The time differs on every run, so only the length is compared: 20 characters of time, a
    // space and 15 of name make 36.
    EXPECT_EQ(a.size(), std::string("2026-12-24T01:02:03Z LevelLostLevel5").size());
    EXPECT_EQ(b.substr(b.find(' ') + 1), "Forged LevelLostLevel6");
}

TEST(FontRegistryTest, NamedFacesAreFoundAndKeepTheirPlace) {
    EXPECT_EQ(Fonts::Load("NoSuchFace"), nullptr);
    Fonts::Register("LabelFace");
    Font f = Fonts::Load("LabelFace");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "LabelFace");
    // The second registration changes the file of the existing entry, so a Font obtained earlier
    // stays valid and sees the new file.
    Fonts::Register("LabelFace", "other.ttf");
    EXPECT_EQ(Fonts::Load("LabelFace"), f);
    EXPECT_EQ(f->file, "other.ttf");
}

}  // namespace
