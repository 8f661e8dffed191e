// Load test of the web service: mixed traffic from several clients over loopback against SQLite with a
// large level table; reports rates, latencies and errors and checks that likes and plays stay exact.
//   bench_service_load [--seconds 60] [--clients 8] [--levels 100000] [--threads 8] [--cache-ms 5000]
//                      [--postgres URL]   (a fresh schema in that database instead of an SQLite file)
// Bounded: it stops by itself after the given time, and it only listens on 127.0.0.1.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/Credentials.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Outbox.h"
#include "server/Rules.h"
#include "server/Schema.h"
#include "server/Service.h"

namespace {

// User ids 1 to kCreators own the levels. The load clients' users follow directly after, so client
// 0 is user 501.
constexpr int kCreators = 500;  // users who made the levels
// Plays and likes touch only level ids 1 to 64, which makes the clients contend for the same rows.
// The lower limit of --levels is this number, so that each checked level exists.
constexpr int kTargetLevels = 64;
// A multipart boundary must not occur inside a field's value, so check this string when adding
// fields.
constexpr const char* kBoundary =
    "----firestep-load-7f3a9c";  // levels whose likes and plays are checked afterwards
const char* kWords[] = {"verdun",  "somme",    "ypres",  "marne",   "gallipoli", "isonzo",  "tannenberg",
                        "arras",   "cambrai",  "amiens", "mons",    "loos",      "jutland", "caporetto",
                        "gorlice", "brusilov", "trench", "wire",    "mud",       "gas",     "tank",
                        "mortar",  "sniper",   "bunker", "assault", "retreat",   "winter",  "desert",
                        "grass",   "snow",     "hill",   "ridge",   "river",     "wood",    "village",
                        "farm",    "crossing", "line",   "front",   "sector"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

struct Args {
    int seconds = 60, clients = 8, levels = 100000, threads = 8, cacheMs = 5000;
    std::string postgres;
};

// The values index kOpNames, kMix and the arrays in ClientResult, so a new kind of request must
// take the same place in each table, before kOps, which is the count.
enum Op { kSearchListing, kListing, kUserListing, kPlay, kLike, kProfile, kOps };
const char* kOpNames[] = {"listing search+sort", "listing, no search", "user listing",
                          "level played",        "like/unlike",        "profile"};
// Shares of the traffic, in percent.
constexpr int kMix[] = {60, 10, 10, 10, 5, 5};

// Each client thread fills a result of its own, so no lock is needed. main reads them only after
// joining the threads.
struct ClientResult {
    std::vector<uint32_t> micros[kOps];
    int64_t errors[kOps] = {};
    std::map<int64_t, int64_t> plays;  // level -> "0" replies to LevelPlayed
    std::map<int64_t, bool> liked;     // level -> this client's final like
};

// Fills a migrated, empty database in one transaction, which spares a commit per row. Ids are
// given explicitly because the clients and the final check compute them instead of looking them
// up. tokens[i] ends up belonging to user kCreators + 1 + i, the pairing Client relies on.
void Seed(service::Database& db, int levels, std::vector<std::string>& tokens, int clients) {
    auto c = db.Acquire();
    service::Credentials creds(1);
    // One hash serves all users, so the cost of hashing a password is paid once and not per row.
    const std::string hash = creds.HashPassword("load-test-password");
    const int64_t now = service::rules::Now();
    service::Transaction t(*c);
    for (int u = 1; u <= kCreators + clients; ++u) {
        std::string name = "player" + std::to_string(u);
        // $2 and $3 each fill a column and its key column, so six values serve eight columns. The
        // names and addresses are lower case already and can be their own keys.
        c->Execute(
            "INSERT INTO users (id, name, name_key, email, email_key, password_hash, picture, created) "
            "VALUES ($1, $2, $2, $3, $3, $4, $5, $6)",
            {int64_t(u), name, name + "@example.org", hash, int64_t(u % 10), now - 86400});
    }
    // The table gets only the hash of a token; the plain token goes to the client, which sends it
    // with its requests.
    for (int i = 0; i < clients; ++i) {
        std::string token = service::Credentials::NewToken();
        c->Execute("INSERT INTO tokens (hash, user_id, created) VALUES ($1, $2, $3)",
                   {service::Credentials::TokenHash(token), int64_t(kCreators + 1 + i), now});
        tokens.push_back(token);
    }
    // The fixed seed gives runs with the same --levels the same table, so their figures can be
    // compared.
    std::mt19937 rng(7);
    const std::string data = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2#12,20,1.12#3,40,0.5";
    for (int l = 1; l <= levels; ++l) {
        int creator = 1 + int(rng() % kCreators);
        std::string name = std::string(kWords[rng() % kWordCount]) + " " + kWords[rng() % kWordCount] + " " +
                           std::to_string(l);
        std::string description = std::string("a battle at the ") + kWords[rng() % kWordCount] +
                                  " near the " + kWords[rng() % kWordCount];
        // The key joins name, description and creator in lower case. The \x1f between them keeps
        // the end of one field from running into the next. A hex escape swallows all hex digits
        // after it: "player" may follow directly, but a literal starting with a to f or a digit
        // would have to be split off.
        std::string key =
            service::rules::Lower(name + "\x1f" + description + "\x1fplayer" + std::to_string(creator));
        c->Execute(
            "INSERT INTO levels (id, creator, name, description, image, data, created, likes, plays, "
            "search_key) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
            {int64_t(l), int64_t(creator), name, description, int64_t(l % 4), data, now - 86400 + l,
             int64_t(rng() % 50), int64_t(rng() % 500), key});
    }
    // The checked levels start from zero so that the final counts are plain sums.
    c->Execute("UPDATE levels SET likes = 0, plays = 0 WHERE id <= $1", {int64_t(kTargetLevels)});
    t.Commit();
}

// Sends one request at a time and waits for its reply, so the number of clients is also the
// highest number of requests under way at once. The deadline is looked at only between requests,
// so the last reply may arrive after it.
void Client(int index, int port, const std::string& token, std::chrono::steady_clock::time_point end,
            ClientResult& out) {
    httplib::Client cli("127.0.0.1", port);
    cli.set_keep_alive(true);
    // Without this, Nagle's algorithm could hold back small writes and add waiting time to the
    // latencies.
    cli.set_tcp_nodelay(true);
    // A seed per client gives each its own repeatable sequence of requests; how far it gets
    // depends on the speed of the replies.
    std::mt19937 rng(1000 + index);
    const std::string user = std::to_string(kCreators + 1 + index);
    auto item = [](const char* n, const std::string& v) { return httplib::MultipartFormData{n, v, "", ""}; };
    while (std::chrono::steady_clock::now() < end) {
        int r = int(rng() % 100), op = 0;
        // Walks the running sum of the shares until it exceeds r. For r = 75 the sum goes 60, 70,
        // 80 and op stops at 2, a user listing. The shares must add up to 100: r is at most 99, so
        // the walk ends inside the table.
        for (int acc = kMix[0]; r >= acc; acc += kMix[++op]) {
        }
        httplib::MultipartFormDataItems form;
        std::string path;
        int64_t level = 1 + int64_t(rng() % kTargetLevels);
        std::string sort = std::to_string(rng() % 4), offset = std::to_string(10 * (rng() % 3));
        switch (op) {
            // Both listings use the same page and differ only in the search field, where "empty"
            // stands for no search.
            case kSearchListing:
            case kListing:
                path = "LoadLevels.php";
                form = {item("user_id", user), item("sort", sort), item("offset", offset),
                        item("search", op == kListing ? "empty" : kWords[rng() % kWordCount]),
                        item("authentication_token", token)};
                break;
            case kUserListing:
                path = "LoadUserLevels.php";
                form = {item("signed_in_user_id", user),
                        item("clicked_user_id", std::to_string(1 + rng() % kCreators)),
                        item("sort", sort),
                        item("offset", "0"),
                        item("search", "empty"),
                        item("authentication_token", token)};
                break;
            case kPlay:
                path = "LevelPlayed.php";
                form = {item("user_id", user), item("level_id", std::to_string(level)),
                        item("authentication_token", token)};
                break;
            case kLike:
                // The first look at a level creates a false entry, so a client begins with a like
                // and then alternates. This matches the service because each client has a user to
                // itself and Seed stores no likes.
                path = out.liked[level] ? "UnlikeLevel.php" : "LikeLevel.php";
                form = {item("user_id", user), item("level_id", std::to_string(level)),
                        item("authentication_token", token)};
                break;
            default:
                path = "LoadUserProfile.php";
                form = {item("user_id", std::to_string(1 + rng() % kCreators))};
        }
        // The time covers building the body as well as the round trip.
        auto t0 = std::chrono::steady_clock::now();
        // The body is written here with a fixed boundary: the library's own picks a fresh random one per
        // request, which costs the load generator more than the service spends on the request.
        std::string body;
        for (const auto& part : form)
            body += "--" + std::string(kBoundary) + "\r\nContent-Disposition: form-data; name=\"" +
                    part.name + "\"\r\n\r\n" + part.content + "\r\n";
        body += "--" + std::string(kBoundary) + "--\r\n";
        auto res = cli.Post(("/QuillmarkServer/" + path).c_str(), body,
                            "multipart/form-data; boundary=" + std::string(kBoundary));
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                      .count();
        // Failed requests are recorded too, so they count in the rates and percentiles.
        out.micros[op].push_back(uint32_t(us));
        // res is tested first because it holds no response when the connection failed. A 200 whose
        // body is "error" is a failure as well.
        bool ok = res && res->status == 200 && res->body != "error";
        // The comma puts both assignments under the if. A play is added only when the reply is
        // "0"; another reply adds nothing and becomes an error below.
        if (ok && op == kPlay) ok = res->body == "0", out.plays[level] += ok;
        if (ok && op == kLike) {
            ok = res->body == "0";
            // The like flips only once the service has confirmed it, so the map holds what the
            // client was told, which the final check compares with the database.
            if (ok) out.liked[level] = !out.liked[level];
        }
        if (!ok) ++out.errors[op];
    }
}

// Returns milliseconds from microseconds. With 1000 samples and p = 0.5 it picks index 500, the
// 501st smallest; the min keeps p = 1 inside the vector. nth_element avoids a full sort but
// reorders the caller's vector, so nothing may depend on its order afterwards.
double Percentile(std::vector<uint32_t>& v, double p) {
    if (v.empty()) return 0;
    size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k] / 1000.0;
}

}  // namespace

