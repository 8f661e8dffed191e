// ProfanityFilter: the separators out first, then one pass of the word list's alternation.
#include "online/ProfanityFilter.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ContentErrors.h"
#include "platform/ProcessState.h"
#include "scenes/LevelDesc.h"

namespace {

constexpr const char* kReplacement = "<3";
constexpr const char* kSeparators = "$*#|";  // the service's record and level-data separators

struct Compiled {
    std::vector<std::string> words;
    std::unique_ptr<std::regex> expression;  // none when the list is empty or unreadable
};

std::mutex gMutex;
std::string gPath;  // empty: the shipped list
std::shared_ptr<const Compiled> gCompiled;

// The entries are plain text: every character that means something to the expression is escaped, so a
// list entry can never change what the expression does.
std::string Escaped(const std::string& word) {
    std::string out;
    for (char c : word) {
        if (std::string_view("\\^$.|?*+()[]{}/").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::shared_ptr<const Compiled> Read(const std::string& path) {
    auto c = std::make_shared<Compiled>();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto root = nlohmann::json::parse(text.str());
        for (const auto& w : root.at("words")) {
            std::string word = w.get<std::string>();
            if (!word.empty()) c->words.push_back(std::move(word));
        }
    } catch (const std::exception& e) {
        ContentErrors::Report(path +
                              ": not a word list (an object with a \"words\" list of texts): " + e.what());
        c->words.clear();
        return c;
    }
    if (c->words.empty()) return c;
    std::string alternation;
    for (const auto& w : c->words) alternation += (alternation.empty() ? "" : "|") + Escaped(w);
    c->expression = std::make_unique<std::regex>(
        alternation, std::regex::ECMAScript | std::regex::icase | std::regex::optimize);
    return c;
}

std::shared_ptr<const Compiled> List() {
    std::lock_guard lock(gMutex);
    if (!gCompiled) gCompiled = Read(gPath.empty() ? DataDirectory() + "/profanity.json" : gPath);
    return gCompiled;
}

[[maybe_unused]] const bool kResetRegistered = ProcessState::Register("profanity word list", [] {
    std::lock_guard lock(gMutex);
    gPath.clear();
    gCompiled.reset();
});

std::string Without(const std::string& text, std::string_view characters) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (characters.find(c) == std::string_view::npos) out += c;
    return out;
}

}  // namespace

std::string ProfanityFilter::FilterWords(const std::string& inputWords) const {
    std::string text = Without(inputWords, kSeparators);
    auto list = List();
    if (!list->expression) return text;
    return std::regex_replace(text, *list->expression, kReplacement);
}

std::string ProfanityFilter::FilterListingText(const std::string& inputWords) const {
    return FilterWords(Without(inputWords, "["));
}

const std::vector<std::string>& ProfanityFilter::Words() {
    // The compiled list lives until the next reset, which only tests call between their cases.
    return List()->words;
}

void ProfanityFilter::UseWordListFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    gPath = path;
    gCompiled.reset();
}
