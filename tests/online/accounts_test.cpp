// Accounts over the real protocol: creation, sign-in, tokens, the cloud copy, passwords and deletion.
#include <regex>

#include "ServiceFixture.h"
#include "online/ServiceReplies.h"

using D = DatabaseManager;

namespace {
// Checks only the shape, since \d takes any digit: 2026-99-99T99:99:99Z would match too. The tests
// call regex_match, so nothing may stand before the year or after the Z.
const std::regex kIsoUtc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
// Lower-case hex only, and exactly 64 digits; a token in upper case would not match.
const std::regex kToken("[0-9a-f]{64}");
}  // namespace

// In each test the lambda given to Text builds one request from the two callbacks it receives, the
// error callback first and the reply callback second. Text hands back the reply, which is either a
// single word such as "0" or a record that Fields cuts at each '|'.
class Accounts : public ServiceFixture {};

TEST_P(Accounts, CreationAnswersEveryWordOfItsTable) {
    // Alice holds the name and the address that the first two rows collide with.
    NewUser("Alice");
    struct Case {
        std::string name, email, password;
        int picture;
        std::string reply;
    } cases[] = {
        {"alice", "other@example.org", "secret-1", 0, "1"},     // name taken, whatever its case
        {"Bob", "ALICE@example.org", "secret-1", 0, "2"},       // address taken, whatever its case
        {"Bob", "not-an-address", "secret-1", 0, "error"},      //
        {"Bob", "bob@example.org", "12345", 0, "error"},        // too short for the password rule
        {"||**[[", "bob@example.org", "secret-1", 0, "error"},  // nothing left of the name
        {"Bob", "bob@example.org", "secret-1", 0, "0"},
    };
    // The order of the rows matters. The last one really creates Bob, so a row after it that used
    // his name would answer "1" instead of its own word. Its "0" also shows that the refused rows
    // before it left neither the name nor the address taken.
    for (const auto& c : cases) {
        EXPECT_EQ(Text([&](auto e, auto s) {
                      return D::CreateAccount(D::URL_CreateAccount, c.name, c.email, c.password, c.picture, e,
                                              s);
                  }),
                  c.reply)
            << c.name << " " << c.email;
    }
}

TEST_P(Accounts, SignInRecordsWithAndWithoutTheCloudPart) {
    User u = NewUser("Carol", 3);
    // A wrong password and an unknown address get the same word, so a caller cannot tell the two
    // apart by the reply.
    EXPECT_EQ(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, "wrong-password", e, s); }),
              "1");
    EXPECT_EQ(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, "nobody@example.org", "x", e, s); }),
              "1");

    auto f = Fields(Text(
        [&](auto e, auto s) { return D::SignIn(D::URL_SignIn, "CAROL@example.org", u.password, e, s); }));
    // Eight fields describe the user and the ninth is the new token. The address was typed in
    // capitals, yet f[4] must come back as it was registered.
    ASSERT_EQ(f.size(), 9u);  // no cloud copy yet
    EXPECT_EQ(f[0], std::to_string(u.id));
    EXPECT_EQ(f[1], "Carol");
    EXPECT_TRUE(std::regex_match(f[2], kIsoUtc)) << f[2];
    EXPECT_EQ(f[3], "3");
    EXPECT_EQ(f[4], u.email);
    EXPECT_EQ(f[5] + f[6] + f[7], "000");
    EXPECT_TRUE(std::regex_match(f[8], kToken));
    EXPECT_NE(f[8], u.token);  // every sign-in issues its own token
    // The flag says whether the record carries a token: true for a sign-in record, false for an
    // automatic one. It matters because the token moves the cloud fields up by one place.
    EXPECT_FALSE(ServiceReplies::HasCloudPart(f, true));

    // An automatic sign-in returns the same record without a token, hence 8 fields instead of 9.
    auto a = Fields(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, u.token, e, s); }));
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[1], "Carol");
    // Sixty-four times 'a' has the right form for a token but was not issued to anyone, so the
    // reply is "1" and not "error".
    EXPECT_EQ(
        Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, std::string(64, 'a'), e, s); }),
        "1");

    // The cloud copy: the local-levels field goes as "null" when there are none.
    EXPECT_EQ(Text([&](auto e, auto s) {
                  // The texts differ from one another, so two swapped columns would show up in
                  // c[10] to c[14] below.
                  return D::SaveLocalDataToCloud(D::URL_SaveLocalDataToCloud, u.id, "1*2*3*4*5*6*7*8*9*10*11",
                                                 500, "1*2*3*4*5*6", "1*0*1*0*1", "3*4*5*6*7*8", "", e, s);
              }),
              "0");
    auto c =
        Fields(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, u.password, e, s); }));
    // The 9 sign-in fields are followed by 7 cloud fields: the time of the copy, the five values
    // saved above and the local levels.
    ASSERT_EQ(c.size(), 16u);
    EXPECT_TRUE(ServiceReplies::HasCloudPart(c, true));
    EXPECT_TRUE(std::regex_match(c[9], kIsoUtc));
    EXPECT_EQ(c[10], "1*2*3*4*5*6*7*8*9*10*11");
    EXPECT_EQ(c[11], "500");
    EXPECT_EQ(c[12], "1*2*3*4*5*6");
    EXPECT_EQ(c[13], "1*0*1*0*1");
    EXPECT_EQ(c[14], "3*4*5*6*7*8");
    EXPECT_EQ(c[15], "null");
    // Uses the token from the account's creation, which still works after two further sign-ins.
    // Without a token in the record there are 8 + 7 = 15 fields, and each cloud field sits one
    // lower than in c: the local levels move from 15 to 14.
    auto ca = Fields(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, u.token, e, s); }));
    ASSERT_EQ(ca.size(), 15u);
    EXPECT_TRUE(ServiceReplies::HasCloudPart(ca, false));
    EXPECT_EQ(ca[14], "null");

    // A second write replaces the first as a whole, local levels included.
    const std::string slots = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2[";
    // The level text carries spaces, '#', ',' and a closing '[', and has to come back unchanged in
    // ca[14].
    EXPECT_EQ(Text([&](auto e, auto s) {
                  return D::SaveLocalDataToCloud(D::URL_SaveLocalDataToCloud, u.id, "0*0*0*0*0*0*0*0*0*0*7",
                                                 900, "0*0*0*0*0*0", "0*0*0*0*0", "0*0*0*0*0*0", slots, e, s);
              }),
              "0");
    // Texts that could not come back whole are refused, and the stored copy stays.
    for (const std::string& bad : {std::string("1|2"), std::string(64 * 1024 + 1, '1')})
        EXPECT_EQ(Text([&](auto e, auto s) {
                      // The first bad text holds '|', which separates the fields of a record, so
                      // it would come back as two fields. The second is 65,537 characters long,
                      // one more than 64 * 1024.
                      return D::SaveLocalDataToCloud(D::URL_SaveLocalDataToCloud, u.id, bad, 1, "1", "1", "1",
                                                     "", e, s);
                  }),
                  "error");
    // The refused writes carried 1 and an empty level text. Finding 900 and the slots here shows
    // that neither of them touched the stored copy.
    ca = Fields(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, u.token, e, s); }));
    ASSERT_EQ(ca.size(), 15u);
    EXPECT_EQ(ca[10], "900");
    EXPECT_EQ(ca[14], slots);
}