// Runs service and clients in one process. The exit status is 0 when the goal is met, 1 when it is
// missed or the port can't be bound, and 2 for an unknown flag.
int main(int argc, char** argv) {
    Args a;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string f = argv[i];
        // Text that is not a number becomes 0, and the clamps then pull values to the nearest
        // limit: --clients 100 runs 64.
        int v = std::atoi(argv[i + 1]);
        if (f == "--seconds")
            a.seconds = std::clamp(v, 1, 600);
        else if (f == "--clients")
            a.clients = std::clamp(v, 1, 64);
        else if (f == "--levels")
            a.levels = std::clamp(v, kTargetLevels, 2000000);
        else if (f == "--threads")
            a.threads = std::clamp(v, 1, 64);
        else if (f == "--cache-ms")
            a.cacheMs = std::clamp(v, 0, 3600000);
        else if (f == "--postgres")
            a.postgres = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown flag %s\n", f.c_str());
            return 2;
        }
    }
    auto dir = std::filesystem::temp_directory_path() /
               ("firestep-load-" + service::Credentials::NewToken().substr(0, 8));
    std::filesystem::create_directories(dir);
    std::string url = "sqlite:" + (dir / "load.db").string(), schema;
    if (!a.postgres.empty()) {
        // The schema is created over a separate connection first. The search_path option then goes
        // into the URL, so that connections opened from it find their tables there; %3D is an
        // encoded equals sign.
        schema = "load_" + service::Credentials::NewToken().substr(0, 12);
        service::OpenDatabase(a.postgres, 1)->Acquire()->Execute("CREATE SCHEMA " + schema);
        url = a.postgres + (a.postgres.find('?') == std::string::npos ? "?" : "&") +
              "options=-csearch_path%3D" + schema;
    }
    auto db = service::OpenDatabase(url, a.threads);
    service::Migrate(*db);
    std::vector<std::string> tokens;
    auto s0 = std::chrono::steady_clock::now();
    Seed(*db, a.levels, tokens, a.clients);
    std::printf("seeded %d levels in %.1f s\n", a.levels,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count());
    service::Outbox outbox((dir / "outbox").string(), "load@localhost");
    service::Service::Options so;
    so.listingCacheMs = a.cacheMs;
    service::Service svc(*db, outbox, so);
    // Atomic because the log callback can run on several server threads at once.
    std::atomic<int64_t> logged{0};
    service::HttpServer::Options ho;
    ho.host = "127.0.0.1";
    // Port 0 lets the system choose a free one, so http.port() is meaningful only after Bind.
    ho.port = 0;
    ho.threads = a.threads;
    ho.log = [&](const std::string&) { ++logged; };  // the line is built as in service; not written
    service::HttpServer http(svc, ho);
    std::string error;
    if (!http.Bind(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::thread server([&] { http.Run(); });

    // Sized before the threads start, since they keep references to the elements and growing the
    // vector would move them.
    std::vector<ClientResult> results(size_t(a.clients));
    std::vector<std::thread> clients;
    auto start = std::chrono::steady_clock::now();
    auto end = start + std::chrono::seconds(a.seconds);
    for (int i = 0; i < a.clients; ++i)
        clients.emplace_back(Client, i, http.port(), tokens[size_t(i)], end, std::ref(results[size_t(i)]));
    for (auto& t : clients) t.join();
    // Taken after the joins, so requests that overran the deadline are divided by the time they
    // really took.
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Stop has to come before the join, which waits for Run to return.
    http.Stop();
    server.join();

    std::printf("%d clients, %d server threads, %.1f s, listing cache %d ms, %d levels\n", a.clients,
                a.threads, elapsed, a.cacheMs, a.levels);
    std::printf("%-22s %10s %9s %9s %9s %9s %7s\n", "request", "count", "req/s", "p50 ms", "p99 ms", "max ms",
                "errors");
    std::vector<uint32_t> all;
    int64_t allErrors = 0;
    double searchRate = 0, searchP99 = 0;
    int64_t searchErrors = 0;
    for (int op = 0; op < kOps; ++op) {
        std::vector<uint32_t> v;
        int64_t errors = 0;
        for (auto& r : results) {
            v.insert(v.end(), r.micros[op].begin(), r.micros[op].end());
            errors += r.errors[op];
        }
        all.insert(all.end(), v.begin(), v.end());
        allErrors += errors;
        double rate = double(v.size()) / elapsed, p99 = Percentile(v, 0.99);
        double mx = v.empty() ? 0 : *std::max_element(v.begin(), v.end()) / 1000.0;
        std::printf("%-22s %10zu %9.0f %9.2f %9.2f %9.2f %7lld\n", kOpNames[op], v.size(), rate,
                    Percentile(v, 0.5), p99, mx, (long long)errors);
        if (op == kSearchListing) searchRate = rate, searchP99 = p99, searchErrors = errors;
    }
    std::printf("%-22s %10zu %9.0f %9.2f %9.2f %9s %7lld\n", "all", all.size(), double(all.size()) / elapsed,
                Percentile(all, 0.5), Percentile(all, 0.99), "", (long long)allErrors);

    // Exactness: the stored counts of the checked levels against what the clients were told.
    int wrong = 0;
    {
        auto c = db->Acquire();
        for (int64_t level = 1; level <= kTargetLevels; ++level) {
            int64_t plays = 0, likes = 0;
            for (auto& r : results) {
                // count() is asked first because [] would insert an entry for a level the client
                // never played.
                plays += r.plays.count(level) ? r.plays[level] : 0;
                likes += r.liked.count(level) && r.liked[level];
            }
            auto row = c->Query(
                "SELECT plays, likes, (SELECT COUNT(*) FROM likes WHERE level_id = $1) FROM levels "
                "WHERE id = $1",
                {level});
            // An empty row is tested first, so the conversions never read a missing one. Likes are
            // compared twice, with the counter and with the like rows: a level left liked by three
            // clients must show 3 in both.
            if (row.empty() || std::stoll(row[0][0]) != plays || std::stoll(row[0][1]) != likes ||
                std::stoll(row[0][2]) != likes) {
                ++wrong;
                std::printf("level %lld: stored plays/likes/like rows %s/%s/%s, expected %lld/%lld\n",
                            (long long)level, row.empty() ? "-" : row[0][0].c_str(),
                            row.empty() ? "-" : row[0][1].c_str(), row.empty() ? "-" : row[0][2].c_str(),
                            (long long)plays, (long long)likes);
            }
        }
    }
    std::printf("likes and plays of %d checked levels: %s\n", kTargetLevels, wrong ? "WRONG" : "exact");
    // Rate and p99 are judged on searched listings alone, errors on all requests. As searches are
    // 60 percent of the traffic, 5000 a second means about 8300 requests in total, so 8 clients
    // must average under 1 ms each.
    bool goal = searchRate >= 5000 && searchP99 <= 20 && searchErrors == 0 && allErrors == 0 && wrong == 0;
    std::printf("goal (search+sort listing >= 5000 req/s, p99 <= 20 ms, 0 errors, exact counts): %s\n",
                goal ? "met" : "NOT met");
    std::printf("log lines built: %lld\n", (long long)logged.load());
    if (!schema.empty())
        service::OpenDatabase(a.postgres, 1)->Acquire()->Execute("DROP SCHEMA " + schema + " CASCADE");
    // With an error_code, remove_all reports a failure instead of throwing, so a leftover folder
    // doesn't change the result.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return goal ? 0 : 1;
}
