// Service: every query is parameterised; texts from players only ever travel as parameters.
#include "Service.h"

#include <cstring>

#include "Rules.h"

namespace service {
namespace {

using rules::ParseId;

// Returns a pointer into the form, or null when the field is absent, so callers can tell a missing
// field from an empty one. The pointer lives no longer than the form.
const std::string* Field(const Form& f, const char* name) {
    auto it = f.find(name);
    return it == f.end() ? nullptr : &it->second;
}

// A missing field and one that ParseId refuses both give nullopt. Since ParseId takes no sign,
// callers test just the upper bound of a value.
std::optional<int64_t> IdField(const Form& f, const char* name) {
    const std::string* v = Field(f, name);
    return v ? ParseId(*v) : std::nullopt;
}

// Reads a number column from its text. Empty text counts as 0; text that is no number makes stoll
// throw, which Handle turns into "error".
int64_t Int(const std::string& s) {
    return s.empty() ? 0 : std::stoll(s);
}
constexpr size_t kCachedPagesMax = 20000;  // pages kept in memory before the cache starts afresh

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// Indexed by the "sort" field, so a new order also needs the bound in Listing raised. The id
// breaks ties: levels with equal likes keep one fixed order, and paging by offset neither repeats
// nor skips them while the data stands still.
const char* kOrders[] = {
    " ORDER BY l.created DESC, l.id DESC",  // 0 newest first
    " ORDER BY l.likes DESC, l.id DESC",    // 1 most liked
    " ORDER BY l.plays DESC, l.id DESC",    // 2 most played
    " ORDER BY l.created ASC, l.id ASC",    // 3 oldest first
};

}  // namespace

Service::Service(Database& db, Outbox& outbox, Options options)
    : db_(db), outbox_(outbox), options_(options), credentials_(options.hashWorkers) {
    // Without a cache there is nothing to refresh, so no thread starts and the destructor finds
    // refresher_ not joinable.
    if (options_.listingCacheMs > 0) refresher_ = std::thread([this] { RefreshLoop(); });
}

Service::~Service() {
    {
        // The flag is set under the mutex that the wait uses. Otherwise it could change between
        // the refresher's test and its sleep, the wake-up would be lost and join would hang.
        std::lock_guard lock(refreshMutex_);
        refreshQuit_ = true;
    }
    refreshWake_.notify_all();
    // Waits for a page build under way to end, because the loop uses db_ and the cache, which must
    // outlive it.
    if (refresher_.joinable()) refresher_.join();
}

// Body of the refresher thread: takes one stale page query at a time from the queue that Listing
// fills, and puts the rebuilt page in the cache under the same key.
void Service::RefreshLoop() {
    for (;;) {
        PageQuery q;
        {
            std::unique_lock lock(refreshMutex_);
            refreshWake_.wait(lock, [&] { return refreshQuit_ || !refreshQueue_.empty(); });
            // Quitting is tested before the queue, so pages still waiting at shutdown are dropped
            // rather than built.
            if (refreshQuit_) return;
            q = std::move(refreshQueue_.front());
            refreshQueue_.pop_front();
        }
        try {
            // The queue lock is already released here, so requests can add queries while this
            // build runs. The connection is taken per page and given up before the next wait, so
            // an idle refresher holds none.
            auto c = db_.Acquire();
            StorePage(q.key, BuildPage(*c, q));
        } catch (const std::exception&) {
            // The old page stays and a later request asks again.
            if (auto old = FindPage(q.key)) old->refreshing = false;
        }
    }
}

const std::unordered_map<std::string_view, Service::Handler>& Service::Table() {
    // Built once, on first use. The keys are views of string literals, which live as long as the
    // program; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, Handler> table = {
        {"SignIn.php", &Service::SignIn},
        {"CreateAccount.php", &Service::CreateAccount},
        {"CreateSignInAuthenticationToken.php", &Service::CreateToken},
        {"AutoSignIn.php", &Service::AutoSignIn},
        {"SaveLocalDataToCloud.php", &Service::SaveCloud},
        {"ResetPassword.php", &Service::ResetPassword},
        {"ChangePassword.php", &Service::ChangePassword},
        {"DeleteAccount.php", &Service::DeleteAccount},
        {"LikeLevel.php", &Service::Like},
        {"UnlikeLevel.php", &Service::Unlike},
        {"FavoriteLevel.php", &Service::Favorite},
        {"UnfavoriteLevel.php", &Service::Unfavorite},
        {"LevelPlayed.php", &Service::Played},
        {"HasUserLikedLevel.php", &Service::HasLiked},
        {"HasUserReportedLevel.php", &Service::HasReported},
        {"ReportLevel.php", &Service::Report},
        {"UploadLevel.php", &Service::Upload},
        {"LoadLevels.php", &Service::LoadLevels},
        {"LoadUserLevels.php", &Service::LoadUserLevels},
        {"LoadUserProfile.php", &Service::LoadProfile},
        {"DeleteLevel.php", &Service::DeleteLevel},
    };
    return table;
}

