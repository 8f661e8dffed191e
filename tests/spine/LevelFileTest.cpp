// The level file: typed values with their problems named by file and entry, campaign buttons changed per
// level, and writing that reads back to the same levels.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "menus/LanguageTable.h"
#include "scenes/LevelDesc.h"
#include "scenes/LevelFields.h"

namespace {

// Reads, writes and reads back level descriptions to fix how the level file behaves. Some tests
// hand short JSON texts to ParseLevels, others run the shipped levels.json through ParseLevelFile
// and WriteLevelFile. A true result does not mean a text without faults: those in single fields or
// entries go to the list of problems while the level is still read, so tests look at both. A level
// starts from its campaign's block and puts its own changes on top, which the tests of buttons and
// of writing rely on.
std::string ShippedLevelText() {
    std::ifstream in(DataDirectory() + "/levels.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes one text of all problems, so a test can search them at once and show them when it fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(LevelFileTest, TheShippedLevelsReadWithoutAProblem) {
    LevelFile file;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseLevelFile(ShippedLevelText(), file, error, &problems));
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // A floor on the count, so that a file cut down to a few sound levels does not pass.
    EXPECT_GT(file.levels.size(), 250u);
}

// A level's name is its battle's title and its button's caption in every language.
TEST(LevelFileTest, EveryShippedLevelsNameHasItsFiveVersions) {
    LevelFile file;
    std::string error;
    ASSERT_TRUE(ParseLevelFile(ShippedLevelText(), file, error));
    for (const LevelDesc& l : file.levels) {
        // A level may go without a name; only a name that is given needs its versions.
        if (l.name.empty()) continue;
        EXPECT_TRUE(LanguageTable::Knows(l.name)) << "scene " << l.sceneIndex << ": " << l.name;
    }
}

// One level with one fault: the level still reads, the fault is named with the file, the entry and the
// field, and the value the level ends with is the safe one.
struct FaultCase {
    const char* what;
    const char* level;  // the members of scene 40's entry after its scene index
    // A piece of the message, not all of it: long lists of allowed values are cut short, and the
    // file's name is left out in most cases.
    const char* expected;
    // Tells whether the level ended with the value it should have. A plain function pointer is
    // enough, since the lambdas capture nothing.
    bool (*holds)(const LevelDesc&);
};

// The outcome depends on the kind of fault. An unknown weather falls back to Sunny, a list entry
// with a bad owner or operation is dropped alone, 12.5 and 3000000000 (beyond a 32-bit int) leave
// the default, and -5 is raised to 0. An unknown campaign is reported but kept. With length 20 the
// field runs from -8 to 12, so a trench at 30 is left out.
const FaultCase kFaults[] = {
    {"UnknownWeather", R"("weather": 7)", "w.json: scene 40: weather: 7 is not one of 0 Sunny",
     [](const LevelDesc& l) { return l.weather == Weather::Sunny; }},
    {"MapTypeByName", R"("mapType": "Snow")", "scene 40: mapType: \"Snow\" is not one of 0 Mud, 1 Grass",
     [](const LevelDesc& l) { return l.mapType == MapType::Mud; }},
    {"UnknownEnemyCountry", R"("enemyCountry": 5)", "scene 40: enemyCountry: 5 is not one of",
     [](const LevelDesc& l) { return l.enemyCountry == EnemyCountry::Germany; }},
    {"UnknownOwner", R"("trenches": [{"x": 1, "owner": "player"}, {"x": 5, "owner": "Player"}])",
     "scene 40, trenches[1]: owner: \"Player\" is not one of player, forward, enemy; the entry is left out",
     [](const LevelDesc& l) { return l.trenches.size() == 1; }},
    {"UnknownOperation", R"("buttons": [{"kind": 0, "name": "A"}, {"kind": 0, "operation": "SpawnUnits"}])",
     "scene 40, buttons[1]: operation: \"SpawnUnits\" is not one of SpawnUnit,",
     [](const LevelDesc& l) { return l.buttons.size() == 1 && l.buttons[0].name == "A"; }},
    {"MisspeltField", R"("wether": 1)", "scene 40: wether: is not a field of this entry; ignored",
     [](const LevelDesc& l) { return l.weather == Weather::Sunny; }},
    {"FractionalFunds", R"("startFunds": 12.5)", "scene 40: startFunds: 12.5 is not a whole number; ignored",
     [](const LevelDesc& l) { return l.startFunds == LevelDesc{}.startFunds; }},
    {"FundsBeyondAnyCount", R"("fundsRate": 3000000000)", "scene 40: fundsRate: 3000000000 does not fit",
     [](const LevelDesc& l) { return l.fundsRate == LevelDesc{}.fundsRate; }},
    {"LengthBeyondFloat", R"("length": 1e300)", "scene 40: length: 1e+300 does not fit a number field",
     [](const LevelDesc& l) { return l.length == LevelDesc{}.length; }},
    {"NegativeFunds", R"("startFunds": -5)", "scene 40: startFunds: -5 lies outside 0 to",
     [](const LevelDesc& l) { return l.startFunds == 0; }},
    {"TrenchOffTheField", R"("length": 20, "trenches": [{"x": 30, "owner": "enemy"}])",
     "scene 40: trenches[0]: x 30 lies off the battlefield (-8 to 12); left out",
     [](const LevelDesc& l) { return l.trenches.empty(); }},
    {"UnknownCampaign", R"("campaign": "Prussian")", "scene 40: campaign: \"Prussian\" is not a campaign",
     [](const LevelDesc& l) { return l.campaign == "Prussian"; }},
    {"ChangeOfAMissingButton", R"("buttons": {"Zeppelin": {"unitPrice": 5}})",
     "scene 40, buttons.Zeppelin: buttons: names no entry of the list it changes; ignored",
     [](const LevelDesc& l) { return l.buttons.size() == 1 && l.buttons[0].unitPrice == 30; }},
    {"BadChangeOfAButton", R"("buttons": {"Rifleman": {"operation": "Fly", "unitPrice": 5}})",
     "scene 40, buttons.Rifleman: buttons: the change is left out",
     [](const LevelDesc& l) { return l.buttons.size() == 1 && l.buttons[0].unitPrice == 30; }},
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of FaultCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LevelFaultTest, IsNamedAndTheLevelStillReads) {
    const FaultCase& c = GetParam();
    // The campaign block gives the cases that change buttons something to change. The level names
    // no campaign, yet those cases expect the Rifleman at 30, so scene 40 has to come under the
    // German block by its number.
    std::string text =
        std::string(R"({"campaigns": {"German": {"buttons": [{"name": "Rifleman", "unitPrice": 30}]}},
                                      "levels": [{"scene": 40, )") +
        c.level + "}]}";
    std::vector<LevelDesc> out;
    std::string error;
    std::vector<std::string> problems;
    // The last argument is the file name that the problems carry; the first case looks for it.
    ASSERT_TRUE(ParseLevels(text, out, error, &problems, "w.json"));
    // Has to stop the test on failure, because out[0] is read below.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(Joined(problems).find(c.expected), std::string::npos) << Joined(problems);
    EXPECT_TRUE(c.holds(out[0]));
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelFaultTest, ::testing::ValuesIn(kFaults), NameOfCase<FaultCase>);

TEST(LevelFileTest, LevelsChangeTheirCampaignsButtonsByName) {
    // The three levels show the three ways to get buttons: scene 2 says nothing and takes the
    // campaign's, scene 3 gives an object that changes entries by name, and scene 4 gives an
    // array, which is a list of its own.
    const char* text = R"({
      "campaigns": {"British": {"startFunds": 70, "buttons": [
        {"kind": 0, "name": "Rifleman", "unitPrice": 30},
        {"kind": 1, "name": "Assault", "unitPrice": 40, "includeUnit": false},
        {"kind": 5, "name": "Artillery", "operation": "SpawnArtilleryStrike"}]}},
      "levels": [
        {"scene": 2},
        {"scene": 3, "buttons": {"Assault": {"includeUnit": true}, "Rifleman": {"unitPrice": 25}}},
        {"scene": 4, "buttons": [{"kind": 2, "name": "Machinegunner"}]}
      ]})";
    std::vector<LevelDesc> out;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseLevels(text, out, error, &problems));
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    ASSERT_EQ(out.size(), 3u);
    // The sizes are asserted, not just expected, since the lines after them index into the lists.
    ASSERT_EQ(out[0].buttons.size(), 3u);
    EXPECT_EQ(out[0].startFunds, 70);
    EXPECT_FALSE(out[0].buttons[1].includeUnit);
    EXPECT_EQ(out[0].buttons[2].operation, SpawnOperation::SpawnArtilleryStrike);
    ASSERT_EQ(out[1].buttons.size(), 3u);
    EXPECT_TRUE(out[1].buttons[1].includeUnit);
    EXPECT_EQ(out[1].buttons[1].unitPrice, 40);  // what the change leaves alone stays the campaign's
    EXPECT_EQ(out[1].buttons[0].unitPrice, 25);
    EXPECT_EQ(out[1].buttons[0].name, "Rifleman");  // and the order stays the campaign's
    ASSERT_EQ(out[2].buttons.size(), 1u);           // a whole list replaces the campaign's
    EXPECT_EQ(out[2].buttons[0].name, "Machinegunner");
}

