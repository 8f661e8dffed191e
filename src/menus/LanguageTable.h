// The game's text tables: every translated text by key, in the five languages, read from data/lang/.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ScreenLayout.h"

namespace LanguageTable {

// One text of the tables and the file it came from.
struct Entry {
    std::array<std::string, Languages::kCount> versions;  // in the order of the "language" preference
    std::string file;
};

// Reads every data/lang/*.json: one object of texts by key, each {"en", "ru", "fr", "es", "zh"} with
// all five. Every problem (not JSON, a missing, empty or unknown language, a key given twice) is added
// to errors as "file: key: what"; the texts that could be read whole are kept.
std::map<std::string, Entry> Load(const std::string& directory, std::vector<std::string>& errors);

// The tables of the data directory, read once (and again when the data directory changes); their
// problems are reported as content errors when they are read.
const std::map<std::string, Entry>& All();

// The versions of a text, or nullopt for a key the tables lack.
std::optional<DeclaredText> Find(const std::string& key);

// A text built in code, in the chosen language ("language" preference; anything else shows English).
// A key the tables lack is a content error and shows as the key itself.
std::string Text(const std::string& key);
std::string Text(const std::string& key, int language);

// A text built in code with values in it: "{name}" in the chosen language's version shows the value given
// for name ({"Load game: {level}?", {{"level", name}}}); a name without a value stays as written.
std::string Format(const std::string& key, const std::map<std::string, std::string>& values);

// A text that data names either by key or by its English version (a level's new-unit announcement), in
// the chosen language; a text the tables do not know is shown as written.
std::string Translate(const std::string& keyOrEnglish);
// Whether Translate knows the text.
bool Knows(const std::string& keyOrEnglish);

}  // namespace LanguageTable
