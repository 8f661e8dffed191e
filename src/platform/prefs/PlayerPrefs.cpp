// PlayerPrefs on SQLite: the in-memory map, the dirty tracking, and the WAL-backed file behind them.
#include "platform/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

// Not thread-safe by design: prefs belong to the single game thread, so there are no locks here and the
// connection is opened without SQLite's mutexes. A process that forks must Close() first; the child must
// not reuse the parent's connection.

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// Stamped into the file header so a stray SQLite file of some other program is never taken for ours.
constexpr int kApplicationId = 0x46535046;  // "FSPF"
constexpr int kSchemaVersion = 1;
// The one object a store holds, as SQLite keeps its text. Every store ever written made it with exactly
// this statement, so anything else in a file with our header is some other schema under our name.
constexpr const char kCreateTable[] =
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// Pages in the log before they are copied into the file. Small, so that the store needs little more room
// on the disk than its own size, and a full disk is met with a log that can be reused in place.
constexpr int kCheckpointPages = 8;
constexpr long long kLogSizeLimit = 64 * 1024;  // bytes the log is cut back to when it starts over
constexpr int kOpenBusyWaitMs = 1000;           // milliseconds; loading may wait for another process
constexpr int kFrameBusyWaitMs = 2;             // milliseconds; a frame's save must not stall the frame
constexpr int kExitRetryMs = 5000;              // milliseconds Close keeps trying to save before giving up
constexpr int kExitRetryPauseMs = 50;           // milliseconds between those tries
constexpr size_t kKeysNamed = 8;                // unsaved keys a message names before "and N more"
// The record of the log this store last wrote, beside the file; see LogRecord below.
constexpr const char* kLogRecordSuffix = "-logid";
constexpr size_t kLogRecordSize = 128;  // bytes, written in place so that updating it needs no disk space
constexpr size_t kLogHeaderSize = 32;   // bytes of SQLite's log header: magic, version, page size, salts

// The stored type tag; it equals the variant index so loading and saving share one numbering.
using Value = std::variant<int, float, std::string>;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

using ValueMap = std::unordered_map<std::string, Value>;
using KeySet = std::unordered_set<std::string>;

