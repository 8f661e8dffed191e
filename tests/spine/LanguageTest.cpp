// Languages: every text of every screen and every text built in code has its five versions, all drawn by
// the game's font; the first language of a device; the language screen's marks and flag; labels that
// follow the chosen language when their screen is created again.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "menus/LanguageButton.h"
#include "menus/LanguageFlagButton.h"
#include "menus/LanguageTable.h"
#include "menus/LanguageText.h"
#include "platform/ContentErrors.h"
#include "platform/ScreenLayout.h"
#include "platform/SystemLanguage.h"
#include "platform/backend/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "stats/GameStatistics.h"

namespace {
namespace fs = std::filesystem;

// Checks the game's five-language texts from two sides: the shipped data and the sources are
// scanned on disk, and menu and battle scenes are loaded so that their labels can be read. The
// scan gathers what it finds in one Problems list, so a single run names many missing versions,
// keys and glyphs instead of stopping at the first. The scene tests share the language number
// stored in PlayerPrefs, which has to be set before a scene is loaded, because labels take their
// language when they are created. Tests that change the environment or write files undo that
// afterwards.
const fs::path kData = fs::path(FIRESTEP_SOURCE_DIR) / "data";

// Screens whose texts stay English by design (accounts and online levels).
bool EnglishOnly(const fs::path& layout) {
    // Only the file's own name decides, not its folder. rfind with position 0 can match at the
    // very start alone, so "online_x.json" is exempt and "my_online.json" is not.
    std::string name = layout.filename().string();
    return name.rfind("online", 0) == 0 || name.rfind("account", 0) == 0;
}

// A text the same in every language: values, numbers and signs, the game's own name and the names of
// the sites its links lead to.
bool NeedsNoTranslation(const std::string& text) {
    // Placeholders go first, since their names are letters the player never sees: "{count} / 10"
    // leaves " / 10" and needs no translation, while "{level} won" leaves " won" and does.
    std::string letters = std::regex_replace(text, std::regex(R"(\{[A-Za-z0-9_]+\})"), "");
    // The whole remaining text has to equal the name, so "Discord" passes and "Join Discord" still
    // needs its versions.
    for (const char* name : {"FIRESTEP", "YouTube", "Reddit", "Discord"})
        if (letters == name) return true;
    // The loop variable is unsigned because isalpha is undefined for negative values, which bytes
    // from 0x80 up can be as plain char. Such bytes belong to characters outside ASCII and count
    // as letters here.
    for (unsigned char c : letters)
        if (std::isalpha(c) || c >= 0x80) return false;
    // An empty text, or one made of placeholders alone, ends here too.
    return true;
}

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every code point of the text the font has no glyph for, one by one (after a fast check of the whole).
std::string MissingGlyphs(const std::string& text) {
    if (FontProvidesAll(text)) return "";
    std::string missing;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        // The first byte is stepped over without a test, so the loop moves on even if the text
        // starts with a stray continuation byte. The bytes of the form 10xxxxxx after it belong to
        // the same character: "é" is C3 A9, and A9 & C0 gives 80, so both bytes are taken
        // together.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        std::string one = text.substr(start, i - start);
        // A character that is missing twice is listed twice. The result stays empty when nothing
        // is missing, which is what callers test for.
        if (!FontProvidesAll(one)) missing += one + " ";
    }
    return missing;
}

