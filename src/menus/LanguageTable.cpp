// Reading the text tables of data/lang/ and looking texts up in them.
#include "menus/LanguageTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "menus/LanguageText.h"
#include "platform/ContentErrors.h"
#include "scenes/LevelDesc.h"

namespace LanguageTable {

namespace {
using json = nlohmann::json;
namespace fs = std::filesystem;

// Adds the sound entries of one file to out and describes the others in errors; a faulty entry is
// dropped while the rest of the file still loads. A file that cannot be opened reads as empty
// text, which fails to parse and is reported as invalid JSON.
void ReadFile(const fs::path& path, std::map<std::string, Entry>& out, std::vector<std::string>& errors) {
    std::string file = "lang/" + path.filename().string();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        errors.push_back(file + ": not valid JSON (" + e.what() + ")");
        return;
    }
    if (!root.is_object()) {
        errors.push_back(file + ": a text table is an object of texts by key");
        return;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string at = file + ": " + it.key();
        if (!it.value().is_object()) {
            errors.push_back(at + ": a text is an object with a string per language");
            continue;
        }
        Entry e;
        e.file = file;
        // Faults clear this flag without ending the checks, so one load reports all the problems
        // of an entry.
        bool ok = true;
        for (auto v = it.value().begin(); v != it.value().end(); ++v) {
            auto code = std::find_if(Languages::kCodes.begin(), Languages::kCodes.end(),
                                     [&](const char* c) { return v.key() == c; });
            if (code == Languages::kCodes.end()) {
                errors.push_back(at + ": unknown language \"" + v.key() + "\"");
                ok = false;
            } else if (!v.value().is_string() || v.value().get<std::string>().empty()) {
                errors.push_back(at + ": the \"" + v.key() + "\" version is not a text");
                ok = false;
            } else {
                // A code's position in kCodes is its index in versions: the code at kCodes[2]
                // fills versions[2].
                e.versions[size_t(code - Languages::kCodes.begin())] = v.value().get<std::string>();
            }
        }
        for (const char* code : Languages::kCodes)
            if (!it.value().contains(code)) {
                errors.push_back(at + ": lacks its \"" + code + "\" version");
                ok = false;
            }
        // out holds only accepted entries, so the first good one keeps the key, and a key whose
        // earlier entry was faulty can still be filled by a later file.
        auto before = out.find(it.key());
        if (before != out.end()) {
            errors.push_back(at + ": the key is given in " + before->second.file + " too");
            continue;
        }
        if (ok) out.emplace(it.key(), std::move(e));
    }
}
}  // namespace

std::map<std::string, Entry> Load(const std::string& directory, std::vector<std::string>& errors) {
    std::map<std::string, Entry> out;
    std::vector<fs::path> files;
    // With an error code, a missing directory becomes a reported error and an empty table instead
    // of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) errors.push_back(directory + ": no text tables (" + ec.message() + ")");
    // In name order, so that a key given twice is always said of the same file.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ReadFile(f, out, errors);
    return out;
}

// Loads on the first call and again only when the data directory changes; edits to the files of
// the same directory are not noticed. A reload replaces the entries, so pointers into the table
// must not be kept across it.
const std::map<std::string, Entry>& All() {
    static std::string loadedFrom;
    static std::map<std::string, Entry> table;
    std::string directory = DataDirectory() + "/lang";
    if (directory != loadedFrom) {
        // Set before loading, so a directory with errors reports them once and not at each lookup.
        loadedFrom = directory;
        std::vector<std::string> errors;
        table = Load(directory, errors);
        for (const std::string& e : errors) ContentErrors::Report(e);
    }
    return table;
}

// A missing key gives nullopt and no report, unlike Text. translated can be set without a check,
// because loading drops entries that lack a language.
std::optional<DeclaredText> Find(const std::string& key) {
    const auto& table = All();
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    DeclaredText t;
    t.byLanguage = it->second.versions;
    t.translated = true;
    return t;
}

// A missing key is reported and returned as the text, so the label shows which key is wrong.
std::string Text(const std::string& key, int language) {
    const auto& table = All();
    auto it = table.find(key);
    if (it == table.end()) {
        ContentErrors::Report("no text '" + key + "' in the text tables");
        return key;
    }
    // An unknown language number falls back to the first version, which also keeps the index in
    // range.
    if (language < 0 || language >= Languages::kCount) language = 0;
    return it->second.versions[size_t(language)];
}

std::string Text(const std::string& key) {
    return Text(key, LanguageText::ChosenLanguage());
}

// Fills the placeholders in one pass and does not scan inserted values again, so braces inside a
// value stay as they are. With n = 3, "Wave {n} of {max}" finds braces at 5 and 7, appends "Wave "
// and "3", and goes on at 8; "{max}" has no value and is kept, giving "Wave 3 of {max}".
std::string Format(const std::string& key, const std::map<std::string, std::string>& values) {
    std::string text = Text(key);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        // With no opening brace, close becomes npos too, so the next test ends the loop for a
        // missing brace of either kind.
        size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) break;
        auto value = values.find(text.substr(open + 1, close - open - 1));
        out.append(text, i, open - i);
        out += value != values.end() ? value->second : text.substr(open, close - open + 1);
        i = close + 1;
    }
    // Adds what follows the last placeholder, including a brace that is not closed.
    out.append(text, i, std::string::npos);
    return out;
}

namespace {
// Keys come first, so a text that is both a key and some entry's English is taken as the key.
const Entry* ByKeyOrEnglish(const std::string& text) {
    const auto& table = All();
    auto it = table.find(text);
    if (it != table.end()) return &it->second;
    // The map runs in key order: if two entries share the same English, the one with the smaller
    // key wins. Pass the key where their translations differ.
    for (const auto& [key, entry] : table)
        if (entry.versions[0] == text) return &entry;
    return nullptr;
}
}  // namespace

// Unlike Text, returns an unknown text unchanged and reports nothing, so callers may pass texts
// that have no entry.
std::string Translate(const std::string& keyOrEnglish) {
    const Entry* e = ByKeyOrEnglish(keyOrEnglish);
    if (!e) return keyOrEnglish;
    int language = LanguageText::ChosenLanguage();
    if (language < 0 || language >= Languages::kCount) language = 0;
    return e->versions[size_t(language)];
}

// Tells a text without an entry from one whose translation happens to equal it, which the result
// of Translate cannot show.
bool Knows(const std::string& keyOrEnglish) {
    return ByKeyOrEnglish(keyOrEnglish) != nullptr;
}

}  // namespace LanguageTable
