// Levels over the real protocol: upload rules, listings and their pages, sorts, search, likes and reports.
#include <regex>

#include "ServiceFixture.h"
#include "online/ServiceReplies.h"

using D = DatabaseManager;

// Uploads, lists, sorts, searches, rates, reports and deletes levels through the client's own
// requests, and compares the service's text replies. NewUser makes the user it creates the acting
// one, and ActAs switches back to an earlier one, so the order of these calls decides who likes,
// reports or deletes. Actions answer "0" when done, and "1" when a like or report is already there
// or an unlike finds none. Listings come back as rows plus a total, which ReadListing and Fields
// take apart. The expected totals count on each test starting with no levels stored.
class LevelFlows : public ServiceFixture {};

TEST_P(LevelFlows, ListingRowsCarryEveryField) {
    User u = NewUser("Jana", 4);
    EXPECT_EQ(Levels(), "0");  // nothing uploaded yet
    EXPECT_EQ(UserLevels(u.id), "0");
    ASSERT_EQ(Upload("Verdun", "Hold the line", 2), "0");
    std::string reply = Levels();
    auto l = ServiceReplies::ReadListing(reply);
    ASSERT_TRUE(l.has_value()) << reply;
    ASSERT_EQ(l->rows.size(), 1u);
    EXPECT_EQ(l->total, 1);
    auto f = Fields(l->rows[0]);
    ASSERT_EQ(f.size(), 13u) << l->rows[0];
    EXPECT_EQ(f[1], std::to_string(u.id));
    EXPECT_EQ(f[2], "Jana");
    EXPECT_EQ(f[3], "Verdun");
    // regex_match has to cover the whole field, so text before or after the UTC time fails too.
    EXPECT_TRUE(std::regex_match(f[4], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << f[4];
    EXPECT_EQ(f[5], "0");
    EXPECT_EQ(f[6], "0");
    EXPECT_EQ(f[7], "2");
    EXPECT_EQ(f[8], "false");
    EXPECT_EQ(f[9], kLevelData);
    EXPECT_EQ(f[10], "4");
    EXPECT_EQ(f[11], "Hold the line");
    EXPECT_EQ(f[12], "false");

    auto ul = ServiceReplies::ReadListing(UserLevels(u.id));
    ASSERT_TRUE(ul.has_value());
    auto g = Fields(ul->rows[0]);
    ASSERT_EQ(g.size(), 10u);
    // A user's own listing has ten fields where the general one has thirteen: the creator's id,
    // the creator's name and the value given to NewUser (fields 1, 2 and 10) are left out. The
    // later fields therefore move up, so the image is field 5 here and field 7 there.
    EXPECT_EQ(g[0], f[0]);
    EXPECT_EQ(g[1], "Verdun");
    EXPECT_EQ(g[2], f[4]);
    EXPECT_EQ(g[5], "2");
    EXPECT_EQ(g[6], "false");
    EXPECT_EQ(g[7], kLevelData);
    EXPECT_EQ(g[8], "Hold the line");
    EXPECT_EQ(g[9], "false");
}

TEST_P(LevelFlows, PagesOfTenThenTheTotalAlone) {
    NewUser("Karl");
    for (int i = 0; i < 12; ++i) ASSERT_EQ(Upload("Level " + std::to_string(i)), "0");
    auto first = ServiceReplies::ReadListing(Levels(0, 0));
    // The second argument is a row offset, not a page number: with 12 levels, offset 10 leaves 2
    // rows, while the total stays 12 on both pages.
    auto second = ServiceReplies::ReadListing(Levels(0, 10));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rows.size(), 10u);
    EXPECT_EQ(second->rows.size(), 2u);
    EXPECT_EQ(first->total, 12);
    EXPECT_EQ(second->total, 12);
    EXPECT_EQ(Levels(0, 12), "12");  // a page past the end
    EXPECT_EQ(Levels(0, 500), "12");
    // Only the id matters here; it is read back from the client, which is still signed in as Karl.
    User k{DatabaseManager::userID, "", "", "", ""};
    EXPECT_EQ(UserLevels(k.id, 0, 12), "12");
    EXPECT_EQ(ServiceReplies::ReadListing(UserLevels(k.id, 0, 10))->rows.size(), 2u);
    // A reply that is only a number still parses as a valid listing with no rows, so a reader must
    // not take an empty page for a failed reply.
    auto beyond = ServiceReplies::ReadListing(Levels(0, 12));
    ASSERT_TRUE(beyond.has_value());
    EXPECT_TRUE(beyond->rows.empty());
}

TEST_P(LevelFlows, SortOrders) {
    User a = NewUser("Lena");
    for (const char* n : {"A", "B", "C", "D"}) ASSERT_EQ(Upload(n), "0");
    auto ids = Ids(Levels(3));  // oldest first: upload order, ties by number
    ASSERT_EQ(ids.size(), 4u);
    // Likes: C by two users, B by one. Plays: D three times, A once.
    User b = NewUser("Max");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, ids[2]), "0");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, ids[1]), "0");
    User c = NewUser("Nora");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, ids[2]), "0");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Act(&D::LevelPlayed, D::URL_LevelPlayed, ids[3]), "0");
    EXPECT_EQ(Act(&D::LevelPlayed, D::URL_LevelPlayed, ids[0]), "0");

    std::vector<int> newest(ids.rbegin(), ids.rend());
    EXPECT_EQ(Ids(Levels(0)), newest);
    // C has two likes and B one. D and A have none, and the tie puts the newer first, so D comes
    // before A.
    EXPECT_EQ(Ids(Levels(1)), (std::vector<int>{ids[2], ids[1], ids[3], ids[0]}));
    // D was played three times and A once; C and B tie at zero plays, again newer first.
    EXPECT_EQ(Ids(Levels(2)), (std::vector<int>{ids[3], ids[0], ids[2], ids[1]}));
    EXPECT_EQ(Ids(Levels(3)), ids);
    // Lena made all four levels, so her own listing sorted by likes must give the same order as
    // the general one.
    EXPECT_EQ(Ids(UserLevels(a.id, 1)), (std::vector<int>{ids[2], ids[1], ids[3], ids[0]}));
    // Sort numbers run from 0 to 3; a number past the end is refused rather than replaced by a
    // default order.
    EXPECT_EQ(Levels(4), "error");
}

