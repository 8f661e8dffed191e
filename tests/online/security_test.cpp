// What the service refuses: acting as another user, SQL in any text, readable secrets, foreign deletions.
#include <httplib.h>

#include "ServiceFixture.h"
#include "online/ServiceReplies.h"

using D = DatabaseManager;

class Security : public ServiceFixture {
protected:
    // A multipart POST by hand, to send exactly the fields a case needs.
    std::string Post(const std::string& endpoint, const httplib::MultipartFormDataItems& items,
                     int* status = nullptr) {
        httplib::Client cli("127.0.0.1", http->port());
        auto res = cli.Post((std::string(service::Service::kFolder) + endpoint).c_str(), items);
        if (!res) return "<no reply>";
        if (status) *status = res->status;
        return res->body;
    }
    // Everything a user can see of the service's state, to show that a refused request changed nothing.
    std::string Snapshot(const User& u, int level) {
        auto c = db->Acquire();
        std::string s;
        for (const char* q :
             {"SELECT id, name, email, password_hash, picture, last_upload FROM users ORDER BY id",
              "SELECT hash, user_id FROM tokens ORDER BY hash",
              "SELECT id, creator, name, description, likes, plays, reports, hidden FROM levels ORDER BY id",
              "SELECT user_id, level_id FROM likes ORDER BY user_id, level_id",
              "SELECT user_id, level_id FROM favourites ORDER BY user_id, level_id",
              "SELECT user_id, level_id FROM reports ORDER BY user_id, level_id",
              "SELECT user_id, save_data FROM clouds ORDER BY user_id"})
            for (const auto& row : c->Query(q)) {
                for (const auto& f : row) s += f + ",";
                s += "\n";
            }
        return s + std::to_string(u.id) + "/" + std::to_string(level);
    }
};

TEST_P(Security, EveryActingEndpointRefusesAMissingWrongOrForeignToken) {
    User victim = NewUser("Victim");
    ASSERT_EQ(Upload("Victim's level"), "0");
    int level = Ids(Levels())[0];
    User attacker = NewUser("Attacker");
    const std::string id = std::to_string(victim.id), lv = std::to_string(level);
    using Items = httplib::MultipartFormDataItems;
    struct Case {
        const char* endpoint;
        Items fields;
    } cases[] = {
        {"CreateSignInAuthenticationToken.php", {{"user_id", id, "", ""}}},
        {"SaveLocalDataToCloud.php",
         {{"user_id", id, "", ""},
          {"save_data", "1", "", ""},
          {"save_data_total_play_time", "1", "", ""},
          {"save_data_survival_highscores", "1", "", ""},
          {"save_data_campaigns_unlocked", "1", "", ""},
          {"save_data_campaign_levels_completed", "1", "", ""},
          {"save_data_local_creative_levels", "null", "", ""}}},
        {"ChangePassword.php",
         {{"user_id", id, "", ""},
          {"current_password", victim.password, "", ""},
          {"new_password", "taken-over", "", ""}}},
        {"DeleteAccount.php", {{"user_id", id, "", ""}, {"user_email", victim.email, "", ""}}},
        {"LikeLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"UnlikeLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"FavoriteLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"UnfavoriteLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"LevelPlayed.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"HasUserLikedLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"HasUserReportedLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"ReportLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"DeleteLevel.php", {{"user_id", id, "", ""}, {"level_id", lv, "", ""}}},
        {"UploadLevel.php",
         {{"user_id", id, "", ""},
          {"level_name", "Forged", "", ""},
          {"level_description", "x", "", ""},
          {"level_image", "0", "", ""},
          {"level_data", kLevelData, "", ""}}},
        {"LoadLevels.php",
         {{"user_id", id, "", ""},
          {"sort", "0", "", ""},
          {"offset", "0", "", ""},
          {"search", "empty", "", ""}}},
        {"LoadUserLevels.php",
         {{"signed_in_user_id", id, "", ""},
          {"clicked_user_id", id, "", ""},
          {"sort", "0", "", ""},
          {"offset", "0", "", ""},
          {"search", "empty", "", ""}}},
        {"LoadUserProfile.php", {{"user_id", id, "", ""}}},
    };
    const std::string before = Snapshot(victim, level);
    for (const auto& c : cases) {
        const bool readable = std::string(c.endpoint).rfind("Load", 0) == 0;
        for (const std::string& token :
             {std::string("none"), std::string(64, '0'), std::string("short"), attacker.token}) {
            Items items = c.fields;
            if (token != "none") items.push_back({"authentication_token", token, "", ""});
            std::string reply = Post(c.endpoint, items);
            if (readable && token == "none")
                EXPECT_NE(reply, "error") << c.endpoint << " is readable without a token";
            else
                EXPECT_EQ(reply, "error") << c.endpoint << " with token " << token.substr(0, 8);
        }
        EXPECT_EQ(Snapshot(victim, level), before) << c.endpoint;
    }
    // The victim's own token still works for all of it.
    ActAs(victim);
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, level), "0");
}