// Each line ends in a newline, so no errors give "" and one error gives its text plus "\n"; the
// tests compare with exactly these strings.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Collects findings without failing at once. The test compares the joined text with "" at its end,
// so one failure prints the full list.
struct Problems {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::string Joined() const {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

// Walks the widget tree depth first and sorts each text into one of three kinds: named by key,
// given inline in five versions, or written once. Only the inline versions are added to glyphs,
// because the caller checks the tables' texts itself.
void CheckWidgets(const std::vector<WidgetDesc>& widgets, const fs::path& file, Problems& out,
                  const std::map<std::string, LanguageTable::Entry>& table, std::string& glyphs) {
    for (const WidgetDesc& d : widgets) {
        const std::string at = file.filename().string() + ": " + d.path;
        if (d.text) {
            // A key decides first: such a text only has to exist in the tables, and whatever else
            // the widget holds is not looked at.
            if (!d.text->key.empty()) {
                if (!table.count(d.text->key)) out.Add(at + ": no text '" + d.text->key + "' in data/lang");
            } else if (d.text->translated) {
                for (size_t l = 0; l < d.text->byLanguage.size(); ++l) {
                    // A blank version counts as a problem only if the English one, at index 0, has
                    // words; a text that is blank in English may be blank in the others.
                    if (d.text->byLanguage[l].empty() && !d.text->byLanguage[0].empty())
                        out.Add(at + ": the " + Languages::kCodes[l] + " version is empty");
                    // The versions are run together without a separator. That does no harm, as
                    // MissingGlyphs looks at one character at a time.
                    glyphs += d.text->byLanguage[l];
                }
            } else if (!EnglishOnly(file) && !NeedsNoTranslation(d.text->byLanguage[0])) {
                out.Add(at + ": \"" + d.text->byLanguage[0] + "\" is shown in one language only");
            }
        }
        // Children report into the same list and the same glyph text, so the caller gets one
        // result for the whole screen.
        CheckWidgets(d.children, file, out, table, glyphs);
    }
}

TEST(LanguageTablesTest, EveryTextOfEveryScreenAndOfTheCodeHasFiveVersionsInTheFont) {
    // Load reports faults through this list instead of failing, so they are copied into problems
    // to appear in the final message.
    std::vector<std::string> errors;
    auto table = LanguageTable::Load((kData / "lang").string(), errors);
    Problems problems;
    for (const std::string& e : errors) problems.Add(e);
    // A floor on the number of texts: with a wrong or empty folder the loops below would have
    // nothing to look at and would pass.
    EXPECT_GE(table.size(), 60u);

    // The tables themselves: every version of every text, drawn by the font the game ships.
    for (const auto& [key, entry] : table)
        for (size_t l = 0; l < entry.versions.size(); ++l)
            if (std::string m = MissingGlyphs(entry.versions[l]); !m.empty())
                problems.Add(entry.file + ": " + key + " (" + Languages::kCodes[l] + "): no glyph for " + m);

    // Every fixed text of every screen.
    int screens = 0;
    // This iterator stays in data/ui itself and does not enter subfolders, unlike the one used for
    // the sources further down.
    for (const auto& f : fs::directory_iterator(kData / "ui")) {
        if (f.path().extension() != ".json") continue;
        ++screens;
        ScreenLayout layout;
        std::vector<std::string> layoutErrors;
        LoadScreenLayout(f.path().string(), layout, layoutErrors);
        for (const std::string& e : layoutErrors) problems.Add(e);
        // Started anew for each screen, so that a missing glyph can be reported with the file it
        // belongs to.
        std::string glyphs;
        CheckWidgets(layout.widgets, f.path(), problems, table, glyphs);
        if (std::string m = MissingGlyphs(glyphs); !m.empty())
            problems.Add(f.path().filename().string() + ": no glyph for " + m);
    }
    // Like the floor on the table, this fails the test if the loop found hardly any screens to
    // check.
    EXPECT_GE(screens, 15);

    // Every text the code names by key.
    const std::regex named(R"re(LanguageTable::(?:Text|Translate|Format)\(\s*"([^"]+)")re");
    for (const auto& f : fs::recursive_directory_iterator(fs::path(FIRESTEP_SOURCE_DIR) / "src")) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        // The matches point into this string, so it has to stay alive and unchanged while the
        // iterator below runs.
        std::string source = Read(f.path());
        // Group 1 is the literal between the quotes: LanguageTable::Text("common.mainMenu") gives
        // common.mainMenu. The \s* in the pattern also crosses line breaks, so a call whose key
        // stands on the next line is found. The iterator named end is default made, which marks
        // the end of the matches.
        for (std::sregex_iterator m(source.begin(), source.end(), named), end; m != end; ++m) {
            if (!table.count((*m)[1]))
                problems.Add(f.path().filename().string() + ": no text '" + std::string((*m)[1]) +
                             "' in data/lang");
        }
    }

    // Every battle's name and new-unit announcement of the level table.
    ReloadLevels();
    // Level data gives its texts in English, such as "Mons", so they are looked up with Knows and
    // not as keys of table. An announcement may be empty, but a name gets no such exemption.
    for (const LevelDesc& d : AllLevels()) {
        if (!d.unlockedUnitText.empty() && !LanguageTable::Knows(d.unlockedUnitText))
            problems.Add("levels.json: scene " + std::to_string(d.sceneIndex) + ": the announcement \"" +
                         d.unlockedUnitText + "\" is not in data/lang");
        if (!LanguageTable::Knows(d.name))
            problems.Add("levels.json: scene " + std::to_string(d.sceneIndex) + ": the name \"" + d.name +
                         "\" is not in data/lang (data/lang/places.json)");
    }

    // The statistics' category names, a table of their own.
    for (const auto& row : UnitNamesTranslated())
        for (const std::string& name : row)
            if (std::string m = MissingGlyphs(name); !m.empty())
                problems.Add("statistics category \"" + name + "\": no glyph for " + m);

    EXPECT_EQ(problems.Joined(), "") << "Every text a player reads needs its five versions: see \"Texts and "
                                        "languages\" in docs/screens.md.";
}

// A folder of text tables that a test writes.
class TableFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // folder; clearing it first removes what an earlier run with the same number may have
        // left.
        dir = fs::temp_directory_path() / ("firestep_lang_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so it is closed at the end of the statement and the file is
    // complete before Load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    fs::path dir;
};

TEST_F(TableFilesTest, ABadTableIsSaidEntryByEntryAndTheGoodTextsAreKept) {
    // Apart from "ok" and "twice", each entry has one fault of its own, so every message can be
    // traced to one cause. "twice" is sound here and clashes only with the next file.
    Write("a.json", R"({
        "ok": {"en": "Fire!", "ru": "Огонь!", "fr": "Feu !", "es": "¡Fuego!", "zh": "开火！"},
        "short": {"en": "Hold", "ru": "Держать", "fr": "Tenir", "es": "Aguantar"},
        "odd": {"en": "a", "ru": "b", "fr": "c", "es": "d", "zh": "e", "de": "f"},
        "empty": {"en": "a", "ru": "", "fr": "c", "es": "d", "zh": "e"},
        "twice": {"en": "a", "ru": "b", "fr": "c", "es": "d", "zh": "e"},
        "flat": "Fire"
    })");
    Write("b.json", R"({"twice": {"en": "a", "ru": "b", "fr": "c", "es": "d", "zh": "e"}})");
    Write("c.json", "{ not json");
    // A file without the .json extension must add neither a text nor an error.
    Write("notes.txt", "not a table");
    std::vector<std::string> errors;
    auto table = LanguageTable::Load(dir.string(), errors);
    // Only "ok" and "twice" remain: an entry with a fault is dropped whole, even if its other
    // versions are good.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("ok").versions[4], "开火！");
    EXPECT_EQ(table.at("twice").file, "lang/a.json");
    // The order is part of the check: files by name, and inside a file the keys in alphabetical
    // order (empty, flat, odd, short), not in the order they were written.
    const std::vector<std::string> expected = {
        "lang/a.json: empty: the \"ru\" version is not a text",
        "lang/a.json: flat: a text is an object with a string per language",
        "lang/a.json: odd: unknown language \"de\"",
        "lang/a.json: short: lacks its \"zh\" version",
        "lang/b.json: twice: the key is given in lang/a.json too",
    };
    // The one extra error is for c.json. Its message goes on with the JSON parser's own words, so
    // only its beginning is compared. This has to be an ASSERT, because the lines below index into
    // errors.
    ASSERT_EQ(errors.size(), expected.size() + 1) << ::testing::PrintToString(errors);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(errors[i], expected[i]);
    EXPECT_EQ(errors.back().rfind("lang/c.json: not valid JSON (", 0), 0u) << errors.back();
}

// The environment variables a desktop system gives its language in, set for one test and put back.
class SystemLanguage {
public:
    // Clears all four variables before setting LANG, so the language of the machine that runs the
    // tests cannot leak in. A null locale leaves all of them unset.
    explicit SystemLanguage(const char* locale) {
        for (const char* v : kVariables) {
            const char* now = std::getenv(v);
            // The value is copied because the pointer from getenv may no longer hold after the
            // environment changes. nullopt stands for "was not set", which differs from set to an
            // empty text.
            saved_.push_back(now ? std::optional<std::string>(now) : std::nullopt);
            unsetenv(v);
        }
        if (locale) setenv("LANG", locale, 1);
    }
    // Also undoes what the test itself did to these variables with setenv in the meantime.
    ~SystemLanguage() {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i])
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }
    // saved_ is filled in this order and read back by the same index.
    static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(DeviceTest, TheSystemLanguageIsReadAsTheSystemGivesIt) {
    {
        // Lives to the end of the block, so the setenv calls below are undone there too.
        SystemLanguage none(nullptr);
        EXPECT_EQ(Device::SystemLanguage(), "");
        setenv("LANG", "C.UTF-8", 1);
        EXPECT_EQ(Device::SystemLanguage(), "");  // the untranslated locale is no language
        // The encoding stays on the answer, which is why IsChinese is tried with such endings
        // further down.
        setenv("LANG", "de_DE.UTF-8", 1);
        EXPECT_EQ(Device::SystemLanguage(), "de_DE.UTF-8");
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
        EXPECT_EQ(Device::SystemLanguage(), "fr_FR.UTF-8");
        // LC_ALL still says French here, so this shows LANGUAGE going before it, just as LC_ALL
        // went before LANG above.
        setenv("LANGUAGE", "zh_TW:en", 1);  // a list in order of preference
        EXPECT_EQ(Device::SystemLanguage(), "zh_TW");
    }
    struct Case {
        const char* locale;
        bool chinese;
    };
    // "zha" would pass a plain test for a leading "zh"; the language part has to be exactly zh, in
    // either case, whatever follows the "_" or "-".
    for (const Case& c :
         {Case{"zh", true}, Case{"zh_CN.UTF-8", true}, Case{"zh_TW", true}, Case{"zh-Hant", true},
          Case{"zh_HK.Big5@stroke", true}, Case{"ZH_cn", true}, Case{"zu_ZA", false}, Case{"zha", false},
          Case{"de_DE", false}, Case{"", false}, Case{"en_US", false}})
        EXPECT_EQ(Device::IsChinese(c.locale), c.chinese) << c.locale;
}

// Content errors are kept for the whole program, so they are cleared before and after each test; a
// test that compares the list with "" then sees only its own.
class LanguageTest : public SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
        ContentErrors::Clear();
    }
    void TearDown() override {
        ContentErrors::Clear();
        SpineFixture::TearDown();
    }
    void OpenMenu() {
        scene = SceneManager::LoadSceneImmediate(Scenes::MainMenu);
        Step();
    }
    // The name may be that of the text's object or of a parent, such as a button with its caption
    // below it. The result is null when there is no such object or it has no text.
    Text* Label(const std::string& name) {
        GameObject* g = scene->Find(name);
        return g ? g->GetComponentInChildren<Text>(true) : nullptr;
    }
    bool Green(const std::string& name) { return Label(name)->color == LanguageButton::kChosenColor; }
};