TEST_P(Accounts, TokenRequestAddsATokenAndKeepsTheOthers) {
    User u = NewUser("Dora");
    // The reply is the bare token, not a record, so it can be matched and used directly.
    std::string second = Text([&](auto e, auto s) {
        return D::CreateAutoSignInAuthenticationToken(D::URL_AutoSignInCreateAuthenticationToken, u.id, e, s);
    });
    ASSERT_TRUE(std::regex_match(second, kToken)) << second;
    for (const std::string& t : {u.token, second})
        EXPECT_EQ(
            Fields(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, t, e, s); })).size(),
            8u);
}

TEST_P(Accounts, PasswordChangeRevokesTokensAndResetMailsANewPassword) {
    User u = NewUser("Emil");
    auto change = [&](int id, const std::string& cur, const std::string& next) {
        return Text(
            [&](auto e, auto s) { return D::ChangePassword(D::URL_ChangePassword, id, cur, next, e, s); });
    };
    // The successful change comes last because u.password stops being the current password with
    // it. Before that, "1" stands for a wrong current password, "error" for a new one that is too
    // short ("short" has five characters) and "2" for an id without an account.
    EXPECT_EQ(change(u.id, "not-it", "new-password"), "1");
    EXPECT_EQ(change(u.id, u.password, "short"), "error");
    EXPECT_EQ(change(999999, u.password, "new-password"), "2");
    EXPECT_EQ(change(u.id, u.password, "new-password"), "0");
    EXPECT_EQ(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, u.token, e, s); }), "1");
    // Signs in once more to get a token that belongs to the new password; the end of the test
    // needs one that only the reset can have ended.
    auto again =
        Fields(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, "new-password", e, s); }));
    ASSERT_EQ(again.size(), 9u);
    const std::string tokenBeforeReset = again[8];

    EXPECT_EQ(Text([&](auto e, auto s) {
                  return D::ForgotPassword(D::URL_ResetPassword, "nobody@example.org", e, s);
              }),
              "1");
    EXPECT_EQ(Text([&](auto e, auto s) {
                  return D::ForgotPassword(D::URL_ResetPassword, "EMIL@example.org", e, s);
              }),
              "0");
    auto mail = OutboxMessages();
    // Exactly one message: the request for the unknown address before it must not have sent any.
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_NE(mail[0].find("To: " + u.email + "\r\n"), std::string::npos);
    std::smatch m;
    // The new password stands alone on a line, indented by four spaces and closed by CRLF. The
    // match m points into mail[0], so mail has to stay unchanged until m[1] has been read below.
    ASSERT_TRUE(std::regex_search(mail[0], m, std::regex(R"(\n    ([A-Za-z0-9]{12})\r\n)")));
    EXPECT_EQ(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, "new-password", e, s); }),
              "1");
    EXPECT_EQ(Fields(Text([&](auto e, auto s) {
                  return D::SignIn(D::URL_SignIn, u.email, m[1].str(), e, s);
              })).size(),
              9u);
    // The reset also ends every sign-in made with the old password.
    EXPECT_EQ(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, tokenBeforeReset, e, s); }),
              "1");
}