TEST(LevelFileTest, BunkersAreReadByOwnerAndOneOfNoKnownSideIsLeftOut) {
    // The third owner differs from the first only in its capital letter, so this also shows that
    // owners are matched by exact case.
    const char* text = R"({"levels": [{"scene": 12, "bunkers": [
        {"owner": "enemy", "x": 14, "y": -0.5}, {"owner": "player", "x": -2, "y": 0.25},
        {"owner": "Enemy", "x": 3, "y": 0}]}]})";
    std::vector<LevelDesc> out;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParseLevels(text, out, error, &problems));
    ASSERT_EQ(out.size(), 1u);
    // The order is that of the file. The fractions -0.5 and 0.25 are exact as floats, so comparing
    // for equality is sound.
    const std::vector<BunkerPlacement> kept = {{Side::Enemy, 14, -0.5f}, {Side::Player, -2, 0.25f}};
    EXPECT_EQ(out[0].bunkers, kept);
    ASSERT_EQ(problems.size(), 1u);
    // Entries are counted from 0 as they stand in the file, so the third one is bunkers[2].
    EXPECT_NE(problems[0].find("bunkers[2]"), std::string::npos) << problems[0];
}

// The writer serves the editor and the designers' tools: whatever it writes reads back as the same levels,
// in the short form (what differs from the campaign) as in the long one.
TEST(LevelFileTest, WrittenLevelsReadBackTheSame) {
    LevelFile shipped;
    std::string error;
    ASSERT_TRUE(ParseLevelFile(ShippedLevelText(), shipped, error));
    LevelFile standalone = shipped;  // campaigns that set nothing: every level is written in full
    // Only the campaigns' contents are emptied; their names and the levels, already complete after
    // reading, stay as they were.
    for (auto& campaign : standalone.campaigns) campaign.second = LevelDesc{};
    // Both forms are compared with shipped, because the levels of the two files are the same and
    // only the way they are written differs.
    for (const LevelFile& file : {shipped, standalone}) {
        std::string text = WriteLevelFile(file);
        LevelFile again;
        std::vector<std::string> problems;
        ASSERT_TRUE(ParseLevelFile(text, again, error, &problems));
        EXPECT_TRUE(problems.empty()) << Joined(problems);
        ASSERT_EQ(again.levels.size(), shipped.levels.size());
        for (size_t i = 0; i < again.levels.size(); ++i)
            EXPECT_TRUE(again.levels[i] == shipped.levels[i]) << shipped.levels[i].sceneIndex;
    }
    // Written against its campaign, a level holds only its own changes to the buttons: the whole lists,
    // each unit button with the key of its announcement, stand in the campaign blocks and in the few
    // levels whose list is another than their campaign's.
    auto count = [](const std::string& text, const std::string& word) {
        size_t n = 0;
        // The search goes on one character after the last match, so the loop ends when find has no
        // more to give.
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    };
    // Counts the buttons with a unitNameSaved that the short form should write: first those in the
    // campaign blocks, then those in levels with a list of their own.
    size_t campaignButtons = 0;
    for (const auto& campaign : shipped.campaigns)
        for (const BuyButtonDesc& b : campaign.second.buttons) campaignButtons += !b.unitNameSaved.empty();
    for (const LevelDesc& l : shipped.levels) {
        // The level as its campaign alone would make it, against which its own changes show.
        const LevelDesc base = LevelBase(shipped, l.sceneIndex, l.campaign);
        // Sizes are compared first, so the loop below runs only when both lists are equally long
        // and base.buttons[i] exists. A different name at the same place also makes it a list of
        // its own, while a changed price does not.
        bool ownList = l.buttons.size() != base.buttons.size();
        for (size_t i = 0; !ownList && i < l.buttons.size(); ++i)
            ownList = l.buttons[i].name != base.buttons[i].name;
        if (ownList)
            for (const BuyButtonDesc& b : l.buttons) campaignButtons += !b.unitNameSaved.empty();
    }
    const std::string shortForm = WriteLevelFile(shipped);
    // An exact count: it would rise if the writer repeated a campaign's list in a level that only
    // changes some of its buttons.
    EXPECT_EQ(count(shortForm, "\"unitNameSaved\""), campaignButtons);
    // With empty campaigns the lists stand in the levels themselves, so the key has to appear more
    // often than there are levels.
    EXPECT_GT(count(WriteLevelFile(standalone), "\"unitNameSaved\""), shipped.levels.size());
    EXPECT_LT(shortForm.size(), WriteLevelFile(standalone).size());
}

TEST(LevelFileTest, EveryValueIsWrittenByItsName) {
    LevelFile file;
    LevelDesc d;
    d.sceneIndex = 31;
    d.mapType = MapType::Desert;
    d.weather = Weather::Sandstorm;
    d.trenches = {{2, TrenchOwner::Forward}};
    BuyButtonDesc b;
    b.operation = SpawnOperation::SpawnGasAttack;
    d.buttons = {b};
    file.levels = {d};
    std::string text = WriteLevelFile(file);
    // Map type and weather are looked for as numbers (Desert 3, Sandstorm 2), owner and operation
    // as words. The pieces have no space after the colon, so they also hold the writer to its
    // compact form.
    for (const char* s : {"\"mapType\":3", "\"weather\":2", "\"owner\":\"forward\"", "\"SpawnGasAttack\""})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
    // Goes through the whole table of operations, so that each value leads back to the name it is
    // listed with.
    for (const auto& n : SpawnOperationNames()) EXPECT_EQ(NameOf(n.value), n.name);
}
}  // namespace
