// Service: the endpoints of the web service, each a form of text fields in and a plain-text reply out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
    };
    Service(Database& db, Outbox& outbox, Options options);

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

    Database& db_;
    Outbox& outbox_;
    Options options_;
    Credentials credentials_;
};

}  // namespace service
