// The level-data string: the worked forms, rounding, the legacy coordinate forms, damaged pieces, the
// locale, the settings reader and the save slots.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>

#include "CaseName.h"
#include "RunCommand.h"
#include "SceneFixture.h"
#include "editor/CustomLevelManager.h"
#include "editor/LevelDataString.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveSystem.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Player 0, enemy 1, 250 funds, Medium, riflemen, assault troops and tanks, Grass, Large, Rain.
LevelSettings HillSixty() {
    // Written out, these settings are the fourteen fields 0*1*250*1, then the seven unit flags
    // 1*1*0*0*1*0*0, then 1*2*1 for map, length and weather. The tests below use them both as
    // input and as the expected result.
    LevelSettings s;
    s.playerCountry = 0;
    s.enemyCountry = 1;
    s.startMoney = 250;
    s.difficulty = 1;
    s.include = {1, 1, 0, 0, 1, 0, 0};
    s.mapType = 1;
    s.length = 2;
    s.weather = 1;
    return s;
}

// Chosen for the rounding: 12.347 goes up to 12.35, 1.125 is an exact tie that becomes 1.12, and
// 20 is written without decimals.
const std::vector<PlacedObject> kHillObjects = {{5, 12.347f, -0.2f}, {12, 20, 1.125f}};

TEST(LevelDataString, WritesTheNamedAndThePlainForm) {
    // The named form puts the level's name and its slot key between the settings and the first
    // object; the plain form goes straight on to the objects.
    EXPECT_EQ(level_data::WriteNamed(HillSixty(), kHillObjects, "Hill 60", "Save03"),
              "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2#12,20,1.12");
    EXPECT_EQ(level_data::WritePlain(HillSixty(), kHillObjects),
              "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2#12,20,1.12");
    // Without objects the string still ends in a single #, so the settings stay closed off from
    // the object part.
    EXPECT_EQ(level_data::WritePlain(HillSixty(), {}), "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#");
}