TEST_F(LanguageTest, TheFirstLanguageComesFromTheSystemOnlyWhileNoneIsStored) {
    struct Case {
        const char* name;
        const char* system;
        std::optional<int> stored;  // before the first start
        const char* quitCaption;
        // nullopt means that the key must still be absent after the menu has opened.
        std::optional<int> storedAfter;
    };
    // A Chinese system stores 4 by itself, a German one shows English and stores nothing, and a
    // stored choice wins over the system, even when it is 0.
    const Case cases[] = {
        {"Simplified Chinese device", "zh_CN.UTF-8", std::nullopt, "退出", 4},
        {"Traditional Chinese device", "zh_TW.UTF-8", std::nullopt, "退出", 4},
        {"German device", "de_DE.UTF-8", std::nullopt, "Quit", std::nullopt},
        {"French chosen on a Chinese device", "zh_CN.UTF-8", 2, "Quitter", 2},
        {"English chosen on a Chinese device", "zh_CN.UTF-8", 0, "Quit", 0},
    };
    for (const Case& c : cases) {
        // Has to stand before OpenMenu, which needs the system's language, and is undone at the
        // end of each round.
        SystemLanguage system(c.system);
        // The round before may have left a value, as the first case does by storing 4.
        PlayerPrefs::DeleteKey(LanguageText::kLanguageKey);
        if (c.stored) PlayerPrefs::SetInt(LanguageText::kLanguageKey, *c.stored);
        OpenMenu();
        EXPECT_EQ(Label("QuitButton")->text, c.quitCaption) << c.name;
        if (c.storedAfter) {
            // The default of -1 is no language, so a missing key cannot pass for a stored 0.
            EXPECT_EQ(PlayerPrefs::GetInt(LanguageText::kLanguageKey, -1), *c.storedAfter) << c.name;
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey(LanguageText::kLanguageKey)) << c.name;
        }
        EXPECT_EQ(Joined(ContentErrors::All()), "") << c.name;
    }
}