TEST_P(LevelFlows, SearchIsALiteralCaseInsensitiveSubstring) {
    NewUser("Otto");
    ASSERT_EQ(Upload("Somme Offensive", "mud and wire"), "0");
    ASSERT_EQ(Upload("100% Gas_Attack", "plain"), "0");
    User p = NewUser("Paula");
    ASSERT_EQ(Upload("Ypres", "the SOMME again"), "0");
    struct Case {
        std::string search;
        int matches;
    } cases[] = {
        {"", 3},        {"empty", 3},  // no search either way
        {"somme", 2},   {"SoMmE", 2},  // name or description, any case
        {"paula", 1},   {"OTTO", 2},   // the creator's name
        {"0% g", 1},    {"%", 1},
        {"_", 1},       {"s_mme", 0},
        {"s%e", 0},  // "%" and "_" are plain
        {"nowhere", 0}, {"'; DROP TABLE levels; --", 0},
    };
    // As wildcards, "s_mme" and "s%e" would find "Somme Offensive", and "%" would find all three
    // levels. The expected 0, 0 and 1 show that they are matched as plain characters.
    for (const auto& c : cases) {
        std::string r = Levels(0, 0, c.search);
        // A search without matches answers the bare total "0", so the raw text is compared instead
        // of parsed rows.
        if (c.matches == 0) {
            EXPECT_EQ(r, "0") << c.search;
        } else {
            auto l = ServiceReplies::ReadListing(r);
            ASSERT_TRUE(l.has_value()) << c.search << ": " << r;
            EXPECT_EQ(l->total, c.matches) << c.search;
        }
    }
    // Both searches must find only "Ypres": the first through its description within Paula's
    // levels, the second through the creator's name among all levels.
    EXPECT_EQ(Ids(UserLevels(p.id, 0, 0, "somme")), Ids(Levels(0, 0, "paula")));
}

TEST_P(LevelFlows, LikesFavouritesPlaysAndTheirQuestions) {
    NewUser("Quinn");
    ASSERT_EQ(Upload("Target"), "0");
    int id = Ids(Levels())[0];
    NewUser("Rosa");
    EXPECT_EQ(Act(&D::HasUserLikedLevel, D::URL_HasUserLikedLevel, id), "false");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, id), "0");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, id), "1");  // one like per user: already liked
    EXPECT_EQ(Act(&D::HasUserLikedLevel, D::URL_HasUserLikedLevel, id), "true");
    // Reading field 5 straight from the whole reply works because there is only one level, whose
    // row comes first.
    EXPECT_EQ(Fields(Levels())[5], "1");
    EXPECT_EQ(Act(&D::UnlikeLevel, D::URL_UnlikeLevel, id), "0");
    EXPECT_EQ(Act(&D::UnlikeLevel, D::URL_UnlikeLevel, id), "1");
    EXPECT_EQ(Fields(Levels())[5], "0");

    EXPECT_EQ(Act(&D::FavoriteLevel, D::URL_FavoriteLevel, id), "0");
    EXPECT_EQ(Fields(Levels())[8], "true");
    EXPECT_EQ(Act(&D::UnfavoriteLevel, D::URL_UnfavoriteLevel, id), "0");
    EXPECT_EQ(Fields(Levels())[8], "false");

    EXPECT_EQ(Act(&D::LevelPlayed, D::URL_LevelPlayed, id), "0");
    EXPECT_EQ(Act(&D::LevelPlayed, D::URL_LevelPlayed, id), "0");
    EXPECT_EQ(Fields(Levels())[6], "2");  // every play counts

    for (Op op : {&D::LikeLevel, &D::UnlikeLevel, &D::FavoriteLevel, &D::UnfavoriteLevel, &D::LevelPlayed,
                  &D::HasUserLikedLevel, &D::HasUserReportedLevel, &D::ReportLevel, &D::DeleteLevel})
        EXPECT_EQ(Act(op, D::URL_LikeLevel, 424242), "error");  // no such level
}

