// Tests that a damaged or foreign store file is moved aside with one log line and replaced by an empty store.
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

constexpr const char* kStoreName = "prefs.sqlite3";
constexpr size_t kPage = 4096;

// The bytes of a healthy store of many pages, as a closed store leaves it (log checkpointed away).
const std::string& HealthyStore() {
    static const std::string bytes = [] {
        TempDir dir;
        if (!PlayerPrefs::Open(dir.str())) std::abort();
        for (int i = 0; i < 200; ++i)
            PlayerPrefs::SetString("key" + std::to_string(i), std::string(500, 'v'));
        PlayerPrefs::Close();
        return ReadFile(dir / kStoreName);
    }();
    return bytes;
}

// A database some other way, for files that are valid SQLite but not our store.
std::string DatabaseFrom(const char* sql) {
    TempDir dir;
    const std::string path = dir / "other.db";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    return ReadFile(path);
}

std::string WithBytesAt(std::string bytes, size_t offset, const std::string& patch) {
    bytes.replace(offset, patch.size(), patch);
    return bytes;
}

struct Damage {
    const char* name;
    std::string (*make)();
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

const Damage kDamages[] = {
    {"RandomBytes",
     [] {
         std::mt19937 random(1916);
         std::string bytes(8 * kPage, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
     }},
    {"Text", [] { return std::string("volume=80\nname=Tommy\n"); }},
    {"TruncatedInsideTheHeader", [] { return HealthyStore().substr(0, 60); }},
    {"TruncatedToOnePage", [] { return HealthyStore().substr(0, kPage); }},
    {"TruncatedToHalf", [] { return HealthyStore().substr(0, HealthyStore().size() / 2); }},
    {"PagesOverwritten",
     [] { return WithBytesAt(HealthyStore(), 2 * kPage, std::string(3 * kPage, '\x5a')); }},
    // Offset 18 is the write version: one SQLite does not know opens the file read-only.
    {"UnknownWriteVersion", [] { return WithBytesAt(HealthyStore(), 18, std::string("\x03", 1)); }},
    // Offset 47 ends the schema format number: 5 is "unsupported file format".
    {"UnknownSchemaFormat", [] { return WithBytesAt(HealthyStore(), 47, std::string("\x05", 1)); }},
    // Header offsets 60 and 68 hold user_version and application_id, big-endian.
    {"NewerSchemaVersion", [] { return WithBytesAt(HealthyStore(), 60, std::string("\0\0\0\x02", 4)); }},
    {"AnotherProgramsDatabase",
     [] {
         return DatabaseFrom(
             "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('x', 1);");
     }},
    {"OurStampButAnotherTable",
     [] {
         return DatabaseFrom(
             "PRAGMA application_id=1179865158; PRAGMA user_version=1; CREATE TABLE prefs(name TEXT, value "
             "TEXT);");
     }},
    // Both take our statements but refuse every save: one by an extra column that must not be empty (found
    // by fuzzing), one by a trigger.
    {"OurStampAndColumnsPlusOneThatRefusesEmpty",
     [] {
         return DatabaseFrom(
             "PRAGMA application_id=1179865158; PRAGMA user_version=1;"
             "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTE,ER NOT NULL, value) WITHOUT "
             "ROWID;");
     }},
    {"OurTableWithATriggerThatRefusesWrites",
     [] {
         return DatabaseFrom(
             "PRAGMA application_id=1179865158; PRAGMA user_version=1;"
             "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
             "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
     }},
    {"ValueOfUnknownType",
     [] {
         return DatabaseFrom(
             "PRAGMA application_id=1179865158; PRAGMA user_version=1;"
             "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES(x'6b', 9, 1);");
     }},
};

class PrefsDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PrefsDamage, IsMovedAsideAndTheStoreStartsEmpty) {
    const std::string damaged = GetParam().make();
    TempDir dir;
    WriteFile(dir / kStoreName, damaged);

    ::testing::internal::CaptureStderr();
    const bool opened = PlayerPrefs::Open(dir.str());
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << log;
    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(kStoreName) + ".damaged-1"), std::string::npos) << log;
    EXPECT_TRUE(ReadFile(dir / (std::string(kStoreName) + ".damaged-1")) == damaged)
        << "moved, byte for byte";
    EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));

    // The replacement is a working store.
    PlayerPrefs::SetString("name", "Poilu");
    PlayerPrefs::Close();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Poilu");
}

std::string DamageName(const ::testing::TestParamInfo<Damage>& param) {
    return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(Table, PrefsDamage, ::testing::ValuesIn(kDamages), DamageName);

TEST(PrefsDamageHandling, EachDamagedFileGetsItsOwnNameAndTakesItsLogAlong) {
    TempDir dir;
    const std::string store = dir / kStoreName;
    // A store with its pages in the file (Close checkpoints) that then died with a commit only in the log.
    const int status = RunInChild([&] {
        if (!PlayerPrefs::Open(dir.str())) _exit(2);
        PlayerPrefs::SetInt("medals", 1);
        PlayerPrefs::Close();
        if (!PlayerPrefs::Open(dir.str())) _exit(2);
        PlayerPrefs::SetInt("gold", 1);
        PlayerPrefs::Flush();
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string log = ReadFile(store + "-wal");
    ASSERT_FALSE(log.empty());
    WriteFile(dir / "prefs.sqlite3.damaged-1", "an earlier casualty");
    WriteFile(store, WithBytesAt(ReadFile(store), 0, "garbage, not a header"));

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    EXPECT_EQ(CountLines(::testing::internal::GetCapturedStderr()), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gold")) << "the old log must not be replayed into the new store";
    EXPECT_FALSE(PlayerPrefs::HasKey("medals"));
    EXPECT_EQ(ReadFile(store + ".damaged-1"), "an earlier casualty");
    EXPECT_TRUE(ReadFile(store + ".damaged-2-wal") == log);
}

}  // namespace