TEST_F(LanguageTest, TheChosenLanguagesButtonIsMarkedGreenAndTheFlagShowsIt) {
    // The order is that of the stored numbers, 0 to 4, because the loops use one index for both.
    const char* buttons[] = {"EnglishLanguageButton", "RussianLanguageButton", "FrenchLanguageButton",
                             "SpanishLanguageButton", "ChineseLanguageButton"};
    for (int chosen = 0; chosen < Languages::kCount; ++chosen) {
        PlayerPrefs::SetInt(LanguageText::kLanguageKey, chosen);
        OpenMenu();
        scene->Find("LanguageFlagButton")->GetComponent<Button>()->Click();
        Step();
        ASSERT_TRUE(scene->Find("LanguageMenu")->activeSelf());
        // All buttons are checked for each choice, so a mark left on a second button fails as
        // well.
        for (int b = 0; b < Languages::kCount; ++b) {
            // The Russian button has two texts, and both have to change colour together.
            if (b == LanguageButton::kRussian) {
                EXPECT_EQ(Green("RussianCyrillicText"), chosen == b) << "chosen " << chosen;
                EXPECT_EQ(Green("RussianLatinText"), chosen == b) << "chosen " << chosen;
            } else {
                EXPECT_EQ(Green(buttons[b]), chosen == b) << buttons[b] << ", chosen " << chosen;
            }
        }
        auto* flag = scene->Find("LanguageFlagButton")->GetComponent<LanguageFlagButton>();
        ASSERT_NE(flag->image, nullptr);
        ASSERT_NE(flag->image->sprite, nullptr);
        EXPECT_EQ(flag->image->sprite->name, LanguageFlagButton::FlagName(chosen));
    }
    // The Russian button shows its name in both scripts.
    EXPECT_EQ(Label("RussianCyrillicText")->text, "Русский");
    EXPECT_EQ(Label("RussianLatinText")->text, "Russian");
}