// Reads the names from the table that Handle dispatches on, so the two cannot drift apart. The
// order is that of a hash map and means nothing.
std::vector<std::string> Service::Endpoints() {
    std::vector<std::string> names;
    for (const auto& [name, h] : Table()) names.emplace_back(name);
    return names;
}

// Runs one request: finds the handler, lends it a connection for the whole call and returns its
// reply text. An unknown endpoint is answered before a connection is taken. Exceptions from the
// database or from number parsing end here as "error", so handlers let them pass.
std::string Service::Handle(std::string_view endpoint, const Form& form) {
    auto it = Table().find(endpoint);
    if (it == Table().end()) return "error";
    try {
        auto c = db_.Acquire();
        return (this->*(it->second))(*c, form);
    } catch (const std::exception&) {
        return "error";
    }
}

// Makes a real round trip, so both a failure to get a connection and a connection that no longer
// answers count as unhealthy.
bool Service::Healthy() {
    try {
        auto c = db_.Acquire();
        auto rows = c->Query("SELECT 1");
        return rows.size() == 1 && rows[0][0] == "1";
    } catch (const std::exception&) {
        return false;
    }
}

// ---- accounts

bool Service::Owns(DbConnection& c, int64_t user, const Form& f) {
    // The token must belong to the very user named in the request; a valid token of somebody else
    // gives false. Tokens are looked up by hash, and a token that is not 64 characters long is
    // refused without a query.
    const std::string* token = Field(f, "authentication_token");
    if (!token || token->size() != 64) return false;
    auto rows = c.Query("SELECT user_id FROM tokens WHERE hash = $1", {Credentials::TokenHash(*token)});
    return !rows.empty() && Int(rows[0][0]) == user;
}

// Stores the hash alone and hands the token itself to the caller, so this is the one moment it can
// be sent out. Earlier tokens of the user stay valid, which lets several devices be signed in.
std::string Service::IssueToken(DbConnection& c, int64_t user) {
    std::string token = Credentials::NewToken();
    c.Execute("INSERT INTO tokens (hash, user_id, created) VALUES ($1, $2, $3)",
              {Credentials::TokenHash(token), user, rules::Now()});
    return token;
}

// Joins the reply of both sign-in paths: eight account fields, then the token if one is passed,
// then seven cloud fields if a cloud copy exists. With a cloud copy that makes 16 fields after
// SignIn and 15 after AutoSignIn. Clients read by position, so the order must not change.
std::string Service::AccountRecord(DbConnection& c, int64_t user, const std::string* token) {
    auto u = c.Query("SELECT id, name, created, picture, email FROM users WHERE id = $1", {user});
    if (u.empty()) return "error";
    // COALESCE is needed because SUM over no rows is NULL; a user without levels gets 0 for both
    // sums.
    auto n = c.Query(
        "SELECT COUNT(*), COALESCE(SUM(likes), 0), COALESCE(SUM(plays), 0) FROM levels "
        "WHERE creator = $1",
        {user});
    std::string r = u[0][0] + "|" + u[0][1] + "|" + rules::FormatUtc(Int(u[0][2])) + "|" + u[0][3] + "|" +
                    u[0][4] + "|" + n[0][0] + "|" + n[0][1] + "|" + n[0][2];
    if (token) r += "|" + *token;
    auto cloud = c.Query(
        "SELECT synced, save_data, play_time, highscores, campaigns, levels_completed, "
        "local_levels FROM clouds WHERE user_id = $1",
        {user});
    if (!cloud.empty()) {
        r += "|" + rules::FormatUtc(Int(cloud[0][0]));
        // Starts at 1 because column 0, the time of the save, was already added as a formatted
        // date. SaveCloud refuses "|" in these texts, so they cannot shift the fields.
        for (size_t i = 1; i < cloud[0].size(); ++i) r += "|" + cloud[0][i];
    }
    return r;
}

std::string Service::SignIn(DbConnection& c, const Form& f) {
    const std::string *email = Field(f, "email"), *password = Field(f, "password");
    if (!email || !password) return "error";
    auto rows = c.Query("SELECT id, password_hash FROM users WHERE email_key = $1", {rules::Lower(*email)});
    // An unknown address and a wrong password give the same reply, "1"; "error" is kept for
    // missing fields and failures.
    if (rows.empty() || !credentials_.VerifyPassword(rows[0][1], *password)) return "1";
    int64_t user = Int(rows[0][0]);
    std::string token = IssueToken(c, user);
    return AccountRecord(c, user, &token);
}

