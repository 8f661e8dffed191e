// The one written form of a moment of the calendar, for the few things that must outlast the process (a
// reward that waits five minutes whether the game is open or not).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Whatever the device's language or the process's locale, a moment is written the same way, so a saved
// moment reads back the same after the player changes either (the C library's and the streams' date and
// number conversions follow the locale, and are not used).
namespace CalendarTime {
// "YYYY-MM-DDTHH:MM:SSZ" (ISO 8601, UTC, whole seconds since 1970-01-01 00:00:00 UTC), for years 0000
// to 9999 (outside them the nearest of the two ends).
std::string Format(int64_t secondsSinceEpoch);
// The form Format writes and nothing else; nullopt for anything else (another clock's format, a damaged
// value, a date that does not exist).
std::optional<int64_t> Parse(const std::string& text);
}  // namespace CalendarTime
