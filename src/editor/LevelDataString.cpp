// Writing and reading the level-data string, locale-free: std::to_chars and std::from_chars (or a stream in
// the classic locale where the library lacks them) never look at the process's locale, so a device that
// writes "," as its decimal mark writes the same string.
#include "editor/LevelDataString.h"

#include <charconv>
#include <cmath>

#include "platform/LocaleFree.h"

namespace level_data {
namespace {

// Pieces are views into text, so text must outlive them. Empty pieces are kept: n separators give
// n + 1 pieces, "5**7" split at "*" gives "5", "" and "7", and an empty text gives one empty
// piece. ReadSettings and FieldFromEnd count on this.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The order here is the format: ReadSettings takes the values back by position, so a field moved
// here has to move there too. Each field ends in "*", the last one included, which makes 14 stars.
void AppendSettings(std::string& out, const LevelSettings& s) {
    auto field = [&out](int v) {
        out += std::to_string(v);
        out += '*';
    };
    field(s.playerCountry);
    field(s.enemyCountry);
    field(s.startMoney);
    field(s.difficulty);
    for (int flag : s.include) field(flag);
    field(s.mapType);
    field(s.length);
    field(s.weather);
}

void AppendObjects(std::string& out, const std::vector<PlacedObject>& objects) {
    // Written even when nothing is placed, since level_file::Parse wants a "#" straight after the
    // last "*".
    out += '#';
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) out += '#';
        out += std::to_string(objects[i].templateIndex);
        out += ',';
        out += FormatCoordinate(objects[i].x);
        out += ',';
        out += FormatCoordinate(objects[i].y);
    }
}

}  // namespace

std::string FormatCoordinate(float value) {
    // ParseCoordinate refuses a value that is not finite, so ReadObjects would drop the object; as
    // "0" it stays in the level.
    if (!std::isfinite(value)) return "0";
    // Fixed notation with two decimals rounds the exact binary value, ties to even.
    std::string s = locale_free::FormatFixed(static_cast<double>(value), 2);
    // The trimming below calls back(), which needs at least one character.
    if (s.empty()) return "0";
    while (s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros of the whole part stay: 20 goes "20.00", "20.",
    // "20".
    if (s.back() == '.') s.pop_back();
    // A small negative value rounds to zero but keeps its sign: -0.001 goes "-0.00", "-0.", "-0"
    // and ends as "0".
    if (s == "-0") s = "0";
    return s;
}

// The name and the key go in as they are, after the 14 settings, for 16 stars in all. Neither may
// hold a "*", which would shift the fields that FieldFromEnd counts from the end.
std::string WriteNamed(const LevelSettings& settings, const std::vector<PlacedObject>& objects,
                       const std::string& saveName, const std::string& slotKey) {
    std::string out;
    AppendSettings(out, settings);
    out += saveName;
    out += '*';
    out += slotKey;
    out += '*';
    AppendObjects(out, objects);
    return out;
}

std::string WritePlain(const LevelSettings& settings, const std::vector<PlacedObject>& objects) {
    std::string out;
    AppendSettings(out, settings);
    AppendObjects(out, objects);
    return out;
}

std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    // from_chars stops at the first character that does not fit and still reports success, so
    // "12a" is caught only by p != e. A number too large for int comes back as an error in ec.
    if (ec != std::errc() || p != e || text.empty()) return std::nullopt;
    return v;
}

std::optional<float> ParseCoordinate(std::string_view text) {
    float v = 0;
    if (!locale_free::ParseFloat(text, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<PlacedObject> ReadObjects(std::string_view data) {
    std::vector<PlacedObject> objects;
    if (data.empty()) return objects;
    auto pieces = Split(data, '#');
    // Piece 0 is the header before the first "#", so the objects start at piece 1.
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        auto parts = Split(pieces[i], ',');
        if (parts.size() < 3 || parts.size() > 5) continue;
        auto index = ParseInt(parts[0]);
        if (!index || *index < 0) continue;
        // These objects are dropped on reading only; AppendObjects writes them like the rest.
        if (*index >= kFirstSkippedTemplate && *index <= kLastSkippedTemplate) continue;
        std::string x, y;
        if (parts.size() == 3) {
            x = parts[1];
            y = parts[2];
        } else if (parts.size() == 4) {
            x = parts[1];
            // The sign stays with the whole part: 9,2,-4,75 gives x "2" and y "-4.75".
            y = std::string(parts[2]) + "." + std::string(parts[3]);
        } else {
            x = std::string(parts[1]) + "." + std::string(parts[2]);
            y = std::string(parts[3]) + "." + std::string(parts[4]);
        }
        // ParseCoordinate needs the whole text to be a number, so a joined piece such as "1.5.2"
        // drops the object instead of placing it wrongly.
        auto fx = ParseCoordinate(x);
        auto fy = ParseCoordinate(y);
        if (!fx || !fy) continue;
        objects.push_back({*index, *fx, *fy});
    }
    return objects;
}

// Only the first 14 fields are read, which is why the named and the plain form both work here. The
// checks run in the order count, whole numbers, domains, and the first failure is the one
// reported.
std::optional<LevelSettings> ReadSettings(std::string_view data, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<LevelSettings> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto fields = Split(data, '*');
    // The last piece is what follows the last "*" (the objects), never a settings field.
    if (fields.size() < static_cast<size_t>(kSettingsFieldCount) + 1)
        return fail("the level has " + std::to_string(fields.size() - 1) + " settings fields, not " +
                    std::to_string(kSettingsFieldCount));
    int values[kSettingsFieldCount];
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        auto v = ParseInt(fields[i]);
        if (!v)
            return fail("settings field " + std::to_string(i) + " \"" + std::string(fields[i]) +
                        "\" is not a whole number");
        values[i] = *v;
    }
    LevelSettings s;
    s.playerCountry = values[0];
    s.enemyCountry = values[1];
    s.startMoney = values[2];
    s.difficulty = values[3];
    // Fields 4 to 10 are the flags of the seven unit kinds, so the map type follows at 11. Another
    // kind would move every later field.
    for (int k = 0; k < kUnitKindCount; ++k) s.include[k] = values[4 + k];
    s.mapType = values[11];
    s.length = values[12];
    s.weather = values[13];
    if (auto why = s.DomainError()) return fail(*why);
    return s;
}

// The named form splits into 17 pieces, the objects being the last, so n = 3 gives piece 14, the
// save name, and n = 2 piece 15, the slot key. In the plain form's 15 pieces n = 3 is piece 12,
// the length.
std::string FieldFromEnd(std::string_view data, int n) {
    auto fields = Split(data, '*');
    // n is tested before the cast, which would turn a negative number into a huge one; n = 0 would
    // point one past the last piece.
    if (n <= 0 || static_cast<size_t>(n) > fields.size()) return {};
    return std::string(fields[fields.size() - n]);
}

}  // namespace level_data
