// The text filter of uploads and user names: separators out first, then the word list, case-blind.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "SceneFixture.h"
#include "online/ProfanityFilter.h"
#include "platform/ContentErrors.h"

class Profanity : public SceneFixture {
protected:
    ProfanityFilter filter;
};

struct FilterCase {
    const char* what;
    const char* input;
    const char* filtered;
};

TEST_F(Profanity, FiltersTheShippedList) {
    const FilterCase cases[] = {
        {"separators between the letters", "f|u*c#k$", "<3"},
        {"separators around and inside a name", "Hill|*60#", "Hill60"},
        {"capitals", "SHiT", "<3"},
        {"embedded in a longer word", "Hitlerite hills", "<3ite hills"},
        {"two listed words joined", "fuckshit", "<3<3"},
        {"two words, each once", "piss and wanker", "<3 and <3"},
        {"one replacement whatever the length", "motherfucker", "<3"},
        {"spaced-out form", "s h i t", "<3"},
        {"digit for a letter", "sh1t", "<3"},
        {"only separators", "$*#|$", ""},
        {"innocent words stay", "Assault on the shell hole at Passchendaele",
         "Assault on the shell hole at Passchendaele"},
        {"expression characters are plain text", "a.b(c)+[d]?", "a.b(c)+[d]?"},
        {"other scripts stay", "Верден 1916 凡尔登", "Верден 1916 凡尔登"},
        {"the listing separator is not one of the four", "Somme [1916]", "Somme [1916]"},
    };
    for (const auto& c : cases) EXPECT_EQ(filter.FilterWords(c.input), c.filtered) << c.what;
    EXPECT_TRUE(ContentErrors::All().empty());
}

TEST_F(Profanity, ListingTextsLoseTheRowSeparatorBeforeTheWordsAreLookedFor) {
    EXPECT_EQ(filter.FilterListingText("Somme [1916]"), "Somme 1916]");
    EXPECT_EQ(filter.FilterListingText("sh[i|t"), "<3");
    EXPECT_EQ(filter.FilterListingText("[[|*"), "");
}

TEST_F(Profanity, TheShippedListIsOneAlternationOf58DistinctEntriesEachReplacedAlone) {
    const auto& words = ProfanityFilter::Words();
    ASSERT_EQ(words.size(), 58u);
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    for (const auto& w : words) {
        EXPECT_EQ(filter.FilterWords(w), "<3") << w;
        std::string upper = w;
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(filter.FilterWords("x" + upper + "y"), "x<3y") << w;
    }
}

TEST_F(Profanity, AListFileIsPlainTextAndAnUnreadableOneOnlyRemovesSeparators) {
    auto dir = std::filesystem::temp_directory_path() / ("firestep-profanity-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto list = dir / "list.json";
    std::ofstream(list) << R"({"words": ["a+b", "x|y", "cat"]})";
    ProfanityFilter::UseWordListFile(list.string());
    // "x|y" loses nothing to the expression: "|" is a separator, gone before the list is looked at,
    // and the entry itself still matches only the three characters x, |, y, which no text holds now.
    EXPECT_EQ(filter.FilterWords("aab a+b CATalogue xy"), "aab <3 <3alogue xy");
    EXPECT_TRUE(ContentErrors::All().empty());

    std::ofstream(list) << "not json";
    ProfanityFilter::UseWordListFile(list.string());
    EXPECT_EQ(filter.FilterWords("cat|s"), "cats");
    EXPECT_FALSE(ContentErrors::All().empty());
    ContentErrors::Clear();
    std::filesystem::remove_all(dir);
}