TEST_F(LanguageTest, LabelsFollowTheChoiceWhenTheirScreenIsCreatedAgain) {
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, 0);
    OpenMenu();
    scene->Find("LanguageFlagButton")->GetComponent<Button>()->Click();
    Step();
    EXPECT_EQ(Label("LanguageTitle")->text, "Language");

    // The value changes under a screen that exists: its labels, marks and flag keep their state.
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, 3);
    // Gives the open screen frames in which it could react, so the checks below show that it does
    // not.
    Step(2);
    EXPECT_EQ(Label("LanguageTitle")->text, "Language");
    EXPECT_TRUE(Green("EnglishLanguageButton"));
    EXPECT_FALSE(Green("SpanishLanguageButton"));

    // The French button writes its value, and the menu is created again in French.
    scene->Find("FrenchLanguageButton")->GetComponent<Button>()->Click();
    Step(2);
    // The click replaced the menu's scene, so the old pointer must not be used for the labels
    // below.
    scene = SceneManager::GetActiveScene();
    EXPECT_EQ(PlayerPrefs::GetInt(LanguageText::kLanguageKey), 2);
    EXPECT_EQ(Label("QuitButton")->text, "Quitter");
    EXPECT_EQ(Label("LanguageTitle")->text, "Langue");
    EXPECT_EQ(Label("LanguageBackButton")->text, "Retour");
    EXPECT_FALSE(scene->Find("LanguageMenu")->activeSelf());

    // Every translated label carries its five versions, and the one it shows is the chosen one.
    auto* lt = scene->Find("QuitButton")->GetComponent<LanguageText>();
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(lt->selectedLanguage, 2);
    EXPECT_EQ(lt->englishLanguage, "Quit");
    EXPECT_EQ(lt->chineseLanguage, "退出");
    EXPECT_EQ(lt->languageText.get(), Label("QuitButton"));

    // A battle's panels, built again, follow too; a value that is no language shows English.
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, 1);
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    EXPECT_EQ(Label("ResumeButton")->text, "Продолжить");
    // Valid values run from 0 to 4. The last check of this test shows that 7 is not recorded as a
    // content error either.
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, 7);
    scene = SceneManager::LoadSceneImmediate(2);
    Step();
    EXPECT_EQ(Label("ResumeButton")->text, "Resume");
    EXPECT_EQ(Joined(ContentErrors::All()), "");
}

