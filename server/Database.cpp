// Database: the connection pool shared by both dialects, and the choice of dialect by address.
#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

namespace service {

// Lends pooled connections and picks the dialect from the address prefix. Acquire takes the most
// recently returned idle connection, opens one while open_ is below poolSize_, or waits on freed_
// until a lease ends. mutex_ guards idle_ and open_, and open_ counts lent and idle connections
// alike.
Database::Lease Database::Acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(this, std::move(c));
    }
    // The place is claimed before unlocking, so a slow Connect blocks nobody and other threads
    // cannot exceed the limit; a failure gives it back.
    ++open_;
    lock.unlock();
    try {
        return Lease(this, Connect());
    } catch (...) {
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
    }
}

void Database::Release(std::unique_ptr<DbConnection> c) {
    std::lock_guard lock(mutex_);
    if (c->Healthy())
        idle_.push_back(std::move(c));
    else
        --open_;
    // Wakes a waiter even after a broken connection is dropped, since the freed place lets it open
    // a new one.
    freed_.notify_one();
}

void Database::Prime() {
    auto c = Connect();
    std::lock_guard lock(mutex_);
    ++open_;
    idle_.push_back(std::move(c));
}

std::unique_ptr<Database> OpenDatabase(const std::string& url, int poolSize) {
    if (url.rfind("sqlite:", 0) == 0) {
        std::string file = url.substr(7);
        if (file.empty()) throw DbError("the sqlite address names no file (use sqlite:FILE)");
        return std::make_unique<SqliteDatabase>(file, poolSize);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(url, poolSize);
    throw DbError("unknown database address (use sqlite:FILE or postgresql://...)");
}

}  // namespace service
