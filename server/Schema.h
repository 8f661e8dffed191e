// Schema: the versioned migrations of the service's tables, the same SQL for SQLite and PostgreSQL.
#pragma once
#include "Database.h"

namespace service {

// Brings the database to the newest schema version; safe when several services start at once.
// Returns the version reached; throws DbError.
int Migrate(Database& db);
constexpr int kSchemaVersion = 2;

}  // namespace service
