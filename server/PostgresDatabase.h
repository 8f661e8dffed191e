// PostgresDatabase: the shared store for several service processes behind one load balancer (libpq).
#pragma once
#include "Database.h"

namespace service {

class PostgresDatabase : public Database {
public:
    PostgresDatabase(std::string url, int poolSize);
    Dialect dialect() const override { return Dialect::Postgres; }

protected:
    std::unique_ptr<DbConnection> Connect() override;

private:
    std::string url_;
};

}  // namespace service
