// A real service on the loopback interface (SQLite or PostgreSQL) driven by the game's real client.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "SceneFixture.h"
#include "online/DatabaseManager.h"
#include "platform/HttpClient.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Outbox.h"
#include "server/Rules.h"
#include "server/Schema.h"
#include "server/Service.h"

// Owns the request routines of a test, as a screen would.
class RequestOwner : public Behaviour<RequestOwner> {};

// What reached the caller: the error text of a failed connection, or the reply body.
struct Reply {
    bool failed = false;
    std::string text;
};

// The database of one test: a fresh SQLite file, or a fresh schema of the PostgreSQL test cluster.
// The cluster's address comes from FIRESTEP_TEST_POSTGRES; without it the PostgreSQL cases fail, unless
// FIRESTEP_NO_POSTGRES=1 says that this machine has no PostgreSQL (then they are skipped).
inline std::string TestDatabaseUrl(const std::string& backend, const std::filesystem::path& dir,
                                   std::string& schema) {
    if (backend == "sqlite") return "sqlite:" + (dir / "service.db").string();
    const char* url = std::getenv("FIRESTEP_TEST_POSTGRES");
    if (!url || !*url) return "";
    // The letter prefix matters because an unquoted SQL name can't begin with a digit, which a
    // token might. On the SQLite path the schema stays empty, and TearDown takes that as nothing
    // to drop.
    schema = "t_" + service::Credentials::NewToken().substr(0, 16);
    std::string base = url;
    {
        auto db = service::OpenDatabase(base, 1);
        auto c = db->Acquire();
        c->Execute("CREATE SCHEMA " + schema);
    }
    // The added option sets the search path of each connection opened with this URL, so
    // unqualified table names resolve inside the test's schema. %3D is an encoded equals sign. A
    // base without a query gets "?options=...", one that already has "?" gets "&options=...".
    return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

inline bool PostgresOptedOut() {
    // Only the exact value "1" opts out; unset, empty or "0" leaves the PostgreSQL cases running.
    const char* v = std::getenv("FIRESTEP_NO_POSTGRES");
    return v && std::string(v) == "1";
}

class ServiceFixture : public SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    std::filesystem::path dir;
    // Declared in order of dependence: the service is built on the database and the outbox, and
    // the HTTP server on the service. Teardown has to go the other way.
    std::unique_ptr<service::Database> db;
    std::unique_ptr<service::Outbox> outbox;
    std::unique_ptr<service::Service> svc;
    std::unique_ptr<service::HttpServer> http;
    std::thread serverThread;
    // Guards logLines, which the server appends to while the test thread reads.
    std::mutex logMutex;
    std::vector<std::string> logLines;
    std::string schema, baseUrl;
    RequestOwner* owner = nullptr;
    service::Service::Options options;

    void SetUp() override {
        SceneFixture::SetUp();
        // The skip returns from this function only. A derived SetUp must check IsSkipped() itself,
        // and TearDown still runs, with an empty dir and null pointers.
        if (GetParam() == "postgresql" && PostgresOptedOut()) GTEST_SKIP() << "FIRESTEP_NO_POSTGRES=1";
        dir = std::filesystem::temp_directory_path() /
              ("firestep-online-" + service::Credentials::NewToken().substr(0, 12));
        std::filesystem::create_directories(dir);
        std::string url = TestDatabaseUrl(GetParam(), dir, schema);
        ASSERT_FALSE(url.empty()) << "FIRESTEP_TEST_POSTGRES is not set: the PostgreSQL cases need the test "
                                     "cluster (ctest starts it; FIRESTEP_NO_POSTGRES=1 skips these cases)";
        db = service::OpenDatabase(url, 4);
        service::Migrate(*db);
        outbox =
            std::make_unique<service::Outbox>((dir / "outbox").string(), "Firestep <no-reply@test.invalid>");
        options.uploadIntervalSeconds = 0;
        options.listingCacheMs = 0;  // each test reads its own writes at once
        ConfigureService(options);
        StartServer();
        owner = Make("Requests")->AddComponent<RequestOwner>();
        // The client's sign-in state is static and would otherwise carry over from the test
        // before.
        DatabaseManager::SignOut();
        DatabaseManager::sessionToken.clear();
    }

    void TearDown() override {
        // The server goes first because its threads call into the service, and the service goes
        // before the database it refers to.
        StopServer();
        svc.reset();
        if (!schema.empty()) {
            try {
                // The variable is set here, since a schema is named only after TestDatabaseUrl has
                // read a non-empty address. The test's own connections close before the drop,
                // which would wait for any lock they still held. A failure is swallowed so that
                // the remaining cleanup still runs.
                auto admin = service::OpenDatabase(std::getenv("FIRESTEP_TEST_POSTGRES"), 1);
                db.reset();
                admin->Acquire()->Execute("DROP SCHEMA " + schema + " CASCADE");
            } catch (...) {
            }
        }
        db.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        SceneFixture::TearDown();
    }

    // A service with other options over the same database (after StopServer).
    void ConfigureService(service::Service::Options o) {
        options = o;
        svc = std::make_unique<service::Service>(*db, *outbox, options);
    }
    void StartServer() {
        service::HttpServer::Options o;
        o.host = "127.0.0.1";
        // Port 0 lets the system pick a free port, so test processes running side by side don't
        // collide. The number is known only after Bind, which is why the base address is built
        // below it.
        o.port = 0;
        o.threads = 4;
        o.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        };
        http = std::make_unique<service::HttpServer>(*svc, o);
        std::string error;
        ASSERT_TRUE(http->Bind(error)) << error;
        serverThread = std::thread([this] { http->Run(); });
        baseUrl = "http://127.0.0.1:" + std::to_string(http->port());
        DatabaseManager::SetBaseAddress(baseUrl);
    }
    void StopServer() {
        // The client's kept-alive connections go first, so that the server's threads are free to end.
        HttpClient::Shutdown();
        if (http) http->Stop();
        // A test may stop the service itself before TearDown does so again, or Bind may have
        // failed before the thread began; joining then would throw. The join comes before the
        // reset because the thread is still running inside the server object.
        if (serverThread.joinable()) serverThread.join();
        http.reset();
    }
    void RestartWith(service::Service::Options o) {
        // The database and its rows survive the restart, but the port may change, so StartServer
        // gives the client the new address.
        StopServer();
        ConfigureService(o);
        StartServer();
    }

    // Starts the routine on the owner and steps frames until one callback ran.
    Reply Run(std::function<Routine(DatabaseManager::Callback, DatabaseManager::Callback)> make) {
        // Shared with both callbacks because the routine can outlive this call when the deadline
        // passes; a reference to a local would then dangle.
        auto got = std::make_shared<std::optional<Reply>>();
        owner->StartCoroutine(make(
            [got](const std::string& e) {
                *got = Reply{true, e};
            },
            [got](const std::string& s) {
                *got = Reply{false, s};
            }));
        // A guard against a hung service, not a speed check.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!got->has_value() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!got->has_value()) ADD_FAILURE() << "no reply";
        return got->value_or(Reply{true, "no reply"});
    }
    // The reply text of a request that must reach the service.
    std::string Text(std::function<Routine(DatabaseManager::Callback, DatabaseManager::Callback)> make) {
        Reply r = Run(std::move(make));
        // Only a failed connection counts here. A refusal by the service arrives as ordinary reply
        // text, so callers must compare the text themselves, as NewUser does with "0".
        EXPECT_FALSE(r.failed) << r.text;
        return r.text;
    }

    struct User {
        int id = 0;
        std::string name, email, password, token;
    };
    // Creates an account and signs in; the test then acts as this user.
    User NewUser(const std::string& name, int picture = 0) {
        User u{0, name, name + "@example.org", "password-" + name, ""};
        using D = DatabaseManager;
        std::string created = Text([&](auto e, auto s) {
            return D::CreateAccount(D::URL_CreateAccount, u.name, u.email, u.password, picture, e, s);
        });
        EXPECT_EQ(created, "0") << name;
        std::string record =
            Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, u.password, e, s); });
        auto f = Fields(record);
        EXPECT_GE(f.size(), 9u) << record;
        // The account number is field 0 and the session token field 8, so nine fields are needed.
        // A shorter record has already failed the test above, and this check keeps the indexing
        // within bounds.
        if (f.size() >= 9) {
            u.id = std::stoi(f[0]);
            u.token = f[8];
        }
        ActAs(u);
        return u;
    }
    void ActAs(const User& u) {
        // Switches user without a request by setting the client's static state. The name and email
        // address there are left alone, so a test that depends on them sets them itself.
        DatabaseManager::signedIn = true;
        DatabaseManager::userID = u.id;
        DatabaseManager::sessionToken = u.token;
    }
    static std::vector<std::string> Split(const std::string& s, char sep) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1)
            out.push_back(s.substr(start, p - start));
        // The rest after the last separator is kept even when empty: "a||b" gives "a", "", "b",
        // and an empty string gives one empty piece. The result therefore has at least one
        // element.
        out.push_back(s.substr(start));
        return out;
    }
    static std::vector<std::string> Fields(const std::string& s) { return Split(s, '|'); }

    static constexpr const char* kLevelData = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2#12,20,1.12";
    std::string Upload(const std::string& name, const std::string& description = "a level", int image = 1,
                       const std::string& data = kLevelData) {
        using D = DatabaseManager;
        return Text([&](auto e, auto s) {
            return D::UploadLevel(D::URL_UploadLevel, D::userID, name, description, image, data, e, s);
        });
    }
    std::string Levels(int sort = 0, int offset = 0, const std::string& search = "") {
        using D = DatabaseManager;
        return Text([&](auto e, auto s) {
            return D::LoadLevels(D::URL_LoadLevels, D::userID, sort, offset, search, e, s);
        });
    }
    std::string UserLevels(int creator, int sort = 0, int offset = 0, const std::string& search = "") {
        using D = DatabaseManager;
        return Text([&](auto e, auto s) {
            return D::LoadUserLevels(D::URL_LoadUserLevels, D::userID, creator, sort, offset, search, e, s);
        });
    }
    // The level numbers of a listing page, in order.
    static std::vector<int> Ids(const std::string& listing) {
        std::vector<int> ids;
        auto rows = Split(listing, '[');
        // Rows end with '[', so the piece after the last one is not a row: "12|a[7|b[" splits into
        // three pieces and yields 12 and 7. An empty listing yields no numbers. A row that doesn't
        // start with a number makes stoi throw.
        for (size_t i = 0; i + 1 < rows.size(); ++i) ids.push_back(std::stoi(Fields(rows[i])[0]));
        return ids;
    }
    using Op = Routine (*)(std::string, int, int, DatabaseManager::Callback, DatabaseManager::Callback);
    std::string Act(Op op, const std::string& url, int level) {
        return Text([&](auto e, auto s) { return op(url, DatabaseManager::userID, level, e, s); });
    }
    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex);
        return logLines;
    }
    std::vector<std::string> OutboxMessages() {
        std::vector<std::string> out;
        // Directory order is unspecified, so a test can't take the first message to be the oldest.
        for (const auto& f : std::filesystem::directory_iterator(dir / "outbox")) {
            std::ifstream in(f.path());
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back(ss.str());
        }
        return out;
    }
};

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
    // GoogleTest accepts only letters, digits and underscores in this name, so a new backend's
    // parameter must keep to them.
    return info.param;
}