void Log(const std::string& message) {
    std::fprintf(stderr, "firestep: prefs: %s\n", message.c_str());
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why a file could not be used. A damaged file is moved aside and replaced; anything else (no permission,
// disk full, locked) leaves the file alone and the game keeps its prefs in memory.
struct Failure {
    bool damaged;
    std::string reason;
    int code = SQLITE_ERROR;
};

// Errors that say something about the place or the moment (locks, room, rights, the disk itself) rather
// than the file. Every other error while opening or first reading the file means it is not a store of
// ours, whatever SQLite calls it ("unsupported file format" is a plain SQLITE_ERROR).
bool IsCircumstance(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// What a message says for the usual reasons a save fails, in words a player can act on.
std::string SaveReason(const Failure& f) {
    switch (f.code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program (another copy of the game?) holds the store's lock";
        default:
            return f.reason;
    }
}

// Keys may hold any bytes; a message shows them printable, so a key can never drive the terminal.
std::string Printable(const std::string& key) {
    std::string out;
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// ---- Tying the log to the file ----
// SQLite replays whatever log lies beside the file, even one of another store, or one older than a file
// restored from a backup. So after each change of the log's header and around each checkpoint, the store
// records that header and a digest of the file; before opening, a log that does not match the record is
// set aside. A checkpoint in progress may leave the file between two states, so the record says when one
// runs and the log is then trusted on its header alone. A log that starts over after a checkpoint has the
// next sequence number and first salt of the one recorded, which covers a kill before the record caught up.
// Only a log that starts from nothing gets a header nobody can foresee, so the store keeps its log from
// one session to the next (checkpointed, never deleted) and starts a new one only where there is none,
// with the record saying so first and a first change that carries no value.

using LogHeader = std::array<unsigned char, kLogHeaderSize>;

enum class LogState : int {
    Settled = 0,        // the log has the recorded header; the file has the recorded digest
    Checkpointing = 1,  // the file may be anywhere between two states; the header alone tells
    Starting = 2,       // there was no log: one with any header may appear beside the recorded file
};

struct LogRecord {
    LogState state = LogState::Settled;
    bool hasHeader = false;
    LogHeader header{};
    unsigned long long fileSize = 0, fileDigest = 0;
};

// The small files beside the store are read with plain system calls: they are read around every save and
// checkpoint, and a stream would allocate and fill a buffer larger than what it reads each time.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    // Up to size bytes from where the last read ended; fewer only at the end of the file or on an error.
    size_t Read(void* into, size_t size) {
        size_t got = 0;
        while (fd_ >= 0 && got < size) {
            const ssize_t n = ::read(fd_, static_cast<char*>(into) + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        return got;
    }

private:
    int fd_;
};

std::optional<LogHeader> ReadLogHeader(const std::string& walPath) {
    LogHeader h{};
    if (ReadOnlyFile(walPath).Read(h.data(), h.size()) != h.size()) return std::nullopt;
    return h;
}

// FNV-1a over the whole file; prefs files are small, and the digest is taken only around checkpoints.
void DigestFile(const std::string& path, unsigned long long& size, unsigned long long& digest) {
    constexpr size_t kChunk = 16 * 1024;  // bytes read at a time
    ReadOnlyFile in(path);
    unsigned char chunk[kChunk];
    size = 0;
    digest = 14695981039346656037ull;
    for (size_t n; (n = in.Read(chunk, sizeof chunk)) > 0;) {
        size += n;
        for (size_t i = 0; i < n; ++i) digest = (digest ^ chunk[i]) * 1099511628211ull;
        if (n < sizeof chunk) break;
    }
}

unsigned Word(const LogHeader& h, size_t at) {
    return (unsigned(h[at]) << 24) | (unsigned(h[at + 1]) << 16) | (unsigned(h[at + 2]) << 8) |
           unsigned(h[at + 3]);
}

// The header SQLite writes when the recorded log starts over: the same magic, version and page size, the
// checkpoint sequence and the first salt each one higher (the second salt is new and random).
bool IsNextHeader(const LogHeader& h, const LogHeader& recorded) {
    return std::equal(h.begin(), h.begin() + 12, recorded.begin()) && Word(h, 12) == Word(recorded, 12) + 1 &&
           Word(h, 16) == Word(recorded, 16) + 1;
}

std::optional<LogRecord> ReadLogRecord(const std::string& path) {
    std::string text(kLogRecordSize, '\0');
    if (ReadOnlyFile(path + kLogRecordSuffix).Read(text.data(), text.size()) != text.size())
        return std::nullopt;
    LogRecord r;
    int state = 0;
    char header[2 * kLogHeaderSize + 1] = {};
    if (std::sscanf(text.c_str(), "firestep-prefs-log 1 %d %64s %llu %llx", &state, header, &r.fileSize,
                    &r.fileDigest) != 4)
        return std::nullopt;
    if (state < 0 || state > int(LogState::Starting)) return std::nullopt;
    r.state = static_cast<LogState>(state);
    if (std::string(header) != "-") {
        if (std::strlen(header) != 2 * kLogHeaderSize) return std::nullopt;
        for (size_t i = 0; i < kLogHeaderSize; ++i) {
            unsigned byte = 0;
            if (std::sscanf(header + 2 * i, "%2x", &byte) != 1) return std::nullopt;
            r.header[i] = static_cast<unsigned char>(byte);
        }
        r.hasHeader = true;
    }
    return r;
}

// One write of a fixed size at the start of the file: never torn by a kill, and no new room on the disk.
bool WriteLogRecord(const std::string& path, const LogRecord& r) {
    std::string header = "-";
    if (r.hasHeader) {
        header.clear();
        for (unsigned char c : r.header) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", c);
            header += hex;
        }
    }
    char text[kLogRecordSize];
    std::memset(text, ' ', sizeof text);
    const int n = std::snprintf(text, sizeof text, "firestep-prefs-log 1 %d %s %llu %llx",
                                static_cast<int>(r.state), header.c_str(), r.fileSize, r.fileDigest);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof text) return false;
    text[n] = ' ';
    text[sizeof text - 1] = '\n';
    const int fd = ::open((path + kLogRecordSuffix).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok =
        ::pwrite(fd, text, sizeof text, 0) == static_cast<ssize_t>(sizeof text) && ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

LogRecord CurrentLogRecord(const std::string& path, LogState state) {
    LogRecord r;
    r.state = state;
    if (auto h = ReadLogHeader(path + "-wal")) {
        r.hasHeader = true;
        r.header = *h;
    }
    DigestFile(path, r.fileSize, r.fileDigest);
    return r;
}

// Whether another process has the store open right now: SQLite holds a shared lock on this byte of the
// index file for as long as a connection uses the log. Its log is then live and not ours to judge.
bool OpenElsewhere(const std::string& path) {
    constexpr off_t kDeadManSwitchByte = 128;  // SQLite's lock byte that every open connection holds
    const int fd = ::open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kDeadManSwitchByte;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Binds a std::string as a blob: keys and strings may hold any bytes, and a blob is stored and returned
// untouched, with no text-encoding rules applied. SQLITE_STATIC is safe because every statement is reset
// and its bindings cleared before the bound string can go away.
int BindBytes(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    return sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

class Connection {
public:
    ~Connection() { Close(); }

    bool IsOpen() const { return db_ != nullptr; }

    // Opens the file at path and loads every stored value into out. Returns why it could not.
    std::optional<Failure> Open(const std::string& path, ValueMap& out) {
        Close();
        path_ = path;
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(raw);  // SQLite hands back a handle even when opening fails; it still has to be closed.
        if (rc != SQLITE_OK) return Fail(rc, "cannot open");
        if (sqlite3_db_readonly(db_.get(), "main") == 1)
            return Failure{false, "the file is read-only", SQLITE_READONLY};
        // Another copy of the game may hold a lock for a moment. Waiting is fine while loading; see the end.
        sqlite3_busy_timeout(db_.get(), kOpenBusyWaitMs);

        // Identify the file before changing anything in it, so a foreign database is moved aside as found.
        // The full check, not the quick one: only it sees rows out of key order, and in such a file a save
        // looks for a key in the wrong place, adds it a second time, and the next load finds the old value
        // behind the new one. Prefs files are small, so the full check costs little.
        std::string check;
        if (auto failure = QueryText("PRAGMA integrity_check", check)) return failure;
        // The report can run to many lines; its first names the problem well enough for a log line.
        if (check != "ok")
            return Failure{true, "integrity check failed: " + check.substr(0, check.find('\n')),
                           SQLITE_CORRUPT};
        long long appId = 0, version = 0, objects = 0;
        if (auto failure = QueryInt("PRAGMA application_id", appId)) return failure;
        if (auto failure = QueryInt("PRAGMA user_version", version)) return failure;
        if (auto failure = QueryInt("SELECT count(*) FROM sqlite_schema", objects)) return failure;
        // A header whose write version SQLite does not know opens read-only, which shows only now that the
        // header has been read: a file that could be written is then a file of some other format.
        if (sqlite3_db_readonly(db_.get(), "main") == 1) {
            if (::access(path.c_str(), W_OK) == 0)
                return Failure{true, "its header forbids writing: an unknown format version", SQLITE_FORMAT};
            return Failure{false, "the file is read-only", SQLITE_READONLY};
        }
        const bool fresh = appId == 0 && version == 0 && objects == 0;
        if (!fresh && appId != kApplicationId) return Failure{true, "not a Firestep prefs file"};
        if (!fresh && version != kSchemaVersion)
            return Failure{true, "unknown schema version " + std::to_string(version)};

        // Check the table's shape and every row while the file is still exactly as found. A table that
        // merely accepts our statements is not enough: an extra column that refuses empty values would
        // fail every save from then on, and the player's progress would never be written again.
        if (!fresh) {
            std::string schema;
            if (auto failure = QueryText("SELECT group_concat(sql, ';') FROM sqlite_schema", schema))
                return failure;
            if (schema != kCreateTable) return Failure{true, "wrong schema", SQLITE_ERROR};
            if (auto failure = PrepareStatements()) return failure;
            if (auto failure = Load(out)) return failure;
        }

        // WAL: a commit appends to the log and is atomic; a crash mid-write leaves a torn tail that SQLite
        // discards on the next open, so the store always reopens at the last commit. synchronous=FULL
        // fsyncs the log on every commit, which also makes a commit survive power loss and OS crashes
        // (NORMAL would only guarantee that up to the last checkpoint). A Flush is only a transaction when
        // something changed, and prefs change on a handful of frames per session, so one fsync on those
        // frames is a fair price for never losing a setting the player just changed.
        // Where WAL cannot work (no shared memory, some network mounts) SQLite stays on its rollback
        // journal, which is just as crash-safe with synchronous=FULL, only slower; so any answer will do.
        std::string mode;
        if (auto failure = QueryText("PRAGMA journal_mode=WAL", mode)) return failure;
        if (auto failure = Exec("PRAGMA synchronous=FULL")) return failure;
        // Keep the log from staying at its high-water mark for the rest of the session.
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
        if (auto failure = Exec(limit.c_str())) return failure;
        // A log about to start from nothing (a new store, or one whose log is gone) is announced first.
        const bool logStarts = !ReadLogHeader(path_ + "-wal");
        if (logStarts) WriteLogRecord(path_, CurrentLogRecord(path_, LogState::Starting));

        if (fresh) {
            const std::string create[] = {
                "BEGIN IMMEDIATE",
                kCreateTable,
                "PRAGMA application_id=" + std::to_string(kApplicationId),
                "PRAGMA user_version=" + std::to_string(kSchemaVersion),
                "COMMIT",
            };
            for (const std::string& sql : create) {
                if (auto failure = Exec(sql.c_str())) {
                    Exec("ROLLBACK");
                    return failure;
                }
            }
            if (auto failure = PrepareStatements()) return failure;
            out.clear();
        }
        // Checkpoints are ours (see AfterCommit): the hook counts the log's pages and replaces SQLite's own
        // automatic checkpoint, so every change of the file is announced in the log record first.
        sqlite3_wal_hook(db_.get(), &Connection::CountLogPages, this);
        // A new log gets a header no record knows yet. Start it with a change that carries no value and
        // record it, so that the first real save already goes into a log the record names. Another
        // process holding the lock only delays that: the first save starts the log instead.
        if (logStarts && !ReadLogHeader(path_ + "-wal"))
            Exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
        recordWorks_ = WriteLogRecord(path_, CurrentLogRecord(path_, LogState::Settled));
        lastHeader_ = ReadLogHeader(path_ + "-wal");
        // A Flush runs inside a frame: rather than stall it waiting for a lock, fail fast and retry on the
        // next frame.
        sqlite3_busy_timeout(db_.get(), kFrameBusyWaitMs);
        return std::nullopt;
    }

    // How long a save may wait for another process's lock.
    void SetBusyWait(int milliseconds) {
        if (db_) sqlite3_busy_timeout(db_.get(), milliseconds);
    }

    // Writes the given changes as one transaction; on failure nothing is written. A full disk is met by
    // copying the log into the file first, so the next transaction reuses the log's room from its start.
    std::optional<Failure> Write(const ValueMap& values, const KeySet& dirty, bool wipeAll) {
        auto failure = WriteOnce(values, dirty, wipeAll);
        if (failure && ((failure->code & 0xff) == SQLITE_FULL || (failure->code & 0xff) == SQLITE_IOERR)) {
            Checkpoint();
            failure = WriteOnce(values, dirty, wipeAll);
        }
        if (!failure) AfterCommit();
        return failure;
    }

    // Copies the log into the file, telling the log record first (see ReadLogRecord).
    void Checkpoint() {
        if (!db_) return;
        // Without a record of the checkpoint, a kill during it would leave a file that no longer matches
        // the record and a log that would then be set aside: better to let the log grow.
        if (!recordWorks_ || !WriteLogRecord(path_, CurrentLogRecord(path_, LogState::Checkpointing))) {
            recordWorks_ = WriteLogRecord(path_, CurrentLogRecord(path_, LogState::Settled));
            return;
        }
        int logPages = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
        if (logPages >= 0 && copied == logPages) logPages_ = 0;
        recordWorks_ = WriteLogRecord(path_, CurrentLogRecord(path_, LogState::Settled));
        lastHeader_ = ReadLogHeader(path_ + "-wal");
    }

    std::optional<Failure> WriteOnce(const ValueMap& values, const KeySet& dirty, bool wipeAll) {
        if (auto failure = Run(begin_.get(), "cannot begin")) return failure;
        auto failure = wipeAll ? Run(eraseAll_.get(), "cannot delete all") : std::nullopt;
        for (auto key = dirty.begin(); !failure && key != dirty.end(); ++key) {
            const auto found = values.find(*key);
            if (found == values.end()) {
                BindBytes(erase_.get(), 1, *key);
                failure = Run(erase_.get(), "cannot delete");
                continue;
            }
            const Value& value = found->second;
            BindBytes(upsert_.get(), 1, *key);
            sqlite3_bind_int(upsert_.get(), 2, static_cast<int>(value.index()));
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(upsert_.get(), 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                // SQLite turns NaN into NULL; loading maps NULL back to NaN. Every float is exact as double.
                sqlite3_bind_double(upsert_.get(), 3, static_cast<double>(*f));
            } else {
                BindBytes(upsert_.get(), 3, std::get<std::string>(value));
            }
            failure = Run(upsert_.get(), "cannot write");
        }
        if (!failure) failure = Run(commit_.get(), "cannot commit");
        if (failure && !sqlite3_get_autocommit(db_.get())) Run(rollback_.get(), "cannot roll back");
        return failure;
    }

    // Closing normally checkpoints the log into the file and deletes it; for a damaged file that would
    // write into it and throw away the log, so both are left exactly as they are.
    void CloseUntouched() {
        for (StmtPtr* stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) stmt->reset();
        if (db_) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db_.reset();
        logPages_ = 0;
    }

    void Close() {
        for (StmtPtr* stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) stmt->reset();
        if (!db_) return;
        // The file gets everything, and the log stays (see ReadLogRecord): SQLite would delete it, and
        // the next session would start a log nobody can foresee.
        Checkpoint();
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db_.reset();
        logPages_ = 0;
    }

private:
    static int CountLogPages(void* self, sqlite3*, const char*, int pages) {
        static_cast<Connection*>(self)->logPages_ = pages;
        return SQLITE_OK;
    }

    // After each commit: copy the log into the file once it holds a few pages, and keep the record in
    // step when the log has started over with a new header.
    void AfterCommit() {
        if (logPages_ >= kCheckpointPages) {
            Checkpoint();
            return;
        }
        auto header = ReadLogHeader(path_ + "-wal");
        if (header != lastHeader_) {
            recordWorks_ = WriteLogRecord(path_, CurrentLogRecord(path_, LogState::Settled));
            lastHeader_ = header;
        }
    }

    // A table of the right name but the wrong shape fails here, which counts as a wrong schema.
    std::optional<Failure> PrepareStatements() {
        const std::pair<StmtPtr*, const char*> statements[] = {
            {&begin_, "BEGIN IMMEDIATE"},
            {&commit_, "COMMIT"},
            {&rollback_, "ROLLBACK"},
            {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
            {&erase_, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll_, "DELETE FROM prefs"},
        };
        for (const auto& [stmt, sql] : statements) {
            if (auto failure = Prepare(sql, *stmt, SQLITE_PREPARE_PERSISTENT)) return WrongSchema(*failure);
        }
        return std::nullopt;
    }

    Failure Fail(int rc, const std::string& what) const {
        return Failure{!IsCircumstance(rc),
                       what + ": " + (db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc)), rc};
    }

    std::optional<Failure> Prepare(const char* sql, StmtPtr& out, unsigned flags = 0) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, flags, &raw, nullptr);
        out.reset(raw);
        if (rc == SQLITE_OK) return std::nullopt;
        return Fail(rc, "cannot prepare");
    }

    // A plain SQL error preparing a statement on our table (no such table or column) means the file holds
    // some other schema under our name.
    Failure WrongSchema(Failure failure) const {
        if ((sqlite3_errcode(db_.get()) & 0xff) == SQLITE_ERROR)
            failure = Failure{true, "wrong schema", SQLITE_ERROR};
        return failure;
    }

    // Steps a statement that returns no rows and readies it for the next use.
    std::optional<Failure> Run(sqlite3_stmt* stmt, const char* what) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return std::nullopt;
        return Fail(rc, what);
    }

    std::optional<Failure> Exec(const std::string& sql) { return Exec(sql.c_str()); }
    std::optional<Failure> Exec(const char* sql) {
        StmtPtr stmt;
        if (auto failure = Prepare(sql, stmt)) return failure;
        return Run(stmt.get(), sql);
    }

    // Runs a query that yields one row of one column.
    template <typename Read>
    std::optional<Failure> QueryOne(const char* sql, Read read) {
        StmtPtr stmt;
        if (auto failure = Prepare(sql, stmt)) return failure;
        const int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW) return Fail(rc == SQLITE_DONE ? SQLITE_ERROR : rc, sql);
        read(stmt.get());
        return std::nullopt;
    }
    std::optional<Failure> QueryText(const char* sql, std::string& out) {
        return QueryOne(sql, [&](sqlite3_stmt* stmt) { out = ColumnBytes(stmt, 0); });
    }
    std::optional<Failure> QueryInt(const char* sql, long long& out) {
        return QueryOne(sql, [&](sqlite3_stmt* stmt) { out = sqlite3_column_int64(stmt, 0); });
    }

    std::optional<Failure> Load(ValueMap& out) {
        StmtPtr select;
        if (auto failure = Prepare("SELECT key, type, value FROM prefs", select))
            return WrongSchema(*failure);
        ValueMap loaded;
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            // Keys are always written as bytes. One of another type never equals the bytes a save looks up,
            // so the save would add a second row and the old one would come back at the next load.
            if (sqlite3_column_type(row, 0) != SQLITE_BLOB)
                return Failure{true, "a key not stored as bytes", SQLITE_CORRUPT};
            if (sqlite3_column_type(row, 1) != SQLITE_INTEGER)
                return Failure{true, "a type that is not a number", SQLITE_CORRUPT};
            std::string key = ColumnBytes(row, 0);
            if (loaded.count(key)) return Failure{true, "a key stored twice", SQLITE_CORRUPT};
            const long long type = sqlite3_column_int64(row, 1);
            const int stored = sqlite3_column_type(row, 2);
            // Someone editing the file by hand may write text for a string or 3 for a float; accept what
            // converts without loss and reject the rest as damage.
            if (type == kInt && stored == SQLITE_INTEGER) {
                const long long i = sqlite3_column_int64(row, 2);
                if (i < INT_MIN || i > INT_MAX)
                    return Failure{true, "an int value out of range", SQLITE_CORRUPT};
                loaded.insert_or_assign(std::move(key), Value(static_cast<int>(i)));
            } else if (type == kFloat && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
                loaded.insert_or_assign(std::move(key),
                                        Value(static_cast<float>(sqlite3_column_double(row, 2))));
            } else if (type == kFloat && stored == SQLITE_NULL) {
                loaded.insert_or_assign(std::move(key), Value(std::nanf("")));
            } else if (type == kString && (stored == SQLITE_BLOB || stored == SQLITE_TEXT)) {
                loaded.insert_or_assign(std::move(key), Value(ColumnBytes(row, 2)));
            } else {
                return Failure{true, "a value of unknown type", SQLITE_CORRUPT};
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read");
        out = std::move(loaded);
        return std::nullopt;
    }

    // Declared first so it is destroyed last: statements must be finalized before the database closes.
    DbPtr db_;
    StmtPtr begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
    std::string path_;
    int logPages_ = 0;         // pages in the log after the last commit
    bool recordWorks_ = true;  // the log record could be written last time
    std::optional<LogHeader> lastHeader_;
};

std::string DefaultDirectory() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "firestep").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "firestep").string();
    return {};
}

// Renames the file and its log and index to the first free "<file>.damaged-<n>", keeping them together so
// the damaged store can still be inspected, and so a stale log is never replayed into the new file.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + ".damaged-" + std::to_string(n);
        if (fs::exists(target, ec) || fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec))
            continue;
        fs::rename(path, target, ec);
        if (ec) break;
        for (const char* suffix : {"-wal", "-shm"}) {
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
            // An index left behind is harmless, but a log left behind would be applied to the new file.
            if (ec && std::string(suffix) == "-wal") fs::remove(path + suffix, ec);
        }
        return target;
    }
    error = ec ? ec.message() : "no free name";
    return std::nullopt;
}

