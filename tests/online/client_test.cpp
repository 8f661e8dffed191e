// The game's side of the protocol: its HTTP client, the drop of orphaned replies and the account helpers.
#include "ServiceFixture.h"

using D = DatabaseManager;

class Client : public ServiceFixture {};

TEST_P(Client, AReplyWhoseOwnerIsGoneReachesNoCallback) {
    NewUser("Yann");
    bool called = false;
    GameObject* screen = Make("Screen");
    // The request gets an owner of its own, apart from the fixture's, so destroying the screen
    // ends this request and leaves the later listings alone.
    auto* requester = screen->AddComponent<RequestOwner>();
    // Both callbacks set the same mark, so an error that reached the destroyed screen would be
    // noticed as well as a reply.
    requester->StartCoroutine(D::UploadLevel(
        D::URL_UploadLevel, D::userID, "Sent anyway", "x", 0, kLevelData,
        [&](const std::string&) { called = true; }, [&](const std::string&) { called = true; }));
    screen->SetActive(false);  // the window closes before any frame could deliver the reply
    Destroy(screen);
    Step(5);
    // The request itself was sent and took effect; a later listing shows it.
    std::string listing;
    // Nothing reports the end of the orphaned request, so the listing is asked again, up to 200
    // times with pauses of 5 ms, until the level turns up.
    for (int i = 0; i < 200 && listing.find("Sent anyway") == std::string::npos; ++i) {
        listing = Levels();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(listing.find("Sent anyway"), std::string::npos);
    // The level in the listing proves that the service has handled the upload. These further
    // frames give a late reply its chance to arrive, and only then does the check below mean
    // something.
    Step(5);
    EXPECT_FALSE(called);
}

TEST_P(Client, ConnectionFailuresAndRefusedAddressesReachOnError) {
    // Keeps the address of the service that is about to stop, for a request that nobody will
    // answer.
    std::string closed = baseUrl;
    StopServer();
    Reply r = Run([&](auto e, auto s) {
        return D::SignIn(closed + "/QuillmarkServer/SignIn.php", "a@b.c", "x", e, s);
    });
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.text.empty());
    // The service runs again, so the failures below come from the addresses and not from a missing
    // service.
    StartServer();
    for (std::string url : {"http://example.org/QuillmarkServer/SignIn.php", "ftp://127.0.0.1/x",
                            "http://127.0.0.1.example.org/x", "http://user@127.0.0.1/x"}) {
        Reply refused = Run([&](auto e, auto s) { return D::SignIn(url, "a@b.c", "x", e, s); });
        EXPECT_TRUE(refused.failed) << url;
    }
    // An empty part is never sent.
    Reply empty = Run([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, "", "x", e, s); });
    EXPECT_TRUE(empty.failed);
    // An unknown path is an HTTP error, not a reply.
    Reply missing = Run(
        [&](auto e, auto s) { return D::SignIn(baseUrl + "/QuillmarkServer/Nothing.php", "a", "b", e, s); });
    EXPECT_TRUE(missing.failed);
}

TEST_P(Client, TwoRequestsInFlightBothAnswer) {
    NewUser("Zoe");
    int answers = 0;
    // Both requests start before any frame runs, so they are under way together. With no levels
    // uploaded the whole reply is the total "0". There is no error callback, so a failed request
    // shows only as a count below 2.
    for (int i = 0; i < 2; ++i)
        owner->StartCoroutine(D::LoadLevels(D::URL_LoadLevels, D::userID, 0, 0, "", nullptr,
                                            [&](const std::string& r) { answers += r == "0"; }));
    for (int i = 0; i < 2000 && answers < 2; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Client, ::testing::Values("sqlite"), BackendName);

TEST(HttpClientAddresses, OnlyHttpsOrLoopback) {
    // Plain http is allowed only when the whole host is loopback: localhost, [::1] or any address
    // starting with 127, such as 127.1.2.3. Hosts that only begin that way are refused, and so is
    // a user name before a loopback host. The scheme may be in capitals.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://levels.example.org", true},
        {"HTTPS://x.org/a", true},
        {"http://127.0.0.1:8089", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost:1/", true},
        {"http://[::1]:8089/x", true},
        {"http://example.org", false},
        {"http://10.0.0.1", false},
        {"http://127.0.0.1.nip.io", false},
        {"http://localhost.example.org", false},
        {"http://[::2]/", false},
        {"file:///etc/passwd", false},
        {"http://a@127.0.0.1/", false},
        {"http://256.0.0.1/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpClient::AddressAllowed(c.url), c.allowed) << c.url;
}

TEST(AccountHelpers, EmailPasswordAndSignOut) {
    // Only the first pair spells out its type; the braces after it take theirs from that one, so
    // it has to stay first.
    for (auto [text, valid] : {std::pair{"a@b.c", true},
                               {"first.last@example.org", true},
                               {"a+tag@x-y.de", true},
                               {"no-at-sign", false},
                               {"@example.org", false},
                               {"someone@", false},
                               {"two@@example.org", false},
                               {"a b@example.org", false},
                               {"a@b@c", false},
                               {"a@exa mple.org", false},
                               {".a@b.c", false},
                               {"a@b..c", false}})
        EXPECT_EQ(DatabaseManager::IsValidEmailAddress(text), valid) << text;
    // Six characters is the lower limit, tested from both sides. The five umlauts further down
    // take ten bytes in UTF-8, so a count of bytes would let them pass.
    EXPECT_FALSE(DatabaseManager::CheckPasswordStrength("12345"));
    EXPECT_TRUE(DatabaseManager::CheckPasswordStrength("123456"));
    EXPECT_FALSE(DatabaseManager::CheckPasswordStrength("ääääö"));  // characters, not bytes

    // The pointer holds its own address, which gives a distinct value that is not null. It is only
    // compared and must not be dereferenced.
    static const SpriteData* picture = reinterpret_cast<const SpriteData*>(&picture);
    D::signedIn = true;
    D::userID = 42;
    D::userName = "Ann";
    D::userEmail = "ann@example.org";
    D::userAccountCreateDate = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    D::userProfileSprite = picture;
    D::userOnlineLevelsCreated = D::userOnlineLevelsTotalLikesRecieved =
        D::userOnlineLevelsTotalPlaysRecieved = 3;
    auto created = D::userAccountCreateDate;
    D::SignOut();
    EXPECT_FALSE(D::signedIn);
    // Signed out, the id is 1 and not 0, so the id alone does not tell whether somebody is signed
    // in.
    EXPECT_EQ(D::userID, 1);
    EXPECT_TRUE(D::userName.empty());
    EXPECT_TRUE(D::userEmail.empty());
    EXPECT_EQ(D::userOnlineLevelsCreated + D::userOnlineLevelsTotalLikesRecieved +
                  D::userOnlineLevelsTotalPlaysRecieved,
              0);
    // Signing out leaves the creation date and the picture as they were, unlike the name, the
    // address and the counters.
    EXPECT_EQ(D::userAccountCreateDate, created);
    EXPECT_EQ(D::userProfileSprite, picture);
}
