// Database: the one interface the service's storage speaks, with a pool of connections behind it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace service {

// A query parameter: a whole number or a text. Queries name them $1, $2, ... in both dialects.
using DbValue = std::variant<int64_t, std::string>;
using DbRow = std::vector<std::string>;  // every column read back as text (NULL reads as "")

// Thrown for any database failure; the endpoint that meets it answers "error".
struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection; used by one thread at a time (the pool hands it out).
class DbConnection {
public:
    virtual ~DbConnection() = default;
    virtual std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& params = {}) = 0;
    // Runs a statement and returns how many rows it changed.
    virtual int64_t Execute(const std::string& sql, const std::vector<DbValue>& params = {}) = 0;
    // A write transaction; SQLite takes its write lock at once so that two writers never deadlock.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // False once the connection is known broken; the pool then drops it instead of reusing it.
    virtual bool Healthy() const { return true; }
};

class Database {
public:
    enum class Dialect { Sqlite, Postgres };
    virtual ~Database() = default;
    virtual Dialect dialect() const = 0;
    // Blocks until a connection is free. The lease gives it back when it goes.
    class Lease {
    public:
        Lease(Database* db, std::unique_ptr<DbConnection> c) : db_(db), c_(std::move(c)) {}
        Lease(Lease&&) = default;
        ~Lease() {
            if (c_) db_->Release(std::move(c_));
        }
        DbConnection* operator->() { return c_.get(); }
        DbConnection& operator*() { return *c_; }

    private:
        Database* db_;
        std::unique_ptr<DbConnection> c_;
    };
    Lease Acquire();

protected:
    explicit Database(int poolSize) : poolSize_(poolSize < 1 ? 1 : poolSize) {}
    // A new connection; throws DbError when the database cannot be reached.
    virtual std::unique_ptr<DbConnection> Connect() = 0;
    // Opens one connection at once so that a database that cannot be reached is reported at start.
    void Prime();

private:
    void Release(std::unique_ptr<DbConnection> c);
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<DbConnection>> idle_;
    int open_ = 0;
    int poolSize_;
};

// Opens "sqlite:FILE" or "postgresql://..." with a pool of the given size; throws DbError with a clear
// message when the database cannot be reached or opened.
std::unique_ptr<Database> OpenDatabase(const std::string& url, int poolSize);

// A write transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(DbConnection& c) : c_(c) { c_.Begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                c_.Rollback();
            } catch (...) {
            }
        }
    }
    void Commit() {
        c_.Commit();
        done_ = true;
    }

private:
    DbConnection& c_;
    bool done_ = false;
};

}  // namespace service