// The first free "<path><tag><n>" (with its "-wal" and "-shm" free too).
std::optional<std::string> FreeName(const std::string& path, const std::string& tag) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + tag + std::to_string(n);
        if (!fs::exists(target, ec) && !fs::exists(target + "-wal", ec) && !fs::exists(target + "-shm", ec))
            return target;
    }
    return std::nullopt;
}

// Sets aside, before SQLite can replay it, a log beside the file that is not the one this store last
// wrote (see ReadLogRecord). Returns where it went, with why in `why`; nothing when the log may be used.
std::optional<std::string> SetAsideForeignLog(const std::string& path, std::string& why) {
    const std::string wal = path + "-wal";
    const auto header = ReadLogHeader(wal);
    if (!header) return std::nullopt;  // no log, or too short to hold anything SQLite would replay
    if (OpenElsewhere(path)) return std::nullopt;
    const auto record = ReadLogRecord(path);
    unsigned long long size = 0, digest = 0;
    DigestFile(path, size, digest);
    const bool sameFile = record && size == record->fileSize && digest == record->fileDigest;
    const bool sameLog =
        record && record->hasHeader && (*header == record->header || IsNextHeader(*header, record->header));
    if (!record) {
        why = "there is no record of this store writing a log";
    } else if (record->state == LogState::Starting) {
        if (sameFile) return std::nullopt;
        why = "the store file has changed since the log was started, as a file restored from a backup has";
    } else if (!sameLog) {
        why = "another store wrote it";
    } else if (record->state == LogState::Checkpointing || sameFile) {
        return std::nullopt;
    } else {
        why = "the store file has changed since the log was written, as a file restored from a backup has";
    }
    std::error_code ec;
    const auto target = FreeName(path, ".foreign-");
    // Without a place to keep it, the log still must not be replayed into this file.
    if (!target) {
        why += "; there is no free name to keep it under, so it is deleted";
        fs::remove(wal, ec);
        fs::remove(path + "-shm", ec);
        return std::string();
    }
    fs::rename(wal, *target + "-wal", ec);
    if (ec) {
        why += "; it could not be moved (" + ec.message() + "), so it is deleted";
        fs::remove(wal, ec);
        fs::remove(path + "-shm", ec);
        return std::string();
    }
    // The index describes the log that went; SQLite rebuilds it for the file alone.
    fs::remove(path + "-shm", ec);
    return *target + "-wal";
}

