// Tests of what prefs read back after edits, in memory and on disk, and of where the store lives.
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

struct Scenario {
    // The name becomes part of the generated test name through SemanticsName, so it may hold only
    // letters, digits and underscores and must differ from row to row.
    const char* name;
    std::vector<Edit> edits;
    std::vector<std::string> alsoCheck;  // keys never written, which must read as missing
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to show a parameter, so
// a failure names the scenario instead of dumping its bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

const float kInf = std::numeric_limits<float>::infinity();

// The table is built on the first call and shared afterwards. Each row is replayed on a store of
// its own, so rows cannot affect one another.
const std::vector<Scenario>& Scenarios() {
    // Strings with an embedded NUL pass their length explicitly, because building a std::string
    // from the bare literal stops at the NUL: the value "a\0b" would shrink to "a", and the key
    // "a\0" would become the same key as "a".
    static const std::vector<Scenario> all = {
        {"MissingKeyGivesDefaults", {}, {"never-set", ""}},
        {"IntsRoundTrip",
         {SetI("gold", 42), SetI("min", INT_MIN), SetI("max", INT_MAX), SetI("zero", 0)},
         {}},
        {"FloatsRoundTripExactly",
         {SetF("tenth", 0.1f), SetF("negzero", -0.0f), SetF("inf", kInf), SetF("-inf", -kInf),
          SetF("nan", std::numeric_limits<float>::quiet_NaN()),
          SetF("tiny", std::numeric_limits<float>::denorm_min()),
          SetF("max", std::numeric_limits<float>::max())},
         {}},
        {"StringsHoldAnyBytes",
         {SetS("unicode", "Verdun — 1916 🎖 塹壕 Сомма"), SetS("nul", std::string("a\0b", 3)),
          SetS("invalid-utf8", "\xff\xfe\xc0"), SetS("empty", ""), SetS("long", std::string(100000, 'x'))},
         {}},
        {"OverwriteKeepsLatest", {SetI("k", 1), SetI("k", 2), SetS("s", "a"), SetS("s", "b")}, {}},
        {"AnotherTypeReplacesTheValue",
         {SetI("k", 1), SetF("k", 2.5f), SetS("k", "three"), SetI("j", 1), SetF("j", 4.f)},
         {}},
        {"DeleteRemovesOnlyThatKey", {SetI("a", 1), SetS("b", "2"), Del("a"), Del("never-set")}, {}},
        {"DeleteThenSetAgain", {SetI("a", 1), Del("a"), SetS("a", "back")}, {}},
        {"DeleteAllThenSet", {SetI("a", 1), SetF("b", 2.f), DelAll(), SetS("c", "after")}, {}},
        {"EmptyKeyIsAKeyLikeAnyOther", {SetI("", 7), SetI("x", 8)}, {}},
        {"KeysAreExactBytes",
         {SetI("a", 1), SetI(std::string("a\0", 2), 2), SetI("A", 3), SetI("ключ", 4), SetI("a ", 5),
          SetI("'; DROP TABLE prefs; --", 6)},
         {}},
    };
    return all;
}

// Where the values are read from after the edits.
enum class Storage {
    kMemoryOnly,       // OpenInMemory
    kDiskUnflushed,    // a file store, read before any Flush
    kFlushedOnce,      // all edits, one Flush, then Close and reopen
    kFlushedEachEdit,  // a Flush after every edit, then Close and reopen: each change reaches the file
};

void PrintTo(Storage storage, std::ostream* os) {
    // Indexed by the enumerator's value, so the entries must stay in the order of Storage and a
    // new enumerator needs an entry here and in SemanticsName.
    static const char* const kStorageNames[] = {"memory", "unflushed", "flushed once", "flushed each edit"};
    *os << kStorageNames[static_cast<int>(storage)];
}

class PrefsSemantics : public ::testing::TestWithParam<std::tuple<Scenario, Storage>> {};

// Replays the scenario on the real store and on the naive Model, then compares the two. No
// expected values are written down: after setting k to 1 and then 2, the model holds 2 and the
// store has to agree.
TEST_P(PrefsSemantics, ReadsMatchTheEdits) {
    const auto& [scenario, storage] = GetParam();
    // Its destructor closes the store before deleting the directory, so even a test that stops at
    // a failed ASSERT leaves no open store to the next one.
    TempDir dir;
    if (storage == Storage::kMemoryOnly)
        PlayerPrefs::OpenInMemory();
    else
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));

    Model model;
    for (const Edit& e : scenario.edits) {
        Apply(e);
        model.Apply(e);
        // Flushing here makes later edits meet rows already on disk. In DeleteThenSetAgain the
        // delete must remove a saved row, while with a single flush at the end the set and the
        // delete can cancel out before anything is written.
        if (storage == Storage::kFlushedEachEdit) PlayerPrefs::Flush();
    }
    if (storage == Storage::kFlushedOnce) PlayerPrefs::Flush();
    // Only the flushed variants reopen, so that their reads come from the file and not from what
    // the store still had in memory. The unflushed variant must see its edits without that.
    if (storage == Storage::kFlushedOnce || storage == Storage::kFlushedEachEdit) {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    }
    // The model remembers deleted keys too, even after DeleteAll, so this also checks that they
    // now read as missing.
    ExpectMatches(model);
    // The model knows only keys that some edit named. MissingKeyGivesDefaults has no edits, so the
    // call above checks nothing there and this loop does all the work.
    for (const std::string& key : scenario.alsoCheck) ExpectHolds(key, Stored{});
}

