// HTTPS with certificate checks, and counts that stay exact when many clients write at once.
#include <httplib.h>

#include "ServiceFixture.h"
#include "online/ServiceReplies.h"

using D = DatabaseManager;

namespace {
const std::string kData = std::string(FIRESTEP_SOURCE_DIR) + "/tests/online/data/";
}

class Transport : public ServiceFixture {};

TEST_P(Transport, HttpsServesAndTheClientRefusesAnUntrustedCertificate) {
    service::HttpServer::Options o;
    o.host = "127.0.0.1";
    o.port = 0;
    o.threads = 2;
    o.tlsCert = kData + "selfsigned.crt";
    o.tlsKey = kData + "selfsigned.key";
    service::HttpServer https(*svc, o);
    std::string error;
    ASSERT_TRUE(https.Bind(error)) << error;
    std::thread t([&] { https.Run(); });
    // The service speaks TLS (checked here with verification off, since the certificate is our own)...
    httplib::SSLClient raw("127.0.0.1", https.port());
    raw.enable_server_certificate_verification(false);
    auto r = raw.Post("/QuillmarkServer/LoadUserProfile.php",
                      httplib::MultipartFormDataItems{{"user_id", "5", "", ""}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "1");
    // ...and the game's client, which always verifies, will not talk to a self-signed one.
    const std::string url =
        "https://127.0.0.1:" + std::to_string(https.port()) + "/QuillmarkServer/LoadUserProfile.php";
    Reply refused = Run([&](auto e, auto s) { return D::LoadUser(url, 5, e, s); });
    EXPECT_TRUE(refused.failed);
    EXPECT_FALSE(refused.text.empty());
    HttpClient::Shutdown();
    https.Stop();
    t.join();
}

TEST_P(Transport, LikesAndPlaysStayExactUnderConcurrentClients) {
    NewUser("Owner");
    ASSERT_EQ(Upload("Popular"), "0");
    const int level = Ids(Levels())[0];
    constexpr int kClients = 8, kPlays = 25;
    std::vector<User> users;
    for (int i = 0; i < kClients; ++i) users.push_back(NewUser("Fan" + std::to_string(i)));
    std::atomic<int> played{0}, liked{0}, errors{0};
    std::vector<std::thread> threads;
    for (const User& u : users)
        threads.emplace_back([&, u] {
            httplib::Client cli("127.0.0.1", http->port());
            httplib::MultipartFormDataItems form{{"user_id", std::to_string(u.id), "", ""},
                                                 {"level_id", std::to_string(level), "", ""},
                                                 {"authentication_token", u.token, "", ""}};
            for (int i = 0; i < kPlays; ++i) {
                auto p = cli.Post("/QuillmarkServer/LevelPlayed.php", form);
                p && p->body == "0" ? ++played : ++errors;
                // Every client likes three times; only the first may count.
                if (i < 3) {
                    auto l = cli.Post("/QuillmarkServer/LikeLevel.php", form);
                    if (!l || l->body == "error") ++errors;
                    if (l && l->body == "0") ++liked;
                }
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(played.load(), kClients * kPlays);
    EXPECT_EQ(liked.load(), kClients);
    auto row = Fields(ServiceReplies::ReadListing(Levels())->rows.at(0));
    EXPECT_EQ(row[5], std::to_string(kClients));
    EXPECT_EQ(row[6], std::to_string(kClients * kPlays));
}

INSTANTIATE_TEST_SUITE_P(Backends, Transport, ::testing::Values("sqlite", "postgresql"), BackendName);