class Store {
public:
    ~Store() { Close(); }

    bool Open(const std::string& dir) {
        Close();
        directory_ = dir.empty() ? DefaultDirectory() : dir;
        if (directory_.empty()) {
            Log("neither XDG_DATA_HOME nor HOME is set; keeping prefs in memory only");
            return false;
        }
        std::error_code ec;
        fs::create_directories(directory_, ec);
        if (ec) {
            Log("cannot create " + directory_ + " (" + ec.message() + "); keeping prefs in memory only");
            return false;
        }
        const std::string path = (fs::path(directory_) / kFileName).string();
        ValueMap loaded;
        std::string why;
        const auto foreignLog = SetAsideForeignLog(path, why);
        auto failure = connection_.Open(path, loaded);
        if (failure && failure->damaged) {
            connection_.CloseUntouched();
            std::string error;
            const auto moved = MoveAside(path, error);
            if (!moved) {
                Log(path + " is damaged (" + failure->reason + ") and cannot be moved aside (" + error +
                    "); keeping prefs in memory only");
                return false;
            }
            // A log set aside belongs with the damaged file it was found beside.
            if (foreignLog && !foreignLog->empty() && fs::exists(*foreignLog, ec))
                fs::rename(*foreignLog, *moved + "-wal", ec);
            Log(path + " is damaged (" + failure->reason + "); moved it to " + *moved +
                " and starting with empty prefs");
            failure = connection_.Open(path, loaded);
        } else if (foreignLog) {
            Log(path + "-wal was not this store's log (" + why + ")" +
                (foreignLog->empty() ? "" : "; set it aside as " + *foreignLog) +
                " and opened the store without it");
        }
        if (failure) {
            connection_.CloseUntouched();
            Log("cannot use " + path + " (" + failure->reason + "); keeping prefs in memory only");
            return false;
        }
        values_ = std::move(loaded);
        return true;
    }