// Builds names such as IntsRoundTrip_FlushedOnce. GoogleTest refuses spaces in them, which is why
// this list is spelled differently from the one in PrintTo.
std::string SemanticsName(const ::testing::TestParamInfo<PrefsSemantics::ParamType>& param) {
    static const char* const kStorageNames[] = {"Memory", "Unflushed", "FlushedOnce", "FlushedEachEdit"};
    return std::string(std::get<0>(param.param).name) + "_" +
           kStorageNames[static_cast<int>(std::get<1>(param.param))];
}

// Combine crosses every scenario with every storage mode: 11 rows times 4 modes give 44 tests, and
// a new row in the table gets all four without further code.
INSTANTIATE_TEST_SUITE_P(Table, PrefsSemantics,
                         ::testing::Combine(::testing::ValuesIn(Scenarios()),
                                            ::testing::Values(Storage::kMemoryOnly, Storage::kDiskUnflushed,
                                                              Storage::kFlushedOnce,
                                                              Storage::kFlushedEachEdit)),
                         SemanticsName);

TEST(PrefsLifecycle, CloseSavesAndOpeningElsewhereSavesTheFirstStore) {
    TempDir first, second;
    ASSERT_TRUE(PlayerPrefs::Open(first.str()));
    PlayerPrefs::SetInt("volume", 80);
    ASSERT_TRUE(PlayerPrefs::Open(second.str()));  // no Flush: switching stores must save the first
    EXPECT_EQ(PlayerPrefs::Directory(), second.str());
    // The second store starts from its own empty file; values of the store that was open before
    // must not carry over.
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    PlayerPrefs::SetString("name", "Tommy");
    PlayerPrefs::Close();  // no Flush either
    EXPECT_FALSE(PlayerPrefs::HasKey("name")) << "a closed store is empty";
    EXPECT_EQ(PlayerPrefs::Directory(), "");

    // Opens both directories again to show that each implicit save went to its own store: the
    // volume to the first on the switch, the name to the second on Close.
    ASSERT_TRUE(PlayerPrefs::Open(first.str()));
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 80);
    ASSERT_TRUE(PlayerPrefs::Open(second.str()));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Tommy");
}

