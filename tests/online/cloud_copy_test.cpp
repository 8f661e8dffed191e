// The cloud copy: the texts built from the preferences, writing a copy back, the merge rules and the
// history of the progress a copy replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "SceneFixture.h"
#include "online/LocalDataCloudDataManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/WallClock.h"

namespace {

using P = PlayerPrefs;
const std::string kPlayTime = "TotalTimePlayedSaveKey";

// A named-form level of slot N (the key is the next-to-last "*" field).
std::string Slot(int n, const std::string& name) {
    return "0*0*50*1*1*1*1*1*1*1*1*0*0*0*" + name + "*Save0" + std::to_string(n) + "*#0,1.5,2#12,20,1.12";
}

// A copy whose every list is marked by `mark` so that what was taken shows in every key.
CloudCopy Copy(const std::string& playTime, int mark, const std::string& levels = "null") {
    std::string m = std::to_string(mark);
    CloudCopy c;
    c.lastSynced = "2026-12-20T10:30:00Z";
    c.saveData = m + "*1*2*3*4*5*6*7*8*9*" + m;
    c.totalPlayTime = playTime;
    c.survivalHighscores = m + "*0*0*0*0*" + m;
    c.campaignsUnlocked = "1*1*0*0*" + m;
    c.campaignLevelsCompleted = m + "*2*3*4*5*6";
    c.localCreativeLevels = levels;
    return c;
}

class CloudCopyTest : public SceneFixture {
protected:
    LocalDataCloudDataManager m;
    void SetUp() override {
        SceneFixture::SetUp();
        WallClock::SetForTests([] { return 1798000000.0; });
    }
    void TearDown() override {
        WallClock::SetForTests(nullptr);
        SceneFixture::TearDown();
    }
};

TEST_F(CloudCopyTest, TheTextsAreBuiltFromTheKeysInTheirOrder) {
    // Nothing stored: eleven zeros, and afterwards all eleven keys exist; no slot sends nothing.
    EXPECT_EQ(m.PrepareSaveData(), "0*0*0*0*0*0*0*0*0*0*0");
    for (const char* k :
         {"RiflemenKilledSaveKey", "AsssaultLostSaveKey", "VehiclesLostSaveKey", "survivalPoints"})
        EXPECT_TRUE(P::HasKey(k)) << k;
    EXPECT_EQ(m.PrepareSaveDataCreativeLocalGames(), "");
    EXPECT_FALSE(P::HasKey("HighscoreSurvival0"));
    EXPECT_EQ(m.PrepareSaveDataSurvivalHighScores(), "0*0*0*0*0*0");
    EXPECT_FALSE(P::HasKey("HighscoreSurvival0"));  // the other lists read without writing

    P::SetInt("AsssaultKilledSaveKey", 7);
    P::SetInt("survivalPoints", 40);
    P::SetInt("HighscoreSurvival5", 12);
    P::SetInt("austriaHungarianCampaignUnlocked", 1);
    P::SetInt("levelAtFrance", 70);
    P::SetInt("levelAtItaly", 9);  // not part of the copy
    P::SetString("Save02", Slot(2, "Two"));
    P::SetString("Save05", Slot(5, "Five"));
    EXPECT_EQ(m.PrepareSaveData(), "0*7*0*0*0*0*0*0*0*0*40");
    EXPECT_EQ(m.PrepareSaveDataSurvivalHighScores(), "0*0*0*0*0*12");
    EXPECT_EQ(m.PrepareSaveDataCampaignsUnlocked(), "0*0*0*0*1");
    EXPECT_EQ(m.PrepareSaveDataCampaignLevelsCompleted(), "0*0*70*0*0*0");
    EXPECT_EQ(m.PrepareSaveDataCreativeLocalGames(), Slot(2, "Two") + "[" + Slot(5, "Five") + "[");
}

TEST_F(CloudCopyTest, WritingLevelsBackTouchesOnlyTheSlotsTheCopyNames) {
    P::SetString("Save03", Slot(3, "Mine"));
    m.OverrideLocalDataWithCloudDataLocalCreativeLevels(
        {Slot(2, "Two"), Slot(5, "Five"), "", Slot(7, "after the empty piece")});
    EXPECT_EQ(P::GetString("Save02"), Slot(2, "Two"));
    EXPECT_EQ(P::GetString("Save05"), Slot(5, "Five"));
    EXPECT_EQ(P::GetString("Save03"), Slot(3, "Mine"));
    EXPECT_FALSE(P::HasKey("Save07"));
    // A piece without a key field, or one naming a key that is no slot, writes nothing.
    m.OverrideLocalDataWithCloudDataLocalCreativeLevels(
        {"no key", "a*AutoSignInAuthenticationToken*x", "0*language*1"});
    EXPECT_FALSE(P::HasKey("AutoSignInAuthenticationToken"));
    EXPECT_FALSE(P::HasKey("language"));
    // Extra number pieces are ignored.
    m.OverrideLocalDataWithCloudDataCampaignsUnlocked({"1", "1", "1", "1", "1", "1"});
    EXPECT_EQ(m.PrepareSaveDataCampaignsUnlocked(), "1*1*1*1*1");
}

// One table for both rules: what the device holds, what the cloud holds, what comes out.
struct MergeCase {
    const char* name;
    bool accountCreation;
    std::optional<int> localPlayTime;          // nullopt: the key was never written on this device
    std::optional<std::string> cloudPlayTime;  // nullopt: the record has no cloud part
    CloudMerge outcome;
    bool lastSyncedSet;
};

TEST_F(CloudCopyTest, TheCopyWithMorePlayTimeWinsByTheRules) {
    // clang-format off
    const MergeCase cases[] = {
        {"fresh install takes any copy",        false, std::nullopt, "10",   CloudMerge::TookCloud,      false},
        {"fresh install, empty play time",      false, std::nullopt, "",     CloudMerge::NothingToMerge, false},
        {"empty cloud play time",               false, 500,          "",     CloudMerge::NothingToMerge, false},
        {"local ahead keeps local",             false, 500,          "400",  CloudMerge::KeptLocal,      true},
        {"cloud ahead takes the copy",          false, 300,          "400",  CloudMerge::TookCloud,      true},
        {"equal keeps local",                   false, 400,          "400",  CloudMerge::KeptLocal,      true},
        {"damaged copy is refused",             false, 300,          "4x0",  CloudMerge::RefusedDamaged, false},
        {"creation: no cloud part",             true,  300,          std::nullopt, CloudMerge::NothingToMerge, false},
        {"creation: fresh install",             true,  std::nullopt, "400",  CloudMerge::NothingToMerge, false},
        {"creation: empty play time",           true,  300,          "",     CloudMerge::NothingToMerge, false},
        {"creation: cloud ahead",               true,  300,          "400",  CloudMerge::TookCloud,      true},
        {"creation: local ahead",               true,  500,          "400",  CloudMerge::KeptLocal,      true},
    };
    // clang-format on
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        P::DeleteAll();
        DatabaseManager::userGameLastSynced = DateTime::min();
        P::SetInt("levelAt", 4);  // the local marker
        if (c.localPlayTime) P::SetInt(kPlayTime, *c.localPlayTime);
        std::optional<CloudCopy> cloud;
        if (c.cloudPlayTime) cloud = Copy(*c.cloudPlayTime, 9);
        CloudMerge got = c.accountCreation ? m.MergeOnAccountCreation(cloud) : m.MergeOnSignIn(*cloud);
        EXPECT_EQ(int(got), int(c.outcome));
        const bool took = c.outcome == CloudMerge::TookCloud;
        EXPECT_EQ(P::GetInt("levelAt"), took ? 9 : 4);
        EXPECT_EQ(P::GetInt("survivalPoints"), took ? 9 : 0);
        EXPECT_EQ(P::GetInt("HighscoreSurvival5"), took ? 9 : 0);
        if (took) {
            EXPECT_EQ(P::GetInt(kPlayTime), std::stoi(*c.cloudPlayTime));
        }
        if (!took && c.localPlayTime) {
            EXPECT_EQ(P::GetInt(kPlayTime), *c.localPlayTime);
        }
        EXPECT_EQ(DatabaseManager::userGameLastSynced != DateTime::min(), c.lastSyncedSet);
        if (c.lastSyncedSet) {
            EXPECT_EQ(FormatServiceDateTime(DatabaseManager::userGameLastSynced), "2026-12-20T10:30:00Z");
        }
    }
}