TEST_F(LanguageTest, TextsBuiltInCodeComeInTheChosenLanguageWithTheirValues) {
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, 2);
    EXPECT_EQ(LanguageTable::Text("common.mainMenu"), "Menu principal");
    // A language given as second argument goes before the stored one, which is French here.
    EXPECT_EQ(LanguageTable::Text("common.mainMenu", 4), "主菜单");
    EXPECT_EQ(LanguageTable::Text("common.mainMenu", 9), "Main menu");  // no language: English
    EXPECT_EQ(LanguageTable::Format("victory.levelWon", {{"level", "Ypres"}}), "Ypres : victoire");
    // A placeholder without a value stays in the text as written.
    EXPECT_EQ(LanguageTable::Format("victory.levelWon", {}), "{level} : victoire");
    // Data may name a text by its English; what the tables do not know is shown as written.
    EXPECT_EQ(LanguageTable::Translate("Verdun"), "Verdun");
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, 1);
    EXPECT_EQ(LanguageTable::Translate("Verdun"), "Верден");
    EXPECT_EQ(LanguageTable::Translate("place.verdun"), "Верден");
    EXPECT_EQ(LanguageTable::Translate("Nowhere in particular"), "Nowhere in particular");
    // Checked before the bad key below, so it proves that an unknown text given to Translate is
    // not an error, unlike an unknown key given to Text.
    EXPECT_EQ(Joined(ContentErrors::All()), "");
    // A key the tables lack is a content error, and the key shows where the text is missing.
    EXPECT_EQ(LanguageTable::Text("no.such.text"), "no.such.text");
    EXPECT_EQ(Joined(ContentErrors::All()), "no text 'no.such.text' in the text tables\n");
}

TEST_F(LanguageTest, ABattlesNameIsShownInTheChosenLanguage) {
    // The titles below belong to this battle, so a change of scene 2 in the level data stops the
    // test here.
    ASSERT_EQ(LevelForScene(2).name, "Mons");
    for (auto [language, title] : {std::pair<int, const char*>{0, "Mons"}, {1, "Монс"}, {4, "蒙斯"}}) {
        PlayerPrefs::SetInt(LanguageText::kLanguageKey, language);
        scene = SceneManager::LoadSceneImmediate(2);
        Step();
        EXPECT_EQ(Label("LevelTitle")->text, title);
    }
    // The scene from the last round, in Chinese, is still loaded; the victory line has to hold the
    // translated name as well.
    EXPECT_EQ(Label("VictoryLevelName")->text, "蒙斯：胜利");
}

TEST_F(LanguageTest, ALevelsNewUnitAnnouncementIsShownInTheChosenLanguage) {
    const LevelDesc* level = nullptr;
    // Takes the first level that has both the flag and a text, so the test is not tied to a scene
    // number.
    for (const LevelDesc& d : AllLevels())
        if (d.unlockNewUnit && !d.unlockedUnitText.empty()) {
            level = &d;
            break;
        }
    ASSERT_NE(level, nullptr);
    for (int language = 0; language < Languages::kCount; ++language) {
        PlayerPrefs::SetInt(LanguageText::kLanguageKey, language);
        scene = SceneManager::LoadSceneImmediate(level->sceneIndex);
        Step();
        std::string shown = Label("UnlockedUnitText")->text;
        EXPECT_EQ(shown, LanguageTable::Translate(level->unlockedUnitText)) << language;
        // Only in English may the label equal the text in the data. Without this, a Translate that
        // gave back its input would satisfy the check above in each language.
        EXPECT_EQ(shown == level->unlockedUnitText, language == 0) << shown;
    }
}

}  // namespace