TEST_P(LevelFlows, FiveReportersTakeALevelOutOfTheListings) {
    User author = NewUser("Sven");
    ASSERT_EQ(Upload("Reported"), "0");
    ASSERT_EQ(Upload("Kept"), "0");
    // Oldest first puts "Reported" at ids[0] and "Kept" at ids[1], so row 0 below is the reported
    // level for as long as it is listed.
    auto ids = Ids(Levels(3));
    for (int i = 0; i < 5; ++i) {
        NewUser("Reporter" + std::to_string(i));
        EXPECT_EQ(Act(&D::HasUserReportedLevel, D::URL_HasUserReportedLevel, ids[0]), "false");
        EXPECT_EQ(Act(&D::ReportLevel, D::URL_ReportLevel, ids[0]), "0");
        EXPECT_EQ(Act(&D::ReportLevel, D::URL_ReportLevel, ids[0]), "1");  // one report per user
        EXPECT_EQ(Act(&D::HasUserReportedLevel, D::URL_HasUserReportedLevel, ids[0]), "true");
        auto l = ServiceReplies::ReadListing(Levels(3));
        ASSERT_TRUE(l.has_value());
        // The first four reports leave both levels listed; the fifth, at i = 4, hides the reported
        // one.
        if (i < 4) {
            EXPECT_EQ(l->total, 2);
            EXPECT_EQ(Fields(l->rows[0])[12], "true");  // the reporter sees its report
        } else {
            EXPECT_EQ(Ids(Levels(3)), std::vector<int>{ids[1]});
        }
    }
    // The hidden level is gone from its author's listing as well, not just from the general one.
    EXPECT_EQ(Ids(UserLevels(author.id)), std::vector<int>{ids[1]});
    // The reply words as the screens read them, including the capitalised one the tables mention.
    for (auto [reply, liked, reported] : {std::tuple{"true", true, true},
                                          {"True", true, false},
                                          {"TRUE", true, false},
                                          {"false", false, false},
                                          {"error", false, false},
                                          {"", false, false}}) {
        // The two readers differ on purpose-built input: HasLiked accepts "true" in the three
        // spellings tried here, HasReported only the lower-case one. Sharing one comparison
        // between them would break this table.
        EXPECT_EQ(ServiceReplies::HasLiked(reply), liked) << reply;
        EXPECT_EQ(ServiceReplies::HasReported(reply), reported) << reply;
    }
}

TEST_P(LevelFlows, DeletionByTheCreatorOnly) {
    User a = NewUser("Tom");
    ASSERT_EQ(Upload("Mine"), "0");
    int id = Ids(Levels())[0];
    User b = NewUser("Uwe");
    EXPECT_EQ(Act(&D::LikeLevel, D::URL_LikeLevel, id), "0");
    // Uwe may like the level but not delete it, and the refused attempt must leave it listed.
    EXPECT_EQ(Act(&D::DeleteLevel, D::URL_DeleteLevel, id), "error");
    EXPECT_EQ(Ids(Levels()), std::vector<int>{id});
    ActAs(a);
    EXPECT_EQ(Act(&D::DeleteLevel, D::URL_DeleteLevel, id), "0");
    EXPECT_EQ(Levels(), "0");
    // The level no longer exists, so a repeated deletion gives "error", not the "1" of a repeated
    // like.
    EXPECT_EQ(Act(&D::DeleteLevel, D::URL_DeleteLevel, id), "error");
}

