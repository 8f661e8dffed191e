// The ways a store can fail to serve the player, one row each: the game starts anyway, says so once, keeps
// a copy of whatever it set aside, and every value set afterwards is in the file once the game has closed.
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

#include "prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

constexpr const char* kStore = "prefs.sqlite3";
constexpr int kFrames = 60;          // frames the game plays
constexpr int kObstructAt = 10;      // frame at which the trouble starts
constexpr int kClearAt = 40;         // frame at which it ends (rows that end it in the game)
constexpr int kLockHeldMs = 400;     // how long the lock outlives the game's last frame
constexpr size_t kTextBytes = 3000;  // a frame's text; the store grows as the frames go by

std::string FrameText(int n) {
    return std::string(kTextBytes, char('a' + n % 26)) + std::to_string(n);
}

// One frame of the game: a counter, a text that changes, and a key of its own that makes the file grow.
void PlayFrame(int n) {
    PlayerPrefs::SetInt("frame", n);
    PlayerPrefs::SetString("text", FrameText(n + 1));
    PlayerPrefs::SetString("k" + std::to_string(n), FrameText(n));
    PlayerPrefs::Flush();
}

// What the store file holds, read by SQLite alone.
std::map<std::string, std::string> FileValues(const std::string& path) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// A store with a few values of an earlier session, closed normally.
void EarlierSession(const std::string& dir, const std::string& name = "Tommy") {
    const int status = RunInChild([&] {
        if (!PlayerPrefs::Open(dir)) _exit(2);
        PlayerPrefs::SetString("name", name);
        PlayerPrefs::SetInt("medals", 3);
        _exit(PlayerPrefs::Close() ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A session that dies after saving, leaving its log beside the file.
void DyingSession(const std::string& dir, const std::string& key) {
    const int status = RunInChild([&] {
        if (!PlayerPrefs::Open(dir)) _exit(2);
        PlayerPrefs::SetString(key, "from the log");
        PlayerPrefs::Flush();
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string DatabaseFrom(const std::string& dir, const char* sql) {
    const std::string path = dir + "/other.db";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    return ReadFile(path);
}

// Writes until the disk is full.
void FillDisk(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string block(4096, 'x');
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
}

struct Env {
    std::string base;   // the test's own folder
    std::string dir;    // the game's data folder
    std::string store;  // its store file
    std::string kept;   // bytes that must be found again under keptAs
    std::string keptAs;
    std::vector<std::string> absent;  // keys that must not be in the store
    bool mounted = false;
};

struct FailureMode {
    const char* name;
    std::function<void(Env&)> prepare;   // before the game starts
    std::function<void(Env&)> obstruct;  // in the game, at frame kObstructAt
    std::function<void(Env&)> clearUp;   // in the game, at frame kClearAt
    bool lockHeld = false;  // another process holds the write lock until kLockHeldMs after the last frame
    const char* said = "";  // what the one line about the trouble says
};
void PrintTo(const FailureMode& m, std::ostream* os) {
    *os << m.name;
}

bool MountSmallDisk(Env& e, const char* size) {
    return mount("tmpfs", e.dir.c_str(), "tmpfs", 0, size) == 0 && (e.mounted = true);
}

const FailureMode kModes[] = {
    {"OneBitOfTheHeader",
     [](Env& e) {
         EarlierSession(e.dir);
         std::string bytes = ReadFile(e.store);
         ASSERT_EQ(bytes[47], 4);  // the schema format number
         bytes[47] = 5;
         WriteFile(e.store, bytes);
         e.kept = bytes;
         e.keptAs = e.store + ".damaged-1";
     },
     nullptr, nullptr, false, "is damaged ("},
    {"AnotherProgramsSchema",
     [](Env& e) {
         e.kept = DatabaseFrom(
             e.base, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('x', 1);");
         WriteFile(e.store, e.kept);
         e.keptAs = e.store + ".damaged-1";
     },
     nullptr, nullptr, false, "is damaged (not a Firestep prefs file)"},
    // Rows out of key order pass SQLite's quick check; a save then misses the key it replaces and the old
    // value comes back at the next load (found by fuzzing).
    {"RowsOutOfKeyOrder",
     [](Env& e) {
         const int status = RunInChild([&] {
             if (!PlayerPrefs::Open(e.dir)) _exit(2);
             PlayerPrefs::SetInt("frame", 0);
             PlayerPrefs::SetInt("middle", 3);
             PlayerPrefs::SetString("text", "old");
             _exit(PlayerPrefs::Close() ? 0 : 3);
         });
         ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         std::string bytes = ReadFile(e.store);
         const size_t at = bytes.find("middle");
         ASSERT_NE(at, std::string::npos);
         bytes[at] = '~';  // now sorts after "text", which follows it in the file
         WriteFile(e.store, bytes);
         e.kept = bytes;
         e.keptAs = e.store + ".damaged-1";
     },
     nullptr, nullptr, false, "is damaged (integrity check failed: row not in PRIMARY KEY order"},
    {"WriteLockHeldByAnotherProcess", [](Env& e) { EarlierSession(e.dir); }, nullptr, nullptr, true,
     "holds the store's lock"},
    {"SmallDiskFillsUpAndFreesAgain",
     [](Env& e) {
         if (!MountSmallDisk(e, "size=448k")) {
             GTEST_SKIP() << "cannot mount a small disk here: " << std::strerror(errno);
             return;
         }
         EarlierSession(e.dir);
     },
     [](Env& e) { FillDisk(e.dir + "/filler"); }, [](Env& e) { std::filesystem::remove(e.dir + "/filler"); },
     false, "the disk is full"},
    {"FileSizeLimitedAndLiftedAgain", [](Env& e) { EarlierSession(e.dir); },
     [](Env& e) {
         // No file may grow any more: the write failure a full disk gives, made by the system itself.
         signal(SIGXFSZ, SIG_IGN);
         const auto size =
             std::max(std::filesystem::file_size(e.store), std::filesystem::file_size(e.store + "-wal"));
         rlimit limit{static_cast<rlim_t>(size), RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     [](Env&) {
         rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     false, "cannot save"},
    {"LogOfAnotherStore",
     [](Env& e) {
         EarlierSession(e.dir);
         const std::string other = e.base + "/other";
         std::filesystem::create_directories(other);
         DyingSession(other, "foreign");
         e.kept = ReadFile(other + "/" + kStore + "-wal");
         ASSERT_FALSE(e.kept.empty());
         WriteFile(e.store + "-wal", e.kept);
         e.keptAs = e.store + ".foreign-1-wal";
         e.absent = {"foreign"};
     },
     nullptr, nullptr, false, "-wal was not this store's log (another store wrote it)"},
    {"FileRestoredFromABackupBesideANewerLog",
     [](Env& e) {
         EarlierSession(e.dir);
         const std::string backup = ReadFile(e.store);
         EarlierSession(e.dir, "Poilu");  // the file moves on after the backup
         DyingSession(e.dir, "newer");
         e.kept = ReadFile(e.store + "-wal");
         ASSERT_FALSE(e.kept.empty());
         WriteFile(e.store, backup);
         e.keptAs = e.store + ".foreign-1-wal";
         e.absent = {"newer"};
     },
     nullptr, nullptr, false, "the store file has changed since the log was written"},
};

class PrefsFailureMode : public ::testing::TestWithParam<FailureMode> {
protected:
    TempDir temp;
    Env env;
    void SetUp() override {
        env.base = temp.str();
        env.dir = temp / "data";
        env.store = env.dir + "/" + kStore;
        std::filesystem::create_directories(env.dir);
    }
    void TearDown() override {
        if (env.mounted) umount2(env.dir.c_str(), MNT_DETACH);
    }
};

TEST_P(PrefsFailureMode, TheGameStartsSaysSoOnceKeepsWhatItSetAsideAndSavesEverythingAfterwards) {
    const FailureMode& m = GetParam();
    m.prepare(env);
    if (IsSkipped() || HasFatalFailure()) return;

    // The lock is held by a process of its own: SQLite's locks do not survive a fork within one process.
    pid_t holder = -1;
    int holding[2], release[2];
    ASSERT_EQ(pipe(holding), 0);
    ASSERT_EQ(pipe(release), 0);
    if (m.lockHeld) {
        PlayerPrefs::Close();
        std::fflush(nullptr);
        holder = fork();
        if (holder == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open(env.store.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(2);
            char c = 1;
            if (write(holding[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(3);
            usleep(kLockHeldMs * 1000);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(read(holding[0], &c, 1), 1) << "the other process took the lock";
    }
    int closing[2];
    ASSERT_EQ(pipe(closing), 0);
    const std::string logPath = env.base + "/game.log";
    PlayerPrefs::Close();
    std::fflush(nullptr);
    const pid_t game = fork();
    if (game == 0) {
        if (!std::freopen(logPath.c_str(), "w", stderr)) _exit(4);
        std::setvbuf(stderr, nullptr, _IONBF, 0);  // the game's end skips every flush
        if (!PlayerPrefs::Open(env.dir)) _exit(2);
        for (int n = 1; n <= kFrames; ++n) {
            if (n == kObstructAt && m.obstruct) m.obstruct(env);
            if (n == kClearAt && m.clearUp) m.clearUp(env);
            PlayFrame(n);
        }
        const char done = 1;
        if (write(closing[1], &done, 1) != 1) _exit(5);
        _exit(PlayerPrefs::Close() ? 0 : 1);
    }
    close(closing[1]);
    char done = 0;
    ASSERT_EQ(read(closing[0], &done, 1), 1) << ReadFile(logPath);
    close(closing[0]);
    if (holder > 0) {
        // The other process lets go while the game is closing; the game waits for it.
        const char c = 1;
        ASSERT_EQ(write(release[1], &c, 1), 1);
        int held = 0;
        waitpid(holder, &held, 0);
        EXPECT_TRUE(WIFEXITED(held) && WEXITSTATUS(held) == 0);
    }
    for (int fd : {holding[0], holding[1], release[0], release[1]}) close(fd);
    int status = 0;
    waitpid(game, &status, 0);
    const std::string log = ReadFile(logPath);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game started and saved everything before it closed\n" << log;

    // Said once: one line about the trouble, at most one more that saving works again.
    int about = 0, others = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(m.said) != std::string::npos)
            ++about;
        else if (line.find("saving works again") == std::string::npos)
            ++others;
    }
    EXPECT_EQ(about, 1) << log;
    EXPECT_EQ(others, 0) << log;

    if (!env.keptAs.empty()) {
        EXPECT_TRUE(ReadFile(env.keptAs) == env.kept) << env.keptAs << " holds what was set aside\n" << log;
    }

    const auto values = FileValues(env.store);
    EXPECT_EQ(values.count("frame") ? values.at("frame") : "", std::to_string(kFrames)) << log;
    EXPECT_TRUE(values.count("text") && values.at("text") == FrameText(kFrames + 1));
    for (int n = 1; n <= kFrames; ++n) {
        const std::string key = "k" + std::to_string(n);
        EXPECT_TRUE(values.count(key) && values.at(key) == FrameText(n)) << key;
    }
    for (const std::string& key : env.absent) EXPECT_EQ(values.count(key), 0u) << key;
}

std::string ModeName(const ::testing::TestParamInfo<FailureMode>& param) {
    return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(Table, PrefsFailureMode, ::testing::ValuesIn(kModes), ModeName);

// The log is copied into the file every few pages, so a store needs little more room than its own size:
// with 64 KiB free, thousands of saves all reach the file and nothing is said.
TEST_F(PrefsFailureMode, ASmallFreeSpaceIsEnoughForEverySave) {
    constexpr int kSaves = 3000;
    constexpr long kFreeBytes = 64 * 1024;
    if (!MountSmallDisk(env, "size=512k"))
        GTEST_SKIP() << "cannot mount a small disk here: " << std::strerror(errno);
    EarlierSession(env.dir);
    const std::string filler = env.dir + "/filler";
    FillDisk(filler);
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - kFreeBytes);
    const std::string logPath = env.base + "/game.log";
    const int status = RunInChild([&] {
        if (!std::freopen(logPath.c_str(), "w", stderr)) _exit(4);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        if (!PlayerPrefs::Open(env.dir)) _exit(2);
        for (int n = 1; n <= kSaves; ++n) {
            PlayerPrefs::SetInt("counter", n);
            PlayerPrefs::Flush();
        }
        _exit(PlayerPrefs::Close() ? 0 : 1);
    });
    const std::string log = ReadFile(logPath);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_EQ(log, "");
    EXPECT_EQ(FileValues(env.store)["counter"], std::to_string(kSaves));
}

}  // namespace
