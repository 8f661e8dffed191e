// Service: the endpoints of the web service, each a form of text fields in and a plain-text reply out.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Credentials.h"
#include "Database.h"
#include "Outbox.h"

namespace service {

using Form = std::unordered_map<std::string, std::string>;

class Service {
public:
    struct Options {
        int64_t uploadIntervalSeconds = 120;
        int hashWorkers = 2;
        int reportsToHide = 5;  // different reporters after which a level leaves the listings
        int pageSize = 10;      // rows of one listing page
        // How long a listing page may be served from memory (ms; 0 turns the cache off). A new, deleted or
        // hidden level clears it at once; likes and plays reach a cached page within this time.
        int listingCacheMs = 5000;
    };
    Service(Database& db, Outbox& outbox, Options options);
    ~Service();

    // The reply to one request of an endpoint ("SignIn.php" ...). Never throws: a database failure or a
    // form without the endpoint's fields answers "error".
    std::string Handle(std::string_view endpoint, const Form& form);
    // True when the database answers.
    bool Healthy();
    // The file names of every endpoint, under the service's folder.
    static std::vector<std::string> Endpoints();
    static constexpr const char* kFolder = "/QuillmarkServer/";

private:
    using Handler = std::string (Service::*)(DbConnection&, const Form&);
    static const std::unordered_map<std::string_view, Handler>& Table();

    std::string SignIn(DbConnection&, const Form&);
    std::string CreateAccount(DbConnection&, const Form&);
    std::string CreateToken(DbConnection&, const Form&);
    std::string AutoSignIn(DbConnection&, const Form&);
    std::string SaveCloud(DbConnection&, const Form&);
    std::string ResetPassword(DbConnection&, const Form&);
    std::string ChangePassword(DbConnection&, const Form&);
    std::string DeleteAccount(DbConnection&, const Form&);
    std::string Like(DbConnection&, const Form&);
    std::string Unlike(DbConnection&, const Form&);
    std::string Favorite(DbConnection&, const Form&);
    std::string Unfavorite(DbConnection&, const Form&);
    std::string Played(DbConnection&, const Form&);
    std::string HasLiked(DbConnection&, const Form&);
    std::string HasReported(DbConnection&, const Form&);
    std::string Report(DbConnection&, const Form&);
    std::string Upload(DbConnection&, const Form&);
    std::string LoadLevels(DbConnection&, const Form&);
    std::string LoadUserLevels(DbConnection&, const Form&);
    std::string LoadProfile(DbConnection&, const Form&);
    std::string DeleteLevel(DbConnection&, const Form&);

    // The account record; the token goes between the counters and the cloud part when given.
    std::string AccountRecord(DbConnection&, int64_t user, const std::string* token);
    std::string IssueToken(DbConnection&, int64_t user);
    // True when the form's "authentication_token" is a live token of this user.
    bool Owns(DbConnection&, int64_t user, const Form&);
    bool LevelExists(DbConnection&, int64_t level);
    // Adds or removes one (user, level) pair of likes, favourites or reports; "0" changed, "1" already so.
    std::string Toggle(DbConnection&, const Form&, const char* table, bool add);
    std::string HasPair(DbConnection&, const Form&, const char* table);
    std::string Listing(DbConnection&, int64_t viewer, bool viewerKnown, const int64_t* creator,
                        const Form& form);
    void DeleteLevelRows(DbConnection&, int64_t level);
    // Listings change their rows: cached pages are void.
    void LevelsChanged() { ++generation_; }

    // One cached page: its rows without the viewer's columns, and the total of all pages.
    struct Page {
        std::vector<DbRow> rows;
        int64_t total = 0;
        std::chrono::steady_clock::time_point made;
        uint64_t generation = 0;
        std::atomic<bool> refreshing{false};
    };
    // What a page is made from: the filter (SQL with its parameters), the order and the offset.
    struct PageQuery {
        std::string key, where;
        std::vector<DbValue> params;
        int64_t sort = 0, offset = 0;
        bool searching = false;
    };
    std::shared_ptr<Page> BuildPage(DbConnection&, const PageQuery&);
    std::shared_ptr<Page> FindPage(const std::string& key);
    void StorePage(const std::string& key, std::shared_ptr<Page> page);
    // Old pages are rebuilt here, off the request threads, while requests keep getting the old page.
    void RefreshLoop();
    std::mutex refreshMutex_;
    std::condition_variable refreshWake_;
    std::deque<PageQuery> refreshQueue_;
    bool refreshQuit_ = false;
    std::thread refresher_;
    std::shared_mutex cacheMutex_;
    std::unordered_map<std::string, std::shared_ptr<Page>> cache_;
    std::atomic<uint64_t> generation_{0};

    Database& db_;
    Outbox& outbox_;
    Options options_;
    Credentials credentials_;
};

}  // namespace service
