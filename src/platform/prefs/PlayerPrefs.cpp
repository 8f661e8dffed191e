// PlayerPrefs on SQLite: the in-memory map, the dirty tracking, and the WAL-backed file behind them.
#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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
};

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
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
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(raw);  // SQLite hands back a handle even when opening fails; it still has to be closed.
        if (rc != SQLITE_OK) return Fail(rc, "cannot open");
        if (sqlite3_db_readonly(db_.get(), "main") == 1) return Failure{false, "the file is read-only"};
        // Another copy of the game may hold a lock for a moment. Waiting is fine while loading; see the end.
        sqlite3_busy_timeout(db_.get(), 1000);

        // Identify the file before changing anything in it, so a foreign database is moved aside as found.
        std::string check;
        if (auto failure = QueryText("PRAGMA quick_check", check)) return failure;
        // The report can run to many lines; its first names the problem well enough for a log line.
        if (check != "ok")
            return Failure{true, "integrity check failed: " + check.substr(0, check.find('\n'))};
        long long appId = 0, version = 0, objects = 0;
        if (auto failure = QueryInt("PRAGMA application_id", appId)) return failure;
        if (auto failure = QueryInt("PRAGMA user_version", version)) return failure;
        if (auto failure = QueryInt("SELECT count(*) FROM sqlite_schema", objects)) return failure;
        const bool fresh = appId == 0 && version == 0 && objects == 0;
        if (!fresh && appId != kApplicationId) return Failure{true, "not a Firestep prefs file"};
        if (!fresh && version != kSchemaVersion)
            return Failure{true, "unknown schema version " + std::to_string(version)};

        // Check the table's shape and every row while the file is still exactly as found.
        if (!fresh) {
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
        if (auto failure = Exec("PRAGMA journal_size_limit=1048576")) return failure;

        if (fresh) {
            const std::string create[] = {
                "BEGIN IMMEDIATE",
                "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                " WITHOUT ROWID",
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
        // A Flush runs inside a frame: rather than stall it waiting for a lock, fail fast and retry on the
        // next frame.
        sqlite3_busy_timeout(db_.get(), 2);
        return std::nullopt;
    }

    // Writes the given changes as one transaction; on failure nothing is written.
    std::optional<Failure> Write(const ValueMap& values, const KeySet& dirty, bool wipeAll) {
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
        if (db_) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }

    void Close() {
        for (StmtPtr* stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) stmt->reset();
        db_.reset();  // The last connection to close checkpoints the log into the file and removes it.
    }

private:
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
        return Failure{IsDamageCode(rc),
                       what + ": " + (db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc))};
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
        if ((sqlite3_errcode(db_.get()) & 0xff) == SQLITE_ERROR) failure = Failure{true, "wrong schema"};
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
            std::string key = ColumnBytes(row, 0);
            const long long type = sqlite3_column_int64(row, 1);
            const int stored = sqlite3_column_type(row, 2);
            // Someone editing the file by hand may write text for a string or 3 for a float; accept what
            // converts without loss and reject the rest as damage.
            if (type == kInt && stored == SQLITE_INTEGER) {
                const long long i = sqlite3_column_int64(row, 2);
                if (i < INT_MIN || i > INT_MAX) return Failure{true, "an int value out of range"};
                loaded.insert_or_assign(std::move(key), Value(static_cast<int>(i)));
            } else if (type == kFloat && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
                loaded.insert_or_assign(std::move(key),
                                        Value(static_cast<float>(sqlite3_column_double(row, 2))));
            } else if (type == kFloat && stored == SQLITE_NULL) {
                loaded.insert_or_assign(std::move(key), Value(std::nanf("")));
            } else if (type == kString && (stored == SQLITE_BLOB || stored == SQLITE_TEXT)) {
                loaded.insert_or_assign(std::move(key), Value(ColumnBytes(row, 2)));
            } else {
                return Failure{true, "a value of unknown type"};
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read");
        out = std::move(loaded);
        return std::nullopt;
    }

    // Declared first so it is destroyed last: statements must be finalized before the database closes.
    DbPtr db_;
    StmtPtr begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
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
            Log(path + " is damaged (" + failure->reason + "); moved it to " + *moved +
                " and starting with empty prefs");
            failure = connection_.Open(path, loaded);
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

    void Close() {
        Flush();
        connection_.Close();
        values_.clear();
        dirty_.clear();
        wipeAll_ = false;
        failing_ = false;
        directory_.clear();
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

    void Flush() {
        if (dirty_.empty() && !wipeAll_) return;  // The every-frame case: nothing to do.
        auto failure = connection_.Write(values_, dirty_, wipeAll_);
        if (failure) {
            // The changes stay dirty and are retried next frame; one line per outage, not one per frame.
            if (!failing_)
                Log("cannot save (" + failure->reason + "); keeping changes in memory and retrying");
            failing_ = true;
            return;
        }
        if (failing_) Log("saving works again");
        failing_ = false;
        dirty_.clear();
        wipeAll_ = false;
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
void PlayerPrefs::Close() {
    TheStore().Close();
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
