// ProfanityFilter: what the upload and account creation do to a player's text before the service sees it.
#pragma once
#include <string>
#include <vector>

// No state of its own; the word list (data/profanity.json) is read once per process, the first time a
// text is filtered, and compiled into one case-insensitive alternation.
class ProfanityFilter {
public:
    // Removes the service's separators "$", "*", "#" and "|", then replaces every listed word, wherever
    // it stands (inside longer words too, in any case), by "<3". The separators go first, so that one
    // put between the letters of a word does not hide it.
    std::string FilterWords(const std::string& inputWords) const;

    // FilterWords for a text that a level listing row carries (a level's name and description, a user
    // name): also removes "[", which ends a row of a listing reply and would split it in two.
    std::string FilterListingText(const std::string& inputWords) const;

    // The list in force, in its order (tests; a list that could not be read is empty).
    static const std::vector<std::string>& Words();
    // The list is read from this file instead (tests); an empty path goes back to the shipped list.
    static void UseWordListFile(const std::string& path);
};
