// Rules: the service's checks of what players send (names, texts, level data, numbers, addresses).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service::rules {

constexpr size_t kLevelNameMax = 40;          // characters
constexpr size_t kLevelDescriptionMax = 300;  // characters
constexpr size_t kUserNameMax = 30;           // characters
constexpr size_t kLevelDataMax = 64 * 1024;   // bytes
constexpr int kLevelObjectsMax = 500;
constexpr int kLevelHeaderFields = 14;
constexpr size_t kPasswordMin = 6;               // characters
constexpr size_t kPasswordMax = 1024;            // bytes
constexpr size_t kEmailMax = 254;                // bytes
constexpr size_t kCloudFieldMax = 64 * 1024;     // bytes, each cloud text but the levels
constexpr size_t kCloudLevelsMax = 1024 * 1024;  // bytes, the eight local levels together
constexpr int kPictureMax = 99;
constexpr int kLevelImageMax = 3;  // map types 0 Mud .. 3 Desert

// Removes the record separators "|", "*", "[" and line breaks (removed, not replaced).
std::string StripSeparators(std::string_view text);
// Code points of valid UTF-8; nullopt for text that is not UTF-8.
std::optional<size_t> Utf8Length(std::string_view text);
// A plain-form level-data string: 14 whole numbers each followed by "*", "#", then at most 500 objects
// "index,x,y" joined by "#".
bool ValidLevelData(std::string_view data);
// A plain decimal number that fits (no sign, no spaces, at most 18 digits).
std::optional<int64_t> ParseId(std::string_view text);
// One address: local part "@" domain, no spaces, controls or record separators.
bool ValidEmail(std::string_view email);
// ASCII lower case: the key of names and addresses that are unique without regard to case.
std::string Lower(std::string_view text);
// A LIKE pattern that matches text holding the given text literally ("%" and "_" are plain).
std::string ContainsPattern(std::string_view lowered);
// 2026-12-23T21:11:31Z
std::string FormatUtc(int64_t unixSeconds);
int64_t Now();

}  // namespace service::rules