// Sets environment variables for the scope of a test and puts the old values back.
class EnvScope {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the variable changes, since the pointer
        // from getenv may not survive a setenv. An unset variable is kept as nullopt, which
        // differs from one set to an empty string.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        // Undoes the changes newest first, so a name set twice ends at its original value: going
        // from A to B to C saves A and then B, and the restore writes B and then A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PrefsLocation, EmptyDirectoryMeansTheUsersDataDirectory) {
    struct Case {
        const char* what;
        std::optional<std::string> xdg;  // relative to the temp dir when it starts with '/'
        const char* expected;            // relative to the temp dir
    };
    // An XDG_DATA_HOME that is unset, empty or relative must fall back to .local/share under HOME;
    // only an absolute path is taken.
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/xdg", "/xdg/firestep"},
        {"XDG_DATA_HOME unset", std::nullopt, "/home/.local/share/firestep"},
        {"XDG_DATA_HOME empty", "", "/home/.local/share/firestep"},
        {"XDG_DATA_HOME relative is ignored", "relative/xdg", "/home/.local/share/firestep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        EnvScope env;
        env.Set("HOME", root.str() + "/home");
        // Only a value starting with a slash gets the temp directory put in front: "/xdg" becomes
        // the root followed by "/xdg". The unset, empty and relative values pass through
        // unchanged, as they are what those cases test.
        env.Set("XDG_DATA_HOME",
                c.xdg && c.xdg->starts_with("/") ? std::optional<std::string>(root.str() + *c.xdg) : c.xdg);
        const std::string expected = root.str() + c.expected;

        ASSERT_TRUE(PlayerPrefs::Open(""));
        EXPECT_EQ(PlayerPrefs::Directory(), expected);
        PlayerPrefs::SetInt("seen", 1);
        PlayerPrefs::Close();
        // The test creates neither /home nor /xdg below the root, so finding the file also shows
        // that the missing parent directories were made.
        EXPECT_TRUE(std::filesystem::is_regular_file(expected + "/prefs.sqlite3"));
        // Opening the same place by its full path must find the value, which ties the default
        // location to an ordinary store there.
        ASSERT_TRUE(PlayerPrefs::Open(expected));
        EXPECT_EQ(PlayerPrefs::GetInt("seen"), 1);
    }
}

TEST(PrefsLocation, UnwritableLocationKeepsPrefsInMemory) {
    struct Case {
        const char* what;
        void (*prepare)(const TempDir&);
        const char* dir;  // relative to the temp dir
    };
    // Both obstacles hold even for a process running as root, which permission bits would not
    // stop: a regular file can have no children, and a directory cannot be opened as a database
    // file.
    const Case cases[] = {
        {"directory below a regular file", [](const TempDir& t) { WriteFile(t / "file", "x"); },
         "/file/prefs"},
        {"store file is a directory",
         [](const TempDir& t) { std::filesystem::create_directories(t / "d/prefs.sqlite3"); }, "/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        c.prepare(root);
        const std::string dir = root.str() + c.dir;

        ::testing::internal::CaptureStderr();
        // The result is kept and checked only after the capture has ended; an ASSERT in between
        // would leave the test with stderr still captured.
        const bool persistent = PlayerPrefs::Open(dir);
        PlayerPrefs::SetString("name", "Poilu");
        PlayerPrefs::Flush();
        PlayerPrefs::SetInt("gold", 5);
        PlayerPrefs::Flush();
        const std::string log = ::testing::internal::GetCapturedStderr();

        EXPECT_FALSE(persistent);
        // The capture spans the open and two flushes with new changes, so one line in total means
        // the flushes do not repeat the warning.
        EXPECT_EQ(CountLines(log), 1) << log;
        EXPECT_NE(log.find("memory"), std::string::npos) << log;
        // The requested directory is still reported although nothing is stored there.
        EXPECT_EQ(PlayerPrefs::Directory(), dir);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "Poilu");
        EXPECT_EQ(PlayerPrefs::GetInt("gold"), 5);
        PlayerPrefs::Close();
    }
}

TEST(PrefsFlush, AFailedFlushKeepsTheChangesForTheNextOne) {
    TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    // Puts gold on disk first, so that the delete made during the lock has a real row to remove
    // later.
    PlayerPrefs::SetInt("gold", 1);
    PlayerPrefs::Flush();

    // Another writer (a second copy of the game, say) holds the write lock across a few frames.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would take none until its
    // first statement, and the flushes below would succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    PlayerPrefs::SetInt("gold", 2);
    PlayerPrefs::DeleteKey("gold");
    PlayerPrefs::SetString("name", "Tommy");
    PlayerPrefs::Flush();
    PlayerPrefs::Flush();
    const std::string whileLocked = ::testing::internal::GetCapturedStderr();
    // Ends the transaction and so frees the write lock; it wrote nothing, so the file is as the
    // first flush left it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ::testing::internal::CaptureStderr();
    PlayerPrefs::Flush();
    const std::string afterwards = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(CountLines(whileLocked), 1) << "one line per outage, not per frame: " << whileLocked;
    // The flush that gets through after an outage logs one line as well.
    EXPECT_EQ(CountLines(afterwards), 1) << afterwards;
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
    // Read from the file after reopening. Had the failed flushes dropped the pending delete, gold
    // would still be there with its old value 1.
    EXPECT_FALSE(PlayerPrefs::HasKey("gold"));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Tommy");
}

}  // namespace
