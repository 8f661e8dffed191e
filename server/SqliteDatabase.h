// SqliteDatabase: the embedded default store, one file, one connection per service thread.
#pragma once
#include "Database.h"

namespace service {

class SqliteDatabase : public Database {
public:
    SqliteDatabase(std::string file, int poolSize);
    Dialect dialect() const override { return Dialect::Sqlite; }

protected:
    std::unique_ptr<DbConnection> Connect() override;

private:
    std::string file_;
    std::mutex writeMutex_;  // one writer at a time among this process's connections
};

}  // namespace service