TEST_P(Accounts, DeletionRemovesTheAccountItsLevelsAndItsMarks) {
    User author = NewUser("Fritz");
    ASSERT_EQ(Upload("Fritz's level"), "0");
    // Taken while Fritz's level is the only one in the listing, so index 0 is certain to be his.
    int fritzLevel = Ids(Levels())[0];
    User u = NewUser("Greta");
    ASSERT_EQ(Upload("Greta's level"), "0");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, fritzLevel), "0");
    EXPECT_EQ(Act(&D::FavoriteLevel, D::URL_FavoriteLevel, fritzLevel), "0");
    EXPECT_EQ(Act(&D::ReportLevel, D::URL_ReportLevel, fritzLevel), "0");

    // The address must belong to the account being deleted. After this refusal the account still
    // exists, as the successful deletion that follows shows.
    EXPECT_EQ(Text([&](auto e, auto s) {
                  return D::DeleteAccount(D::URL_DeleteAccount, u.id, "other@example.org", e, s);
              }),
              "error");
    EXPECT_EQ(
        Text([&](auto e, auto s) { return D::DeleteAccount(D::URL_DeleteAccount, u.id, u.email, e, s); }),
        "0");
    auto mail = OutboxMessages();
    // One message for two attempts: the refused deletion sends nothing.
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_NE(mail[0].find("To: " + u.email), std::string::npos);
    EXPECT_EQ(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, u.password, e, s); }), "1");
    EXPECT_EQ(Text([&](auto e, auto s) { return D::AutoSignIn(D::URL_AutoSignIn, u.token, e, s); }), "1");
    EXPECT_EQ(Text([&](auto e, auto s) { return D::LoadUser(D::URL_LoadUserProfile, u.id, e, s); }), "1");

    // The listing is requested in the name of the current user, and Greta's account no longer
    // exists, so Fritz has to ask.
    ActAs(author);
    auto rows = ServiceReplies::ReadListing(Levels());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->total, 1);                 // Greta's level went with her
    EXPECT_EQ(Fields(rows->rows[0])[5], "0");  // and so did her like
    // The name and the address are free again.
    EXPECT_EQ(Text([&](auto e, auto s) {
                  // Names and addresses are compared without regard to case, so a leftover of
                  // Greta would answer "1" for the name or "2" for the address.
                  return D::CreateAccount(D::URL_CreateAccount, "greta", u.email, "secret-2", 0, e, s);
              }),
              "0");
}

TEST_P(Accounts, ProfileRecordCountsTheUsersLevels) {
    User u = NewUser("Hans");
    ASSERT_EQ(Upload("One"), "0");
    ASSERT_EQ(Upload("Two"), "0");
    auto ids = Ids(Levels());
    User v = NewUser("Ida");
    // Ida likes each of the two levels once and plays each twice, which gives Hans 2 levels, 2
    // likes and 4 plays. Repeated plays by the same user all count.
    for (int id : ids) {
        EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, id), "0");
        EXPECT_EQ(Act(&D::LevelPlayed, D::URL_LevelPlayed, id), "0");
        EXPECT_EQ(Act(&D::LevelPlayed, D::URL_LevelPlayed, id), "0");
    }
    auto p = Fields(Text([&](auto e, auto s) { return D::LoadUser(D::URL_LoadUserProfile, u.id, e, s); }));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_TRUE(std::regex_match(p[0], kIsoUtc));
    EXPECT_EQ(p[1], "2");
    EXPECT_EQ(p[2], "2");
    EXPECT_EQ(p[3], "4");
    EXPECT_EQ(Text([&](auto e, auto s) { return D::LoadUser(D::URL_LoadUserProfile, 987654, e, s); }), "1");
    // The sign-in record carries the same counters.
    auto f =
        Fields(Text([&](auto e, auto s) { return D::SignIn(D::URL_SignIn, u.email, u.password, e, s); }));
    // The commas keep the fields apart; joined without them, different splits of the digits could
    // give the same text.
    EXPECT_EQ(f[5] + "," + f[6] + "," + f[7], "2,2,4");
}

// Each test above runs once per backend, and both must give the same replies.
INSTANTIATE_TEST_SUITE_P(Backends, Accounts, ::testing::Values("sqlite", "postgresql"), BackendName);
