// The level-data string: a custom level's settings and placed objects as one line of text, the form that
// the save slots, the temporary slot, uploads, online levels and the cloud copy all hold.
//
//   0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2#12,20,1.12
//
// "*" ends each header field (settings 0 to 13, then, in the named form only, the save name and the slot
// key), "#" separates the header from the objects and the objects from each other, "," the parts of one
// object (template index, x, y), "." is the decimal point whatever the locale. There is no escaping.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/LevelSettings.h"

struct PlacedObject {
    int templateIndex = 0;
    float x = 0, y = 0;
    bool operator==(const PlacedObject&) const = default;
};

namespace level_data {

// Template indices that are written like any other but never re-created from a string.
constexpr int kFirstSkippedTemplate = 81;
constexpr int kLastSkippedTemplate = 84;
// The settings fields every string starts with.
constexpr int kSettingsFieldCount = 14;

// Two decimals, a tie going to the even digit of the coordinate's exact value, no trailing zeros, no
// point for whole numbers: 1.125 -> "1.12", 0.375 -> "0.38", 12.347 -> "12.35", 20 -> "20".
std::string FormatCoordinate(float value);

// The named form (a local slot) and the plain form (the temporary slot, uploads, online levels).
std::string WriteNamed(const LevelSettings& settings, const std::vector<PlacedObject>& objects,
                       const std::string& saveName, const std::string& slotKey);
std::string WritePlain(const LevelSettings& settings, const std::vector<PlacedObject>& objects);

// The objects of a string, in order. Pieces that cannot be an object (empty, fewer than three parts, a
// part that is not a number, a coordinate that is not finite, an index below 0) are skipped, as are the
// indices 81 to 84; the other objects still load. Four and five parts are the forms written where ","
// was the decimal mark: 7,3,1,5 is (3, 1.5) and 7,3,5,1,25 is (3.5, 1.25).
std::vector<PlacedObject> ReadObjects(std::string_view data);

// Settings fields 0 to 13 as integers; nullopt with a reason in error when a field is missing, is not an
// integer or is outside its domain.
std::optional<LevelSettings> ReadSettings(std::string_view data, std::string* error = nullptr);

// The header field n places from the end of the "*"-split string: 3 is the save name, 2 the slot key of
// the named form. Empty when the string has too few fields.
std::string FieldFromEnd(std::string_view data, int n);

// The whole text as a decimal integer ("-" allowed), nullopt otherwise; never reads the locale.
std::optional<int> ParseInt(std::string_view text);
// The whole text as a finite decimal number with "." as the point, nullopt otherwise.
std::optional<float> ParseCoordinate(std::string_view text);

}  // namespace level_data