std::string Service::AutoSignIn(DbConnection& c, const Form& f) {
    const std::string* token = Field(f, "authentication_token");
    if (!token) return "error";
    if (token->size() != 64) return "1";
    auto rows = c.Query("SELECT user_id FROM tokens WHERE hash = $1", {Credentials::TokenHash(*token)});
    if (rows.empty()) return "1";
    // Passes no token, so the record leaves that field out: the client already holds the token it
    // has just sent.
    return AccountRecord(c, Int(rows[0][0]), nullptr);
}

std::string Service::CreateAccount(DbConnection& c, const Form& f) {
    const std::string *name = Field(f, "username"), *email = Field(f, "email"),
                      *password = Field(f, "password");
    auto picture = IdField(f, "profile_picture");
    if (!name || !email || !password || !picture || *picture > rules::kPictureMax) return "error";
    // The length is checked on the stripped name, the one that is stored. A name made up of
    // separators alone becomes empty and is refused.
    std::string clean = rules::StripSeparators(*name);
    auto nameLength = rules::Utf8Length(clean);
    auto passwordLength = rules::Utf8Length(*password);
    if (!nameLength || *nameLength == 0 || *nameLength > rules::kUserNameMax) return "error";
    if (!rules::ValidEmail(*email)) return "error";
    // The minimum counts characters and the maximum counts bytes. "ééé" takes 6 bytes but has 3
    // characters, so it is too short; the byte limit bounds the work of hashing.
    if (!passwordLength || *passwordLength < rules::kPasswordMin || password->size() > rules::kPasswordMax)
        return "error";
    std::string nameKey = rules::Lower(clean), emailKey = rules::Lower(*email);
    // Replies "1" for a taken name, "2" for a taken address and empty text when both are free. It
    // compares the lower-case keys, so "Anna" and "ANNA" are the same name. It is a lambda because
    // it runs twice: before the hashing and after a failed insert.
    auto taken = [&]() -> std::string {
        if (!c.Query("SELECT 1 FROM users WHERE name_key = $1", {nameKey}).empty()) return "1";
        if (!c.Query("SELECT 1 FROM users WHERE email_key = $1", {emailKey}).empty()) return "2";
        return "";
    };
    if (auto t = taken(); !t.empty()) return t;
    std::string hash = credentials_.HashPassword(*password);
    if (hash.empty()) return "error";
    try {
        c.Execute(
            "INSERT INTO users (name, name_key, email, email_key, password_hash, picture, created) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {clean, nameKey, *email, emailKey, hash, *picture, rules::Now()});
    } catch (const DbError&) {
        // Someone took the name or the address while the password was being hashed.
        if (auto t = taken(); !t.empty()) return t;
        // Both are still free, so the insert failed for another reason; Handle answers "error".
        throw;
    }
    return "0";
}

std::string Service::CreateToken(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    if (!user || !Owns(c, *user, f)) return "error";
    // An existing token earns a further one; the one sent stays valid.
    return IssueToken(c, *user);
}

std::string Service::SaveCloud(DbConnection& c, const Form& f) {
    // The order must match the columns from save_data to local_levels in the INSERT below: values
    // holds the user and the time first, so names[0] becomes $3 and names[5] becomes $8.
    static const char* names[] = {"save_data",
                                  "save_data_total_play_time",
                                  "save_data_survival_highscores",
                                  "save_data_campaigns_unlocked",
                                  "save_data_campaign_levels_completed",
                                  "save_data_local_creative_levels"};
    auto user = IdField(f, "user_id");
    if (!user) return "error";
    std::vector<DbValue> values{*user, rules::Now()};
    for (const char* n : names) {
        const std::string* v = Field(f, n);
        if (!v) return "error";
        // Compares pointers, not text, which works because n is itself an element of the array.
        // The local levels get the larger limit.
        size_t limit = n == names[5] ? rules::kCloudLevelsMax : rules::kCloudFieldMax;
        // A "|" could not be given back inside the account record, so it is refused rather than mangled.
        if (v->size() > limit || v->find('|') != std::string::npos) return "error";
        values.emplace_back(*v);
    }
    if (!Owns(c, *user, f)) return "error";
    // One row per user: the first save inserts it and later ones overwrite every column, so an
    // older copy is not kept.
    c.Execute(
        "INSERT INTO clouds (user_id, synced, save_data, play_time, highscores, campaigns, levels_completed, "
        "local_levels) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (user_id) DO UPDATE SET "
        "synced = excluded.synced, save_data = excluded.save_data, play_time = excluded.play_time, "
        "highscores = excluded.highscores, campaigns = excluded.campaigns, "
        "levels_completed = excluded.levels_completed, local_levels = excluded.local_levels",
        values);
    return "0";
}

std::string Service::ResetPassword(DbConnection& c, const Form& f) {
    const std::string* email = Field(f, "email");
    if (!email) return "error";
    auto rows = c.Query("SELECT id, email, name FROM users WHERE email_key = $1", {rules::Lower(*email)});
    if (rows.empty()) return "1";
    std::string password = Credentials::NewPassword();
    std::string hash = credentials_.HashPassword(password);
    if (hash.empty()) return "error";
    int64_t user = Int(rows[0][0]);
    {
        // The new hash and the removal of the user's tokens are committed together, so no earlier
        // sign-in outlives the old password. The hashing is done beforehand to keep the
        // transaction short.
        Transaction t(c);
        c.Execute("UPDATE users SET password_hash = $1 WHERE id = $2", {hash, user});
        c.Execute("DELETE FROM tokens WHERE user_id = $1", {user});
        t.Commit();
    }
    // Goes to the address stored with the account, not to the text typed in the request, which may
    // differ in case.
    if (!outbox_.Send(rows[0][1], "Your new Firestep password",
                      "Hello " + rows[0][2] + ",\n\nyour password was reset. Your new password is:\n\n    " +
                          password + "\n\nSign in with it and change it on your account page.\n"))
        return "error";
    return "0";
}

std::string Service::ChangePassword(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    const std::string *current = Field(f, "current_password"), *next = Field(f, "new_password");
    if (!user || !current || !next) return "error";
    auto rows = c.Query("SELECT password_hash FROM users WHERE id = $1", {*user});
    // Tested before Owns because deleting an account also deletes its tokens: the other way round,
    // a deleted user would get "error" and not "2".
    if (rows.empty()) return "2";
    if (!Owns(c, *user, f)) return "error";
    auto length = rules::Utf8Length(*next);
    if (!length || *length < rules::kPasswordMin || next->size() > rules::kPasswordMax) return "error";
    // A valid token is not enough; the current password is asked for as well, and "1" means it was
    // wrong.
    if (!credentials_.VerifyPassword(rows[0][0], *current)) return "1";
    std::string hash = credentials_.HashPassword(*next);
    if (hash.empty()) return "error";
    Transaction t(c);
    c.Execute("UPDATE users SET password_hash = $1 WHERE id = $2", {hash, *user});
    // Removes the token of this very request too, so the client must sign in again with the new
    // password.
    c.Execute("DELETE FROM tokens WHERE user_id = $1", {*user});
    t.Commit();
    return "0";
}

// Clears what other tables hold about a level. The level's own row is left to the caller, which
// should run both inside one transaction.
void Service::DeleteLevelRows(DbConnection& c, int64_t level) {
    c.Execute("DELETE FROM likes WHERE level_id = $1", {level});
    c.Execute("DELETE FROM favourites WHERE level_id = $1", {level});
    c.Execute("DELETE FROM reports WHERE level_id = $1", {level});
}

std::string Service::DeleteAccount(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    const std::string* email = Field(f, "user_email");
    if (!user || !email || !Owns(c, *user, f)) return "error";
    // Address and name are read now because the farewell mail needs them after the row is gone.
    // The typed address must also match the account, as a confirmation on top of the token.
    auto rows = c.Query("SELECT email, email_key, name FROM users WHERE id = $1", {*user});
    if (rows.empty() || rows[0][1] != rules::Lower(*email)) return "error";
    {
        Transaction t(c);
        // The user's likes and reports on other levels go, and the counts they made with them.
        c.Execute(
            "UPDATE levels SET likes = likes - 1 WHERE id IN (SELECT level_id FROM likes WHERE user_id = $1)",
            {*user});
        // Both counter updates find their levels through the user's rows in likes and reports, so
        // they must run before those rows are deleted. The right-hand sides see the old count,
        // hence "reports - 1" twice. With reportsToHide at 3 and reviewed 0, a level with 3
        // reports drops to 2 and is shown again.
        c.Execute(
            "UPDATE levels SET reports = reports - 1, hidden = CASE WHEN reports - 1 >= $2 AND reviewed = 0 "
            "THEN 1 ELSE 0 END WHERE id IN (SELECT level_id FROM reports WHERE user_id = $1)",
            {*user, int64_t(options_.reportsToHide)});
        c.Execute("DELETE FROM likes WHERE user_id = $1", {*user});
        c.Execute("DELETE FROM favourites WHERE user_id = $1", {*user});
        c.Execute("DELETE FROM reports WHERE user_id = $1", {*user});
        for (const auto& level : c.Query("SELECT id FROM levels WHERE creator = $1", {*user}))
            DeleteLevelRows(c, Int(level[0]));
        c.Execute("DELETE FROM levels WHERE creator = $1", {*user});
        c.Execute("DELETE FROM tokens WHERE user_id = $1", {*user});
        c.Execute("DELETE FROM clouds WHERE user_id = $1", {*user});
        c.Execute("DELETE FROM users WHERE id = $1", {*user});
        t.Commit();
    }
    LevelsChanged();
    // Sent after the commit, and its result is ignored: the deletion stands whether or not the
    // mail can be sent.
    outbox_.Send(rows[0][0], "Your Firestep account was deleted",
                 "Hello " + rows[0][2] +
                     ",\n\nyour account, its levels and its cloud copy have been deleted as you asked.\n");
    return "0";
}

// ---- levels: single actions

bool Service::LevelExists(DbConnection& c, int64_t level) {
    return !c.Query("SELECT 1 FROM levels WHERE id = $1", {level}).empty();
}

// Adds or removes one user-level pair and keeps the level's counter in step with the rows. Replies
// "0" when a row changed and "1" when there was nothing to do, such as a second like. The table
// name is joined into the SQL, so it must be a constant from the code, as in the callers below,
// and not text from a form.
std::string Service::Toggle(DbConnection& c, const Form& f, const char* table, bool add) {
    auto user = IdField(f, "user_id");
    auto level = IdField(f, "level_id");
    if (!user || !level || !Owns(c, *user, f)) return "error";
    const std::string t = table;
    Transaction tx(c);
    if (!LevelExists(c, *level)) return "error";
    int64_t changed =
        add ? c.Execute("INSERT INTO " + t + " (user_id, level_id) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                        {*user, *level})
            : c.Execute("DELETE FROM " + t + " WHERE user_id = $1 AND level_id = $2", {*user, *level});
    // The counter moves just when a row was really added or removed. Without this test, liking
    // twice would count 2 for one row.
    if (changed > 0 && t == "likes")
        c.Execute(add ? "UPDATE levels SET likes = likes + 1 WHERE id = $1"
                      : "UPDATE levels SET likes = likes - 1 WHERE id = $1",
                  {*level});
    // Here the count is compared before it is stored: with reportsToHide at 3, the report that
    // finds 2 makes 3 and hides the level. A level with reviewed set keeps its hidden value
    // however many reports come in.
    if (changed > 0 && t == "reports")
        c.Execute(
            "UPDATE levels SET reports = reports + 1, hidden = CASE WHEN reports + 1 >= $2 AND reviewed = 0 "
            "THEN 1 ELSE hidden END WHERE id = $1",
            {*level, int64_t(options_.reportsToHide)});
    tx.Commit();
    // A report can hide a level, so the listings are told, and after the commit, when other
    // connections can read the change. Likes do not do this; cached pages show the new count once
    // they are rebuilt.
    if (changed > 0 && t == "reports") LevelsChanged();
    return changed > 0 ? "0" : "1";
}

std::string Service::Like(DbConnection& c, const Form& f) {
    return Toggle(c, f, "likes", true);
}
std::string Service::Unlike(DbConnection& c, const Form& f) {
    return Toggle(c, f, "likes", false);
}
std::string Service::Favorite(DbConnection& c, const Form& f) {
    return Toggle(c, f, "favourites", true);
}
std::string Service::Unfavorite(DbConnection& c, const Form& f) {
    return Toggle(c, f, "favourites", false);
}
std::string Service::Report(DbConnection& c, const Form& f) {
    return Toggle(c, f, "reports", true);
}

// Tells whether the pair exists, as "true" or "false". An unknown level gives "error" instead of
// "false". As in Toggle, the table name must be a constant.
std::string Service::HasPair(DbConnection& c, const Form& f, const char* table) {
    auto user = IdField(f, "user_id");
    auto level = IdField(f, "level_id");
    if (!user || !level || !Owns(c, *user, f) || !LevelExists(c, *level)) return "error";
    return Bool(!c.Query(std::string("SELECT 1 FROM ") + table + " WHERE user_id = $1 AND level_id = $2",
                         {*user, *level})
                     .empty());
}

std::string Service::HasLiked(DbConnection& c, const Form& f) {
    return HasPair(c, f, "likes");
}
std::string Service::HasReported(DbConnection& c, const Form& f) {
    return HasPair(c, f, "reports");
}

std::string Service::Played(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    auto level = IdField(f, "level_id");
    if (!user || !level || !Owns(c, *user, f)) return "error";
    // The database does the addition in one statement, so plays arriving at once are all counted.
    // No row changed means there is no such level.
    return c.Execute("UPDATE levels SET plays = plays + 1 WHERE id = $1", {*level}) > 0 ? "0" : "error";
}

std::string Service::DeleteLevel(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    auto level = IdField(f, "level_id");
    if (!user || !level || !Owns(c, *user, f)) return "error";
    Transaction t(c);
    // The creator is tested in the DELETE itself, so a level of another user and a missing level
    // both change 0 rows and give "error".
    if (c.Execute("DELETE FROM levels WHERE id = $1 AND creator = $2", {*level, *user}) == 0) return "error";
    DeleteLevelRows(c, *level);
    t.Commit();
    LevelsChanged();
    return "0";
}

std::string Service::Upload(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    auto image = IdField(f, "level_image");
    const std::string *name = Field(f, "level_name"), *description = Field(f, "level_description"),
                      *data = Field(f, "level_data");
    // A missing level_image is an "error", while one that is present but unreadable or above the
    // limit leads to "2" below. IdField returns nullopt for both, hence the separate look at the
    // field.
    if (!user || !name || !description || !data || !Field(f, "level_image")) return "error";
    if (!Owns(c, *user, f)) return "error";
    std::string cleanName = rules::StripSeparators(*name),
                cleanDescription = rules::StripSeparators(*description);
    auto nameLength = rules::Utf8Length(cleanName), descriptionLength = rules::Utf8Length(cleanDescription);
    // Content is checked before the upload interval is taken, so a refused level does not cost the
    // player the wait. The name needs at least one character after stripping; the description may
    // be empty.
    if (!nameLength || *nameLength < 1 || *nameLength > rules::kLevelNameMax || !descriptionLength ||
        *descriptionLength > rules::kLevelDescriptionMax || !image || *image > rules::kLevelImageMax ||
        !rules::ValidLevelData(*data))
        return "2";
    auto creator = c.Query("SELECT name FROM users WHERE id = $1", {*user});
    if (creator.empty()) return "error";
    int64_t now = rules::Now();
    Transaction t(c);
    // The interval is taken in the same statement that tests it, so two uploads at once cannot both pass.
    if (c.Execute(
            "UPDATE users SET last_upload = $2 WHERE id = $1 AND (last_upload = 0 OR last_upload <= $3)",
            {*user, now, now - options_.uploadIntervalSeconds}) == 0)
        return "1";
    // One lower-case text lets a single LIKE search name, description and creator; the separator
    // stops a match from running from one into the next. The creator's name is copied in, so code
    // that renames a user must also rebuild these keys.
    std::string key = rules::Lower(cleanName + "\x1f" + cleanDescription + "\x1f" + creator[0][0]);
    c.Execute(
        "INSERT INTO levels (creator, name, description, image, data, created, search_key) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {*user, cleanName, cleanDescription, *image, *data, now, key});
    // The level and the taken interval are committed together, so a failed insert does not use up
    // the player's turn.
    t.Commit();
    LevelsChanged();
    return "0";
}

// ---- listings

std::shared_ptr<Service::Page> Service::FindPage(const std::string& key) {
    // A shared lock lets many requests look up pages at once. The returned pointer keeps the page
    // alive even if the cache is cleared meanwhile.
    std::shared_lock lock(cacheMutex_);
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

void Service::StorePage(const std::string& key, std::shared_ptr<Page> page) {
    std::unique_lock lock(cacheMutex_);
    // Emptying the whole map bounds memory without tracking which page was used last. Requests
    // still reading a page hold their own pointer to it.
    if (cache_.size() >= kCachedPagesMax) cache_.clear();
    cache_[key] = std::move(page);
}

std::shared_ptr<Service::Page> Service::BuildPage(DbConnection& c, const PageQuery& q) {
    auto page = std::make_shared<Page>();
    // Taken before the queries. If the levels change while they run, the page carries the older
    // number and Listing discards it; stamped afterwards, old rows could pass as current.
    page->generation = generation_;
    std::vector<DbValue> params = q.params;
    // The numbers inside q.where are already fixed, so limit and offset go behind them. With a
    // creator and a search text as $1 and $2, the clause becomes LIMIT $3 OFFSET $4.
    params.emplace_back(int64_t(options_.pageSize));
    std::string limit = " LIMIT $" + std::to_string(params.size());
    params.emplace_back(q.offset);
    limit += " OFFSET $" + std::to_string(params.size());
    // A copy, because a search edits it: " ORDER BY l.likes DESC, l.id DESC" becomes " ORDER BY
    // l.likes + 0 DESC, l.id DESC", which sorts the same.
    std::string order = kOrders[q.sort];
    std::vector<DbRow> ids;
    if (q.searching) {
        // A search reads every candidate anyway, so one pass over the search index alone gives both the
        // page's numbers and the total (the "+ 0" keeps the planner from walking a sort index instead).
        for (const char* col : {"l.created ", "l.likes ", "l.plays "})
            if (size_t p = order.find(col); p != std::string::npos)
                order.insert(p + std::strlen(col), "+ 0 ");
        ids = c.Query("SELECT l.id, COUNT(*) OVER () FROM levels l" + q.where + order + limit, params);
        // The window count stands in the returned rows, so an offset past the end brings none and
        // the total needs its own query.
        page->total = ids.empty() ? Int(c.Query("SELECT COUNT(*) FROM levels l" + q.where, q.params)[0][0])
                                  : Int(ids[0][1]);
    } else {
        // Without a search the sort index finds the page at once; the total is a count of the index.
        page->total = Int(c.Query("SELECT COUNT(*) FROM levels l" + q.where, q.params)[0][0]);
        // An offset at or past the total cannot have rows, so the second query is spared.
        if (page->total > q.offset)
            ids = c.Query("SELECT l.id FROM levels l" + q.where + order + limit, params);
    }
    if (!ids.empty()) {
        std::vector<DbValue> idParams;
        std::string in;
        for (const auto& r : ids) {
            idParams.emplace_back(Int(r[0]));
            in += (in.empty() ? "$" : ", $") + std::to_string(idParams.size());
        }
        // The full rows, level data included, are read just for the ids of this page. Listing
        // picks these columns by number, from 0 for the id to 10 for the description, so a change
        // of order here must be made there too.
        auto rows = c.Query(
            "SELECT l.id, l.creator, u.name, l.name, l.created, l.likes, l.plays, l.image, "
            "l.data, u.picture, l.description FROM levels l JOIN users u ON u.id = l.creator "
            "WHERE l.id IN (" +
                in + ")",
            idParams);
        // IN returns rows in no promised order, so they are found by id and put back in the order
        // of ids. A level deleted between the two queries is missing from the map and is skipped.
        std::unordered_map<std::string, size_t> at;
        for (size_t i = 0; i < rows.size(); ++i) at[rows[i][0]] = i;
        for (const auto& r : ids)
            if (auto it = at.find(r[0]); it != at.end()) page->rows.push_back(std::move(rows[it->second]));
    }
    page->made = std::chrono::steady_clock::now();
    return page;
}

std::string Service::Listing(DbConnection& c, int64_t viewer, bool viewerKnown, const int64_t* creator,
                             const Form& f) {
    auto sort = IdField(f, "sort");
    auto offset = IdField(f, "offset");
    const std::string* search = Field(f, "search");
    // The upper bound protects the index into kOrders, which has entries 0 to 3.
    if (!sort || *sort > 3 || !offset || !search) return "error";
    PageQuery q;
    q.sort = *sort;
    q.offset = *offset;
    q.where = " WHERE l.hidden = 0";
    if (creator) {
        q.params.emplace_back(*creator);
        q.where += " AND l.creator = $" + std::to_string(q.params.size());
    }
    std::string needle;
    // The word "empty" is how a client says it is not searching, so it lists everything instead of
    // looking for that word.
    if (*search != "empty" && !search->empty()) {
        // The separator between the searched texts cannot be typed into any of them.
        if (search->find('\x1f') != std::string::npos) return "0";
        needle = rules::Lower(*search);
        q.params.emplace_back(rules::ContainsPattern(needle));
        q.where += " AND l.search_key LIKE $" + std::to_string(q.params.size()) + " ESCAPE '!'";
        q.searching = true;
    }
    // The viewer is not part of the key, so all viewers share a page. -1 means all creators and
    // cannot clash, since ParsedId values have no sign. The needle comes last because it may hold
    // "/" itself: the newest levels from offset 20 have the key "-1/0/20/".
    q.key = std::to_string(creator ? *creator : -1) + "/" + std::to_string(*sort) + "/" +
            std::to_string(*offset) + "/" + needle;

    // The page without the viewer's columns comes from memory while it is fresh enough. An old page is
    // still served while the refresher builds its successor; a void or missing one is built here.
    std::shared_ptr<Page> page = options_.listingCacheMs > 0 ? FindPage(q.key) : nullptr;
    if (page && page->generation != generation_) page = nullptr;
    if (!page) {
        page = BuildPage(c, q);
        if (options_.listingCacheMs > 0) StorePage(q.key, page);
    } else if (std::chrono::steady_clock::now() - page->made >
                   std::chrono::milliseconds(options_.listingCacheMs) &&
               !page->refreshing.exchange(true)) {
        {
            // The exchange above lets just the first request that finds the page too old queue a
            // rebuild; the others go on serving it. The flag goes away with the old page, or
            // RefreshLoop clears it when the build fails.
            std::lock_guard lock(refreshMutex_);
            refreshQueue_.push_back(q);
        }
        // Signalled after the lock is released, so the woken thread does not run straight into it.
        refreshWake_.notify_one();
    }
    // The page may be in use by other requests at the same time, so its rows are read here and not
    // altered.
    const auto& rows = page->rows;
    if (page->total == 0) return "0";
    // The offset lies past the end: the total alone goes back, in the same place as at the end of
    // a full reply.
    if (rows.empty()) return std::to_string(page->total);

    std::unordered_map<std::string, std::pair<bool, bool>> marks;  // favourite, reported
    if (viewerKnown) {
        // The viewer is $1 and the levels start at $2. Both halves of the UNION use the same
        // numbers, so the ids are passed once.
        std::vector<DbValue> ids{viewer};
        std::string in;
        for (const auto& r : rows) {
            ids.emplace_back(Int(r[0]));
            in += (in.empty() ? "$" : ", $") + std::to_string(ids.size());
        }
        for (const auto& r :
             c.Query("SELECT level_id, 1 FROM favourites WHERE user_id = $1 AND level_id IN (" + in +
                         ") UNION ALL SELECT level_id, 2 FROM reports WHERE user_id = $1 AND level_id IN (" +
                         in + ")",
                     ids))
            (r[1] == "1" ? marks[r[0]].first : marks[r[0]].second) = true;
    }
    std::string out;
    for (const auto& r : rows) {
        // A level without a mark gets a fresh pair of two false values, which is also what a
        // viewer without a token sees throughout.
        auto m = marks[r[0]];
        std::string date = rules::FormatUtc(Int(r[4]));
        // A list of one creator has 10 fields per level and the general list 13: creator id,
        // creator name and picture would repeat on every row, so they are left out.
        if (creator)
            out += r[0] + "|" + r[3] + "|" + date + "|" + r[5] + "|" + r[6] + "|" + r[7] + "|" +
                   Bool(m.first) + "|" + r[8] + "|" + r[10] + "|" + Bool(m.second) + "[";
        else
            out += r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + date + "|" + r[5] + "|" + r[6] + "|" +
                   r[7] + "|" + Bool(m.first) + "|" + r[8] + "|" + r[9] + "|" + r[10] + "|" + Bool(m.second) +
                   "[";
    }
    // Each level ends with "[", so splitting the reply there leaves the total as the last piece.
    return out + std::to_string(page->total);
}

std::string Service::LoadLevels(DbConnection& c, const Form& f) {
    auto viewer = IdField(f, "user_id");
    if (!viewer) return "error";
    // Without a token the list is served with no personal marks. A token that is sent but does not
    // fit the user gives "error" rather than the anonymous list.
    bool known = Field(f, "authentication_token") != nullptr;
    if (known && !Owns(c, *viewer, f)) return "error";
    return Listing(c, *viewer, known, nullptr, f);
}

std::string Service::LoadUserLevels(DbConnection& c, const Form& f) {
    auto viewer = IdField(f, "signed_in_user_id");
    auto creator = IdField(f, "clicked_user_id");
    if (!viewer || !creator) return "error";
    bool known = Field(f, "authentication_token") != nullptr;
    if (known && !Owns(c, *viewer, f)) return "error";
    // The creator is passed as a pointer into the local optional, valid for this call; a null
    // pointer is how LoadLevels asks for all creators.
    return Listing(c, *viewer, known, &*creator, f);
}

std::string Service::LoadProfile(DbConnection& c, const Form& f) {
    auto user = IdField(f, "user_id");
    if (!user) return "error";
    if (Field(f, "authentication_token") && !Owns(c, *user, f)) return "error";
    auto u = c.Query("SELECT created FROM users WHERE id = $1", {*user});
    if (u.empty()) return "1";
    // Hidden levels are counted here, whereas Listing leaves them out, so the number can be higher
    // than the total of the user's list.
    auto n = c.Query(
        "SELECT COUNT(*), COALESCE(SUM(likes), 0), COALESCE(SUM(plays), 0) FROM levels "
        "WHERE creator = $1",
        {*user});
    return rules::FormatUtc(Int(u[0][0])) + "|" + n[0][0] + "|" + n[0][1] + "|" + n[0][2];
}

}  // namespace service