TEST_P(Security, SqlMetacharactersAreStoredAndReturnedLiterally) {
    const std::string nasty = "R'o\"b;DROP TABLE u;--\\%_$1?";
    using Items = httplib::MultipartFormDataItems;
    ASSERT_EQ(Post("CreateAccount.php", Items{{"username", nasty, "", ""},
                                              {"email", "o'hara+x@example.org", "", ""},
                                              {"password", nasty, "", ""},
                                              {"profile_picture", "1", "", ""}}),
              "0");
    auto f = Fields(
        Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, "O'HARA+x@example.org", nasty, e, s); }));
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[1], nasty);
    EXPECT_EQ(f[4], "o'hara+x@example.org");
    User u{std::stoi(f[0]), nasty, f[4], nasty, f[8]};
    ActAs(u);
    const std::string description = "'); DELETE FROM levels; -- \" ` $$ \\x00 %%";
    ASSERT_EQ(Upload(nasty, description), "0");
    EXPECT_EQ(Text([&](auto e, auto s) {
                  return D::SaveLocalDataToCloud(D::URL_SaveLocalDataToCloud, u.id, nasty, 1, nasty, nasty,
                                                 nasty, nasty, e, s);
              }),
              "0");
    auto row = Fields(ServiceReplies::ReadListing(Levels(0, 0, "drop table"))->rows.at(0));
    EXPECT_EQ(row[2], nasty);
    EXPECT_EQ(row[3], nasty);
    EXPECT_EQ(row[11], description);
    EXPECT_EQ(ServiceReplies::ReadListing(Levels(0, 0, "' OR 1=1 --")), std::nullopt);
    EXPECT_EQ(ServiceReplies::ReadListing(Levels(0, 0, "\\%_$1?"))->total, 1);
    auto cloud =
        Fields(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, u.token, e, s); }));
    ASSERT_EQ(cloud.size(), 15u);
    for (int i : {9, 11, 12, 13, 14}) EXPECT_EQ(cloud[size_t(i)], nasty) << i;
    EXPECT_EQ(
        Text([&](auto e, auto s) { return D::ForgotPassword(D::URL_ResetPassword, "x' OR '1'='1", e, s); }),
        "1");
    EXPECT_EQ(
        Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, "' OR 1=1 --", "' OR 1=1 --", e, s); }),
        "1");
}

TEST_P(Security, PasswordsAreArgon2idAndNoSecretReachesTheLog) {
    User u = NewUser("Wanda");
    ASSERT_EQ(Text([&](auto e, auto s) {
                  return D::ChangePassword(D::URL_ChangePassword, u.id, u.password, "second-secret", e, s);
              }),
              "0");
    std::string token2;
    {
        auto f = Fields(
            Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, "second-secret", e, s); }));
        ASSERT_EQ(f.size(), 9u);
        token2 = f[8];
    }
    auto c = db->Acquire();
    auto users = c->Query("SELECT password_hash FROM users");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0][0].rfind("$argon2id$", 0), 0u) << users[0][0];
    EXPECT_EQ(users[0][0].find("second-secret"), std::string::npos);
    for (const auto& t : c->Query("SELECT hash FROM tokens")) {
        EXPECT_NE(t[0], token2);  // kept only as a hash
        EXPECT_EQ(t[0].size(), 64u);
    }
    auto log = Log();
    EXPECT_GE(log.size(), 4u);
    for (const auto& line : log)
        for (const std::string& secret : {u.password, std::string("second-secret"), u.token, token2, u.email})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_P(Security, FormsWithoutTheirFieldsOrWithBadNumbersAnswerError) {
    User u = NewUser("Xaver");
    const std::string id = std::to_string(u.id);
    using Items = httplib::MultipartFormDataItems;
    for (std::string bad : {"abc", "12x", "-1", " 1", "1.0", "", "99999999999999999999"})
        EXPECT_EQ(Post("LoadUserProfile.php", Items{{"user_id", bad, "", ""}}), "error") << bad;
    EXPECT_EQ(Post("LoadLevels.php", Items{{"user_id", id, "", ""}, {"sort", "0", "", ""}}), "error");
    EXPECT_EQ(Post("SignIn.php", Items{{"email", u.email, "", ""}}), "error");
    for (const std::string& e : service::Service::Endpoints())
        EXPECT_EQ(Post(e, Items{{"unrelated", "1", "", ""}}), "error") << e;
    // Not a multipart form at all.
    httplib::Client cli("127.0.0.1", http->port());
    auto form =
        cli.Post("/QuillmarkServer/SignIn.php", "email=a&password=b", "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    EXPECT_EQ(form->body, "error");
    // A multipart body that cannot be parsed never reaches the endpoint (HTTP 400).
    auto broken =
        cli.Post("/QuillmarkServer/SignIn.php", "--x\r\nnonsense", "multipart/form-data; boundary=x");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 400);
    auto missing = cli.Post("/QuillmarkServer/Nothing.php", "", "text/plain");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto health = cli.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok");
}

INSTANTIATE_TEST_SUITE_P(Backends, Security, ::testing::Values("sqlite", "postgresql"), BackendName);
