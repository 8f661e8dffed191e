// The written form of a calendar moment, without the C library's locale-dependent conversions.
#include "platform/CalendarTime.h"

#include <chrono>
#include <cstdio>

namespace {
// Turns whole seconds since 1970 into a 20-character UTC text and back. Both directions go through
// a count of days plus a second of the day, with std::chrono doing the calendar arithmetic.
// Parsing checks length and separators first, then digits, then ranges, so each step can rely on
// the one before.
constexpr int64_t kSecondsPerDay = 86400;

// Does no bounds check: the caller must know that at + n lies within t. On failure out is left
// untouched.
bool Digits(const std::string& t, size_t at, size_t n, int& out) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        char c = t[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Rounds down where plain division rounds toward zero. For t = -1, -1 / 86400 is 0 with remainder
// -1, so the result is -1 and Format is left with second 86399 of 1969-12-31, 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
}  // namespace

namespace CalendarTime {

std::string Format(int64_t t) {
    using namespace std::chrono;
    int64_t days = FloorDiv(t, kSecondsPerDay);
    int64_t rest = t - days * kSecondsPerDay;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    int y = int(ymd.year());
    if (y < 0) y = 0;
    if (y > 9999) y = 9999;
    char buf[32];
    // Only whole numbers with fixed widths: no locale changes how %d writes them.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", y, unsigned(ymd.month()),
                  unsigned(ymd.day()), int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return buf;
}

std::optional<int64_t> Parse(const std::string& t) {
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
        t[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
        !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
        return std::nullopt;
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // Catches days the month lacks, such as 2023-02-29.
    if (!ymd.ok()) return std::nullopt;
    int64_t days = sys_days{ymd}.time_since_epoch().count();
    return days * kSecondsPerDay + h * 3600 + mi * 60 + s;
}

}  // namespace CalendarTime
