// PostgresDatabase: text-format parameters through PQexecParams; a broken connection leaves the pool.
#include "PostgresDatabase.h"

#include <libpq-fe.h>

#include <string>

namespace service {
namespace {

// Runs SQL over one libpq connection, which it owns from construction to destruction. Query,
// Execute and the transaction methods go through Run, which turns a failed statement into DbError
// and otherwise hands its caller a PGresult to clear. The pool asks Healthy when a lease ends, so
// a connection that broke during a statement is not lent again.
class PostgresConnection : public DbConnection {
public:
    explicit PostgresConnection(const std::string& url) {
        conn_ = PQconnectdb(url.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
            while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
            // libpq wants PQfinish even after a failed connect, and the destructor does not run
            // when a constructor throws. The message was copied first because its buffer belongs
            // to the connection.
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError("cannot connect to the postgresql database: " + msg);
        }
        Run("SET client_min_messages TO warning", {});
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& params) override {
        PGresult* r = Run(sql, params);
        std::vector<DbRow> rows;
        int n = PQntuples(r), m = PQnfields(r);
        rows.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            // Cells start as empty strings and NULL ones are skipped, which is how NULL reads as
            // "".
            DbRow row(static_cast<size_t>(m));
            for (int j = 0; j < m; ++j)
                if (!PQgetisnull(r, i, j))
                    row[size_t(j)].assign(PQgetvalue(r, i, j), size_t(PQgetlength(r, i, j)));
            rows.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }

    int64_t Execute(const std::string& sql, const std::vector<DbValue>& params) override {
        PGresult* r = Run(sql, params);
        const char* t = PQcmdTuples(r);
        // libpq gives the count as text: "3" after an update of three rows, but "" after a
        // statement such as CREATE TABLE, which counts as 0.
        int64_t n = (t && *t) ? std::stoll(t) : 0;
        PQclear(r);
        return n;
    }

    void Begin() override { PQclear(Run("BEGIN", {})); }
    void Commit() override { PQclear(Run("COMMIT", {})); }
    void Rollback() override { PQclear(Run("ROLLBACK", {})); }
    bool Healthy() const override { return PQstatus(conn_) == CONNECTION_OK; }

private:
    PGresult* Run(const std::string& sql, const std::vector<DbValue>& params) {
        std::vector<std::string> texts;
        // values will hold pointers into these strings, so texts is filled completely before the
        // first c_str() is taken and must outlive the call.
        texts.reserve(params.size());
        for (const auto& v : params) {
            if (auto* iv = std::get_if<int64_t>(&v))
                texts.push_back(std::to_string(*iv));
            else
                texts.push_back(std::get<std::string>(v));
        }
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const auto& t : texts) {
            values.push_back(t.c_str());
            lengths.push_back(int(t.size()));
            formats.push_back(0);
        }
        // The null types array leaves the server to infer each parameter's type from the query,
        // and the final 0 asks for results as text.
        PGresult* r = PQexecParams(conn_, sql.c_str(), int(values.size()), nullptr, values.data(),
                                   lengths.data(), formats.data(), 0);
        ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            // The message lives inside the result, so it is copied before PQclear.
            std::string msg = PQresultErrorMessage(r);
            PQclear(r);
            while (!msg.empty() && msg.back() == '\n') msg.pop_back();
            throw DbError("postgresql: " + msg);
        }
        return r;
    }

    PGconn* conn_ = nullptr;
};

}  // namespace

PostgresDatabase::PostgresDatabase(std::string url, int poolSize) : Database(poolSize), url_(std::move(url)) {
    // Runs in the body because Connect reads url_, which is set by then; the virtual call already
    // reaches this class's Connect.
    Prime();
}

std::unique_ptr<DbConnection> PostgresDatabase::Connect() {
    return std::make_unique<PostgresConnection>(url_);
}

}  // namespace service