TEST_P(LevelFlows, UploadRules) {
    NewUser("Vera");
    // The header is 14 number fields, each closed by "*", and "#" starts the objects. With nothing
    // after it, this is a valid level without objects.
    const std::string base = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#";
    std::string many = base, tooMany = base;
    // base already ends in "#", so the first object gets no separator; an extra one would make an
    // empty piece, which is refused. The result holds exactly 500 objects, the largest number
    // accepted, and tooMany holds 501.
    for (int i = 0; i < 500; ++i) many += (i ? "#" : "") + std::to_string(i % 40) + ",1.5,-2";
    tooMany = many + "#1,2,3";
    struct Case {
        std::string name, description;
        int image;
        std::string data, reply;
    } cases[] = {
        {"Ok", "|", 0, base, "0"},  // no objects; nothing left of the description
        {std::string(40, 'n'), std::string(300, 'd'), 3, many, "0"},
        {"|*[N\r\na|*[me|", "[desc|*ription]\n", 1, kLevelData, "0"},  // separators removed, not refused
        {"|*[", "x", 0, kLevelData, "2"},                              // nothing left of the name
        {std::string(41, 'n'), "d", 0, kLevelData, "2"},
        {"Long", std::string(301, 'd'), 0, kLevelData, "2"},
        {"Image", "d", 4, kLevelData, "2"},
        {"Data", "d", 0, "0*1*2*#", "2"},                                      // too few header fields
        {"Data", "d", 0, "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Name*Save01*#", "2"},  // the named form
        {"Data", "d", 0, "0*1*250*1*1*1*0*0*1*0*0*1*2*x*#", "2"},
        {"Data", "d", 0, base + "5,1", "2"},
        {"Data", "d", 0, base + "5,1,2#", "2"},
        {"Data", "d", 0, base + "-1,1,2", "2"},
        {"Data", "d", 0, base + "5,1e3,2", "2"},
        {"Data", "d", 0, tooMany, "2"},
        {"Data", "d", 0, base + std::string(70000, '1'), "2"},
    };
    // The limits are tested on both sides: a name of 40 characters passes and 41 fails, a
    // description of 300 passes and 301 fails, image 3 passes and 4 fails.
    for (const auto& c : cases)
        EXPECT_EQ(Upload(c.name, c.description, c.image, c.data), c.reply)
            << c.name << " / " << c.data.substr(0, 60);
    auto l = ServiceReplies::ReadListing(Levels(3));
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->rows.size(), 3u);
    // Only the first three cases are stored, so oldest first makes row 2 the one with separators.
    // Its name loses "|", "*", "[" and the line breaks and becomes "Name"; "]" is no separator and
    // stays in the description.
    auto f = Fields(l->rows[2]);
    EXPECT_EQ(f[3], "Name");
    EXPECT_EQ(f[11], "description]");
    EXPECT_EQ(Fields(l->rows[1])[3], std::string(40, 'n'));
}

TEST_P(LevelFlows, UploadIntervalStartsOnlyWithAStoredLevel) {
    service::Service::Options o = options;
    // An hour cannot run out during the test, so the second stored upload is sure to fall inside
    // the interval.
    o.uploadIntervalSeconds = 3600;
    RestartWith(o);
    NewUser("Walt");
    // This refusal must not start the interval, or the valid upload right after it would answer
    // "1".
    EXPECT_EQ(Upload("|*[", "refused"), "2");
    EXPECT_EQ(Upload("First"), "0");
    EXPECT_EQ(Upload("Second"), "1");
    NewUser("Xena");  // the interval is per user
    EXPECT_EQ(Upload("Other"), "0");
}

TEST_P(LevelFlows, CachedListingsStillShowNewDeletedAndHiddenLevelsAtOnce) {
    service::Service::Options o = options;
    // With an hour of caching, no entry expires during the test, so each change seen below must
    // show in spite of the cache. Levels() is read before each change so that an older listing
    // could be served by mistake.
    o.listingCacheMs = 3600 * 1000;
    // One report is enough to hide a level here, so a single user can trigger it.
    o.reportsToHide = 1;
    RestartWith(o);
    User a = NewUser("Yuri");
    ASSERT_EQ(Upload("First"), "0");
    auto first = Ids(Levels());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(Upload("Second"), "0");
    auto both = Ids(Levels());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(Act(&D::DeleteLevel, D::URL_DeleteLevel, both[0]), "0");
    // The newest level is listed first, so both[0] was "Second" and only "First" remains.
    EXPECT_EQ(Ids(Levels()), first);
    NewUser("Zack");
    EXPECT_EQ(Act(&D::FavoriteLevel, D::URL_FavoriteLevel, first[0]), "0");
    EXPECT_EQ(Fields(Levels())[8], "true");  // the viewer's columns are never cached
    EXPECT_EQ(Act(&D::ReportLevel, D::URL_ReportLevel, first[0]), "0");
    EXPECT_EQ(Levels(), "0");
    EXPECT_EQ(UserLevels(a.id), "0");
}

// Runs every test above once per database, so both must give the same replies, orders and search
// results. BackendName supplies the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, LevelFlows, ::testing::Values("sqlite", "postgresql"), BackendName);