    void OpenInMemory() { Close(); }

    // Saves what is left, trying for a while when a lock or a full disk is in the way, and says plainly
    // what could not be saved. True when nothing was lost.
    bool Close() {
        bool saved = Flush();
        if (!saved) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitRetryMs);
            connection_.SetBusyWait(kExitRetryPauseMs);
            while (!saved && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kExitRetryPauseMs));
                saved = Flush();
            }
            if (!saved)
                Log("could not save " + Unsaved() + " before closing: " + SaveReason(lastFailure_) +
                    "; they are lost");
        }
        connection_.Close();
        values_.clear();
        dirty_.clear();
        wipeAll_ = false;
        failing_ = false;
        directory_.clear();
        return saved;
    }

    const std::string& Directory() const { return directory_; }

    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const {
        const auto found = values_.find(key);
        if (found == values_.end()) return defaultValue;
        // A key stored as another type reads as missing: no silent int/float/string conversions.
        const T* value = std::get_if<T>(&found->second);
        return value ? *value : defaultValue;
    }

    void Set(const std::string& key, Value value) {
        values_.insert_or_assign(key, std::move(value));
        MarkDirty(key);
    }

    bool Has(const std::string& key) const { return values_.count(key) != 0; }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (const auto& [key, value] : values_) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    PlayerPrefs::Type TypeOf(const std::string& key) const {
        const auto found = values_.find(key);
        if (found == values_.end()) return PlayerPrefs::Type::None;
        static_assert(std::variant_size_v<Value> == 3, "one type per alternative");
        switch (found->second.index()) {
            case 0:
                return PlayerPrefs::Type::Int;
            case 1:
                return PlayerPrefs::Type::Float;
            default:
                return PlayerPrefs::Type::String;
        }
    }

    void Delete(const std::string& key) {
        if (values_.erase(key) != 0) MarkDirty(key);
    }

    void DeleteAll() {
        values_.clear();
        dirty_.clear();
        wipeAll_ = connection_.IsOpen();
    }

    // True when everything is saved (or there is no file to save to).
    bool Flush() {
        if (dirty_.empty() && !wipeAll_) return true;  // The every-frame case: nothing to do.
        auto failure = connection_.Write(values_, dirty_, wipeAll_);
        if (failure) {
            // The changes stay dirty and are retried next frame; one line per outage, not one per frame.
            if (!failing_)
                Log("cannot save " + Unsaved() + " now: " + SaveReason(*failure) +
                    "; kept in memory, saving is tried again every frame");
            failing_ = true;
            lastFailure_ = *failure;
            return false;
        }
        if (failing_) Log("saving works again; every change is in the store");
        failing_ = false;
        dirty_.clear();
        wipeAll_ = false;
        return true;
    }

    // What is not saved yet, for a message: "3 changes (gold, medals, rank)".
    std::string Unsaved() const {
        std::vector<std::string> keys(dirty_.begin(), dirty_.end());
        std::sort(keys.begin(), keys.end());
        const size_t count = keys.size() + (wipeAll_ ? 1 : 0);
        std::string text = std::to_string(count) + (count == 1 ? " change (" : " changes (");
        if (wipeAll_) text += "deleting every key";
        for (size_t i = 0; i < keys.size() && i < kKeysNamed; ++i)
            text += (i || wipeAll_ ? ", " : "") + Printable(keys[i]);
        if (keys.size() > kKeysNamed) text += " and " + std::to_string(keys.size() - kKeysNamed) + " more";
        return text + ")";
    }

