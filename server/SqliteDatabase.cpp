// SqliteDatabase: connections with prepared-statement caches; write-ahead log so readers never wait.
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace service {
namespace {

// Runs SQL on one SQLite file through several connections, each keeping its prepared statements by
// their text. Query and Execute both get a bound statement from Prepare, step it to its end and
// reset it for the next use. Execute and Begin first take a mutex shared by all connections of the
// database, so writers queue in this process, while Query takes no lock. A transaction holds that
// mutex from Begin until End.
constexpr int kBusyTimeoutMs = 10000;              // ms a writer waits for another writer before failing
constexpr int kFileChunkBytes = 16 * 1024 * 1024;  // bytes the database file grows by at a time

class SqliteConnection : public DbConnection {
public:
    SqliteConnection(const std::string& file, std::mutex& writeMutex) : writeMutex_(writeMutex) {
        // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time
        // may use it.
        int rc = sqlite3_open_v2(file.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // A failed open can still leave a handle, and the destructor does not run when a
            // constructor throws, so it is closed here.
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError("cannot open the sqlite database " + file + ": " + msg);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        Plain("PRAGMA journal_mode=WAL");
        Plain("PRAGMA synchronous=NORMAL");
        // Mapped pages are shared by all connections instead of copied into each one's cache.
        Plain("PRAGMA mmap_size=1073741824");
        // The file grows in large steps, so that the connections seldom have to map it again.
        int chunk = kFileChunkBytes;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    }
    ~SqliteConnection() override {
        // sqlite3_close refuses a connection that still has statements, so they go first.
        for (auto& [sql, st] : cache_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& params) override {
        sqlite3_stmt* st = Prepare(sql, params);
        std::vector<DbRow> rows;
        for (;;) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                int n = sqlite3_column_count(st);
                DbRow row(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    // The text is fetched before its length, because the fetch may convert the
                    // value and change its size. NULL gives no pointer and leaves the field as
                    // constructed.
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    if (t) row[size_t(i)].assign(t, size_t(sqlite3_column_bytes(st, i)));
                }
                rows.push_back(std::move(row));
            } else if (rc == SQLITE_DONE) {
                break;
            } else {
                Fail(st);
            }
        }
        sqlite3_reset(st);
        return rows;
    }

    int64_t Execute(const std::string& sql, const std::vector<DbValue>& params) override {
        // Writers of this process queue here rather than in SQLite's busy handler, which sleeps.
        std::unique_lock<std::mutex> lock;
        // Inside a transaction this connection already holds the mutex; locking it again would
        // deadlock.
        if (!tx_.owns_lock()) lock = std::unique_lock(writeMutex_);
        sqlite3_stmt* st = Prepare(sql, params);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) Fail(st);
        sqlite3_reset(st);
        // Counts the rows of the connection's latest INSERT, UPDATE or DELETE; other statements
        // leave the earlier count standing.
        return sqlite3_changes64(db_);
    }

    // Must not be called again before Commit or Rollback, as the mutex is not recursive. IMMEDIATE
    // takes SQLite's write lock at once, so a transaction that reads first cannot fail later when
    // it turns to writing.
    void Begin() override {
        tx_ = std::unique_lock(writeMutex_);
        try {
            Plain("BEGIN IMMEDIATE");
        } catch (...) {
            // Without this, a failed BEGIN would keep every other writer waiting.
            tx_ = {};
            throw;
        }
    }
    void Commit() override { End("COMMIT"); }
    void Rollback() override { End("ROLLBACK"); }

private:
    // Release lets the mutex go after the statement has run, also when it throws, so the next
    // writer starts once SQLite is done.
    void End(const char* sql) {
        struct Release {
            std::unique_lock<std::mutex>& l;
            ~Release() { l = {}; }
        } release{tx_};
        Plain(sql);
    }

    void Plain(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "unknown failure";
            sqlite3_free(err);
            throw DbError(std::string("sqlite: ") + msg);
        }
    }

    [[noreturn]] void Fail(sqlite3_stmt* st) {
        // The message is copied before the reset, since later calls on the connection may replace
        // it.
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_reset(st);
        throw DbError("sqlite: " + msg);
    }

    // Parameters are written $1, $2, ...; SQLite numbers them by first appearance, so bind by name.
    sqlite3_stmt* Prepare(const std::string& sql, const std::vector<DbValue>& params) {
        sqlite3_stmt*& st = cache_[sql];
        if (!st && sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                      nullptr) != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(db_);
            cache_.erase(sql);
            throw DbError("sqlite: " + msg);
        }
        sqlite3_clear_bindings(st);
        int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char* name = sqlite3_bind_parameter_name(st, i);
            if (!name || name[0] != '$') throw DbError("sqlite: parameter without a $number");
            // In "b = $2 AND a = $1" SQLite's index 1 is named "$2", so k is 2 and it gets
            // params[1]. A number used twice has one index and is bound once.
            size_t k = size_t(std::stoul(name + 1));
            if (k < 1 || k > params.size()) throw DbError("sqlite: parameter out of range");
            const DbValue& v = params[k - 1];
            if (auto* iv = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(st, i, *iv);
            else {
                const auto& s = std::get<std::string>(v);
                // SQLite must copy the text: the binding stays in the cached statement after the
                // caller's strings are gone.
                sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        return st;
    }

    std::mutex& writeMutex_;
    std::unique_lock<std::mutex> tx_;  // held from Begin to Commit or Rollback
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

}  // namespace

SqliteDatabase::SqliteDatabase(std::string file, int poolSize) : Database(poolSize), file_(std::move(file)) {
    // Only in this body are file_ and writeMutex_ ready and do virtual calls reach this class's
    // Connect; neither holds in the base constructor.
    Prime();
}

std::unique_ptr<DbConnection> SqliteDatabase::Connect() {
    return std::make_unique<SqliteConnection>(file_, writeMutex_);
}

}  // namespace service