// Both 1.125 and 0.375 are exact in binary and so are real ties: one goes down to 1.12, the other
// up to 0.38, each to the even digit. A tiny negative value gives "0" without a minus sign.
TEST(LevelDataString, RoundsToTwoDecimalsTiesToEven) {
    const std::pair<float, const char*> cases[] = {
        {1.125f, "1.12"}, {0.375f, "0.38"}, {12.347f, "12.35"}, {20.f, "20"}, {-0.2f, "-0.2"},
        {2.5f, "2.5"},    {-0.001f, "0"},   {0.f, "0"},         {-7.f, "-7"}, {123456.789f, "123456.79"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(level_data::FormatCoordinate(value), text) << value;
}

// In the legacy forms a comma is also the decimal mark. Four parts mean that only y has decimals,
// so 7,3,1,5 is kind 7 at 3 and 1.5; five parts mean that both have them. Kinds 80 to 84 are
// skipped while 85 is kept, and a damaged piece costs only itself.
TEST(LevelDataString, ReadsObjectsInTheirOrderWithLegacyFormsAndSkips) {
    struct Case {
        const char* name;
        const char* data;
        std::vector<PlacedObject> objects;
    } cases[] = {
        {"three parts", "0*#5,12.35,-0.2#12,20,1.12", {{5, 12.35f, -0.2f}, {12, 20, 1.12f}}},
        {"four parts", "0*#7,3,1,5", {{7, 3, 1.5f}}},
        {"five parts", "0*#7,3,5,1,25", {{7, 3.5f, 1.25f}}},
        {"never re-created", "0*#80,1,1#81,1,1#82,1,1#83,1,1#84,1,1#85,2,2", {{80, 1, 1}, {85, 2, 2}}},
        {"no objects", "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#", {}},
        {"empty", "", {}},
        {"damaged pieces keep the rest",
         "0*##5,1#x,1,2#6,a,2#-1,1,1#7,nan,1#8,1,inf#9,1,2,3,4,5#3,4.5,-6",
         {{3, 4.5f, -6}}},
    };
    for (const auto& c : cases) EXPECT_EQ(level_data::ReadObjects(c.data), c.objects) << c.name;
}

// A process whose locale writes "," as the decimal mark; made from the system's locale sources when the
// locale is not installed.
bool UseCommaLocale() {
    // An installed locale is preferred, under either spelling, since then nothing has to be built.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name)) return true;
    const auto dir = std::filesystem::temp_directory_path() / "firestep-locales";
    std::filesystem::create_directories(dir);
    // The built locale stays in the temporary directory, so a later run finds it and skips the
    // slow step.
    if (!std::filesystem::exists(dir / "de_DE.UTF-8"))
        RunCommand("localedef", "-i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string());
    // The C library looks for locales under LOCPATH, so it has to be set before the next setlocale
    // call.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(LevelDataString, IsTheSameUnderALocaleWithACommaDecimalMark) {
    ASSERT_TRUE(UseCommaLocale()) << "no de_DE locale (tools/install-deps.sh installs the locale sources)";
    // This changes the C++ streams as well as the C functions, so both ways of formatting numbers
    // are put to the test.
    std::locale::global(std::locale("de_DE.UTF-8"));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale does not write a comma, so this test shows nothing";
    // All the work under the comma locale is done first and only stored. The checks come after the
    // locale is put back, so a failing check cannot leave the later tests with a comma.
    const std::string plain = level_data::WritePlain(HillSixty(), kHillObjects);
    const auto objects = level_data::ReadObjects("0*#5,12.35,-0.2#7,3,1,5");
    const auto settings = level_data::ReadSettings(plain);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(plain, "0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2#12,20,1.12");
    EXPECT_EQ(objects, (std::vector<PlacedObject>{{5, 12.35f, -0.2f}, {7, 3, 1.5f}}));
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, HillSixty());
}

TEST(LevelDataString, ReadsTheSettingsOrSaysWhyNot) {
    std::string error;
    // The name and the key after the fourteen settings do not disturb the reader, so it takes the
    // named form as well as the plain one.
    auto s = level_data::ReadSettings("0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,1,1", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(*s, HillSixty());
    // Each string breaks one thing in an otherwise good level. Fields and unit kinds are counted
    // from 0 in the messages: "field 3" is the fourth field and "unit kind 1" the second flag.
    const std::pair<const char*, const char*> refused[] = {
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*#", "13 settings fields"},
        {"0*1*250*x*1*1*0*0*1*0*0*1*2*1*#", "field 3 \"x\" is not a whole number"},
        {"9*1*250*1*1*1*0*0*1*0*0*1*2*1*#", "player country 9 is not 0 to 6"},
        {"0*1*250*1*1*1*0*0*1*0*0*1*2*7*#", "weather 7 is not 0 to 4"},
        {"0*1*250*1*1*2*0*0*1*0*0*1*2*1*#", "unit kind 1 flag 2 is not 0 to 1"},
        {"0*1*-5*1*1*1*0*0*1*0*0*1*2*1*#", "start money -5 is below 0"},
    };
    for (auto [data, why] : refused) {
        // The text is cleared each time, so a message left from the string before cannot satisfy
        // the search.
        error.clear();
        EXPECT_FALSE(level_data::ReadSettings(data, &error)) << data;
        EXPECT_NE(error.find(why), std::string::npos) << data << ": " << error;
    }
    // Fields are split at the stars and counted from the end, starting at 1. The object part is 1,
    // the slot key 2 and the name 3, so the name is found without counting the settings. Too few
    // fields give an empty text.
    EXPECT_EQ(level_data::FieldFromEnd("0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,1,1", 3), "Hill 60");
    EXPECT_EQ(level_data::FieldFromEnd("0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,1,1", 2), "Save03");
    EXPECT_EQ(level_data::FieldFromEnd("no stars", 3), "");
}

TEST(LevelSettingsNames, ShowTheTablesAndNothingOutside) {
    EXPECT_STREQ(MapTypeDisplayName(2), "Snow");
    EXPECT_STREQ(WeatherDisplayName(4), "Snow");
    EXPECT_STREQ(LevelLengthDisplayName(3), "Huge");
    EXPECT_STREQ(DifficultyDisplayName(3), "Insane");
    // An index past the end or below 0 gives a null pointer and not an empty text, so a caller has
    // to test for it before use.
    EXPECT_EQ(MapTypeDisplayName(4), nullptr);
    EXPECT_EQ(WeatherDisplayName(-1), nullptr);
}

// The editor's save and load on a scene with three placeable templates.
class SaveSlots : public SceneFixture {
protected:
    SaveLoadManager* manager = nullptr;
    Text* loadLabel = nullptr;
    Text* saveLabel = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* g = Make("SaveLoadManager");
        manager = g->AddComponent<SaveLoadManager>();
        // Each template's ID equals its place in the list, so the ID written to a level leads back
        // to the same template. They are inactive, which also keeps them out of RegisterCopies.
        for (int i = 0; i < 3; ++i) {
            GameObject* t = Make("Placeable" + std::to_string(i));
            t->MarkTemplate();
            t->SetActive(false);
            t->AddComponent<SaveSystem>()->saveManagerObjectID = i;
            manager->placeableObjects.push_back(t);
        }
        loadLabel = Make("LoadLabel")->AddComponent<Text>();
        saveLabel = Make("SaveLabel")->AddComponent<Text>();
        manager->loadGameCurrentGameNameTxt = loadLabel;
        manager->saveGameCurrentGameNameTxt = saveLabel;
        // SaveLevel is given only a key and a name, so the settings it writes have to be put in
        // place beforehand.
        HillSixty().Apply();
    }
    // What the repositioning handle of a placed object does when it starts.
    GameObject* Place(int index, Vector3 at) {
        GameObject* g = Instantiate(manager->placeableObjects[index].get(), at, 0);
        // Saving goes by this static list, so an object that is not entered in it would be missing
        // from the level.
        SaveLoadManager::objectsPlaced.push_back(g);
        return g;
    }
    // The created copies register themselves the same way once they start.
    void RegisterCopies() {
        // Takes only active objects that are not yet in the list. That leaves out the templates
        // and keeps an object from being entered twice.
        for (auto* s : scene->FindObjectsOfType<SaveSystem>())
            if (s->gameObject()->activeInHierarchy() &&
                !ContainsRef(SaveLoadManager::objectsPlaced, s->gameObject()))
                SaveLoadManager::objectsPlaced.push_back(s->gameObject());
    }
};

TEST_F(SaveSlots, ASavedLevelLoadsBackInPlaceOfTheCurrentObjects) {
    Place(1, {12.347f, -0.2f, 0});
    Place(2, {20, 1.125f, 0});
    manager->SaveLevel("Save03", "Hill 60");
    EXPECT_EQ(PlayerPrefs::GetString("Save03"),
              "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#1,12.35,-0.2#2,20,1.12");
    // This object is placed after the save, so it is not in the slot and loading has to remove it.
    // The Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> stray = Place(0, {3, 3, 0});

    manager->LoadLevel("Save03");
    Step();
    EXPECT_FALSE(stray);
    RegisterCopies();
    // The loaded positions are the rounded ones: 12.347 comes back as 12.35 and 1.125 as 1.12.
    ASSERT_EQ(SaveLoadManager::PlacedObjects(),
              (std::vector<PlacedObject>{{1, 12.35f, -0.2f}, {2, 20, 1.12f}}));
    EXPECT_EQ(loadLabel->text, "Current game: Hill 60");
    EXPECT_EQ(saveLabel->text, "Current game: Hill 60");
}

TEST_F(SaveSlots, AnEmptySlotLoadsNothingAndAnOnlineLevelLeavesTheLabels) {
    loadLabel->text = "Current game: before";
    // An object is placed first to show that loading an empty slot still clears the field,
    // although it brings nothing in its place.
    Place(0, {1, 1, 0});
    manager->LoadLevel("Save05");
    Step();
    RegisterCopies();
    EXPECT_TRUE(SaveLoadManager::PlacedObjects().empty());
    EXPECT_EQ(loadLabel->text, "Current game: before");

    // Kind 9 has no template among the three, so its piece is passed over and the one after it
    // still loads. The plain form carries no name, which is why the label keeps its old text.
    manager->LoadLevelOnline("0*1*250*1*1*1*0*0*1*0*0*1*2*1*#0,4,0.5#9,1,1#2,-3,0");
    Step();
    RegisterCopies();
    EXPECT_EQ(SaveLoadManager::PlacedObjects(), (std::vector<PlacedObject>{{0, 4, 0.5f}, {2, -3, 0}}));
    EXPECT_EQ(loadLabel->text, "Current game: before");
}

TEST_F(SaveSlots, AStringOfExactlyNinetyTwoCharactersLoadsWithoutItsLastCharacter) {
    // The last nine characters of the header are "*Save01*#", so the padding goes in right behind
    // "Name". The string starts with 54 characters, takes 38 more and leaves the object part
    // unchanged.
    std::string header = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Name*Save01*#";
    std::string data = header + "1,10.5,2.25";
    while (data.size() < 92) data.insert(header.size() - 9, "x");  // lengthen the save name
    ASSERT_EQ(data.size(), 92u);
    PlayerPrefs::SetString("Save01", data);
    manager->LoadLevel("Save01");
    Step();
    RegisterCopies();
    // The last character of 2.25 is dropped at this length, which leaves 2.2. One character more,
    // and the whole string is read again.
    EXPECT_EQ(SaveLoadManager::PlacedObjects(), (std::vector<PlacedObject>{{1, 10.5f, 2.2f}}));

    PlayerPrefs::SetString("Save01", data + "5");  // 93: untouched
    manager->LoadLevel("Save01");
    Step();
    RegisterCopies();
    EXPECT_EQ(SaveLoadManager::PlacedObjects(), (std::vector<PlacedObject>{{1, 10.5f, 2.255f}}));
}

}  // namespace