TEST_F(CloudCopyTest, RestoringACopyWritesItsSlotsAndNoOthers) {
    P::SetInt(kPlayTime, 100);
    P::SetString("Save03", Slot(3, "Mine"));
    EXPECT_EQ(m.MergeOnSignIn(Copy("400", 9, Slot(2, "Two") + "[" + Slot(5, "Five") + "[")),
              CloudMerge::TookCloud);
    EXPECT_EQ(P::GetString("Save02"), Slot(2, "Two"));
    EXPECT_EQ(P::GetString("Save05"), Slot(5, "Five"));
    EXPECT_EQ(P::GetString("Save03"), Slot(3, "Mine"));
    // A copy whose level field is "null" changes no slot.
    P::SetInt(kPlayTime, 100);
    EXPECT_EQ(m.MergeOnSignIn(Copy("400", 8)), CloudMerge::TookCloud);
    EXPECT_EQ(P::GetString("Save05"), Slot(5, "Five"));
    EXPECT_EQ(P::GetInt("levelAt"), 8);
}

TEST_F(CloudCopyTest, TheProgressACopyReplacesIsKeptNewestFirstAndComesBack) {
    // On disk, so that a restart can be shown.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("firestep-cloud-history-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(P::Open(dir.string()));
    // A fresh device holds nothing worth keeping.
    EXPECT_EQ(m.MergeOnSignIn(Copy("50", 1)), CloudMerge::TookCloud);
    EXPECT_TRUE(LocalDataCloudDataManager::History().empty());

    // Seven replacements by ever larger copies: five are kept, newest first.
    P::SetString("Save03", Slot(3, "Mine"));
    for (int i = 2; i <= 8; ++i) {
        P::SetInt("levelAt", 100 + i);  // what this device played before the copy arrived
        P::SetInt(kPlayTime, 10 * i);
        ASSERT_EQ(m.MergeOnSignIn(Copy(std::to_string(1000 * i), i)), CloudMerge::TookCloud);
    }
    auto h = LocalDataCloudDataManager::History();
    ASSERT_EQ(h.size(), 5u);
    EXPECT_EQ(h[0].progress.campaignLevelsCompleted, "108*2*3*4*5*6");
    EXPECT_EQ(h[0].progress.totalPlayTime, "80");
    EXPECT_EQ(h[4].progress.campaignLevelsCompleted, "104*2*3*4*5*6");
    EXPECT_EQ(h[0].replacedAt, "2026-12-23T04:26:40Z");
    EXPECT_EQ(h[0].progress.localCreativeLevels, Slot(3, "Mine") + "[");

    // The kept progress survives the store being closed and opened again (a restart).
    ASSERT_TRUE(P::Close());
    ASSERT_TRUE(P::Open(dir.string()));
    EXPECT_EQ(LocalDataCloudDataManager::History().size(), 5u);

    // Restoring the newest entry puts it back exactly and keeps what it replaced at the top.
    P::SetString("Save06", Slot(6, "came with the copy"));
    ASSERT_TRUE(m.RestoreReplacedProgress(0));
    EXPECT_EQ(P::GetInt("levelAt"), 108);
    EXPECT_EQ(P::GetInt(kPlayTime), 80);
    EXPECT_FALSE(P::HasKey("Save06"));
    EXPECT_EQ(P::GetString("Save03"), Slot(3, "Mine"));
    h = LocalDataCloudDataManager::History();
    ASSERT_EQ(h.size(), 5u);
    EXPECT_EQ(h[0].progress.campaignLevelsCompleted, "8*2*3*4*5*6");  // the copy it replaced
    EXPECT_NE(h[0].progress.localCreativeLevels.find("came with the copy"), std::string::npos);
    EXPECT_EQ(h[1].progress.campaignLevelsCompleted, "107*2*3*4*5*6");
    EXPECT_FALSE(m.RestoreReplacedProgress(5));

    // A damaged history reads as empty and breaks nothing.
    P::SetString(LocalDataCloudDataManager::kHistoryKey, "{not json");
    EXPECT_TRUE(LocalDataCloudDataManager::History().empty());
    EXPECT_FALSE(m.RestoreReplacedProgress(0));
    P::OpenInMemory();
    std::filesystem::remove_all(dir);
}

TEST(ServiceDateTime, ReadsTheServiceFormOnly) {
    for (auto [text, ok] : {std::pair{"2026-12-23T21:11:31Z", true},
                            {"2026-12-23 21:11:31", true},
                            {"2026-02-30T10:00:00Z", false},
                            {"23/12/2026 21:11", false},
                            {"2026-12-23T21:11:31Zjunk", false},
                            {"", false}})
        EXPECT_EQ(ParseServiceDateTime(text).has_value(), ok) << text;
    EXPECT_EQ(FormatServiceDateTime(*ParseServiceDateTime("2026-12-23 21:11:31")), "2026-12-23T21:11:31Z");
}

}  // namespace
