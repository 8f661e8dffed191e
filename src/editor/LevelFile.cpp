// Levels as files: the checks that tell a level from any other file, and the export's safe names.
#include "editor/LevelFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "editor/CustomLevelManager.h"
#include "editor/LevelDataString.h"
#include "editor/SaveLoadManager.h"
#include "platform/ProcessState.h"

namespace {
constexpr int kNamedFieldCount = level_data::kSettingsFieldCount + 2;  // with the save name and slot key
constexpr size_t kMaxNameLength = 40;                                  // characters of an exported file name
// Bounds the search in Export, which gives up with an error once every number is taken.
constexpr int kMaxExportNumber = 9999;  // "-2" to "-9999" after a name already taken

// The constant exists for its initialiser, which registers the reset of playOnOpen when the
// program starts; nothing reads its value.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("level file hand-over", [] { level_file::playOnOpen = false; });
}  // namespace

namespace level_file {

bool playOnOpen = false;

std::optional<Level> Parse(const std::string& input, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Level> {
        if (error) *error = why;
        return std::nullopt;
    };
    // A copy, because the line ends are cut from it; the Level returned holds this trimmed text.
    std::string text = input;
    // One line; a file saved by an editor usually ends in a line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return fail("it is empty");
    if (text.find_first_of("\n\r") != std::string::npos) return fail("it holds more than one line");
    if (text.find('\0') != std::string::npos) return fail("it is not text");
    const size_t lastStar = text.rfind('*');
    // Counted over the whole text, so a stray "*" in the save name or among the objects changes
    // the total and the text is refused.
    const auto stars = std::count(text.begin(), text.end(), '*');
    if (lastStar == std::string::npos ||
        (stars != level_data::kSettingsFieldCount && stars != kNamedFieldCount))
        return fail("it has " + std::to_string(stars) + " fields ended by \"*\", not " +
                    std::to_string(level_data::kSettingsFieldCount) + " or " +
                    std::to_string(kNamedFieldCount));
    // The length is tested first, as the last "*" may be the final character of the text.
    if (lastStar + 1 >= text.size() || text[lastStar + 1] != '#')
        return fail("its settings are not followed by \"#\"");
    std::string why;
    // The settings are the same first 14 fields in both forms. The objects are not checked here: a
    // broken one passes and is left out later by ReadObjects.
    std::optional<LevelSettings> settings = level_data::ReadSettings(text, &why);
    if (!settings) return fail(why);
    return Level{text, *settings};
}

std::optional<Level> Read(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Level> {
        if (error) *error = "'" + path + "' is not a level: " + why;
        return std::nullopt;
    };
    std::error_code ec;
    // False for a folder as well as for a missing path, and with ec given it reports trouble
    // without throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return fail("there is no such file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("it cannot be read");
    // Tested before the content is read, so an oversized file never fills memory. A file of
    // exactly 1048576 bytes still passes.
    if (size > kMaxFileBytes) return fail("it is larger than any level (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("it cannot be read");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    std::optional<Level> level = Parse(text, &why);
    if (!level) return fail(why);
    return level;
}

// Everything goes into process-wide state, so a second call replaces the first level. Nothing is
// checked here; a Level from Parse or Read already has its settings inside their domains.
void HandOver(const Level& level, bool play) {
    level.settings.Apply();
    SaveLoadManager::loadedLevelData = level.data;
    // A level from a file belongs to no slot, so a key left by an earlier load from the dialog
    // must not stay.
    SaveLoadManager::loadLevelKey.clear();
    CustomLevelManager::levelCreativeGameType = kGameType;
    playOnOpen = play;
}

// Works byte by byte and drops whatever is not listed, including dots, slashes and the bytes of
// accented letters: "Hill 60: Été" becomes "Hill_60_t".
std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // The limit counts characters kept, not characters read.
        if (out.size() >= kMaxNameLength) break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_')
            out += c;
        else if (c == ' ')
            out += '_';
    }
    // Only underscores and dashes would make a name that reads as nothing.
    if (out.find_first_not_of("_-") == std::string::npos) out = "level";
    return out;
}

std::optional<std::string> Export(const std::string& dataDirectory, const std::string& name,
                                  const std::string& data, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (dataDirectory.empty()) return fail("there is no data directory to write to");
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(dataDirectory) / "levels";
    fs::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so the folder itself is
    // tested, not that result.
    if (!fs::is_directory(folder, ec)) return fail("the folder '" + folder.string() + "' cannot be made");
    const std::string base = SafeFileName(name);
    for (int n = 1; n <= kMaxExportNumber; ++n) {
        // The first try has no number: "Hill_60.txt", then "Hill_60-2.txt", "Hill_60-3.txt" and so
        // on.
        const std::string file = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt";
        const fs::path path = folder / file;
        if (fs::exists(path, ec)) continue;
        std::ofstream out(path, std::ios::binary);
        // Parse cuts this line end off again, so an exported level reads back as the same string.
        out << data << '\n';
        // Closing writes out what is still buffered, so a full disk shows in the stream's state
        // before the test below.
        out.close();
        if (!out) return fail("'" + path.string() + "' could not be written");
        return "levels/" + file;
    }
    return fail("every file name for '" + base + "' is taken");
}

}  // namespace level_file