private:
    // Without a file there is nothing to flush to, so nothing to remember.
    void MarkDirty(const std::string& key) {
        if (connection_.IsOpen()) dirty_.insert(key);
    }

    Connection connection_;
    ValueMap values_;
    KeySet dirty_;          // Keys to write: present in values_ means upsert, absent means delete.
    bool wipeAll_ = false;  // Clear the table before applying dirty_.
    bool failing_ = false;  // The last Flush failed; keeps the log to one line per outage.
    Failure lastFailure_{false, "", SQLITE_OK};
    std::string directory_;
};

// A function-local static so other modules' static initializers may already use prefs.
Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dir) {
    return TheStore().Open(dir);
}
void PlayerPrefs::OpenInMemory() {
    TheStore().OpenInMemory();
}
bool PlayerPrefs::Close() {
    return TheStore().Close();
}
std::string PlayerPrefs::Directory() {
    return TheStore().Directory();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return TheStore().Get(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return TheStore().Get(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return TheStore().Get(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    TheStore().Set(key, Value(value));
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    TheStore().Set(key, Value(value));
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    TheStore().Set(key, Value(value));
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return TheStore().Has(key);
}
std::vector<std::string> PlayerPrefs::Keys() {
    return TheStore().Keys();
}
PlayerPrefs::Type PlayerPrefs::TypeOf(const std::string& key) {
    return TheStore().TypeOf(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    TheStore().Delete(key);
}
void PlayerPrefs::DeleteAll() {
    TheStore().DeleteAll();
}
void PlayerPrefs::Flush() {
    TheStore().Flush();
}
