// Rules: plain byte-level checks; nothing here allocates more than the text it is given.
#include "Rules.h"

#include <chrono>
#include <ctime>

namespace service::rules {

// Checks and rewrites text byte by byte, keeping no state between calls. Malformed input is
// reported through false or an empty optional rather than an exception. ValidLevelData splits its
// text and leaves the numbers to WholeNumber and Decimal, while ValidEmail finishes with
// Utf8Length.
std::string StripSeparators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '|' && c != '*' && c != '[' && c != '\n' && c != '\r') out += c;
    return out;
}

// Counts characters, not bytes: the two bytes C3 A9 count as 1. An empty text gives 0, which
// differs from the nullopt for a malformed one.
std::optional<size_t> Utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: E2 >> 4 is 14, so three bytes. A continuation
        // byte in lead position matches nothing and gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return std::nullopt;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return std::nullopt;
        i += len;
        ++n;
    }
    return n;
}

namespace {

bool WholeNumber(std::string_view s) {
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Takes an optional minus, 1 to 9 digits, and optionally a dot with 1 to 6 more: "-1.5" passes,
// ".5" and "1." do not.
bool Decimal(std::string_view s) {
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    if (whole.empty() || whole.size() > 9) return false;
    for (char c : whole)
        if (c < '0' || c > '9') return false;
    if (dot == std::string_view::npos) return true;
    std::string_view frac = s.substr(dot + 1);
    if (frac.empty() || frac.size() > 6) return false;
    for (char c : frac)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Expects kLevelHeaderFields whole numbers, each closed by '*', then '#' and objects of the form
// index,number,number separated by '#', as in "3,1.5,-2#4,0,0".
bool ValidLevelData(std::string_view data) {
    if (data.size() > kLevelDataMax) return false;
    size_t pos = 0;
    for (int i = 0; i < kLevelHeaderFields; ++i) {
        size_t star = data.find('*', pos);
        if (star == std::string_view::npos || !WholeNumber(data.substr(pos, star - pos))) return false;
        pos = star + 1;
    }
    if (pos >= data.size() || data[pos] != '#') return false;
    std::string_view objects = data.substr(pos + 1);
    // A bare '#' after the header is a valid level without objects.
    if (objects.empty()) return true;
    int count = 0;
    for (size_t start = 0;;) {
        size_t end = objects.find('#', start);
        std::string_view piece = objects.substr(start, end == std::string_view::npos ? end : end - start);
        size_t c1 = piece.find(',');
        // A missing first comma carries npos into c2, so one test refuses too few commas. An empty
        // piece fails here too, which rules out a trailing '#'.
        size_t c2 = c1 == std::string_view::npos ? c1 : piece.find(',', c1 + 1);
        if (c2 == std::string_view::npos || piece.find(',', c2 + 1) != std::string_view::npos) return false;
        std::string_view index = piece.substr(0, c1);
        if (index.empty() || index[0] == '-' || !WholeNumber(index)) return false;
        if (!Decimal(piece.substr(c1 + 1, c2 - c1 - 1)) || !Decimal(piece.substr(c2 + 1))) return false;
        if (++count > kLevelObjectsMax) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::optional<int64_t> ParseId(std::string_view s) {
    // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the loop cannot overflow.
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool ValidEmail(std::string_view e) {
    if (e.empty() || e.size() > kEmailMax) return false;
    size_t at = e.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 >= e.size()) return false;
    if (e.find('@', at + 1) != std::string_view::npos) return false;
    for (char c : e) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '|' || c == '*' || c == '[' || c == '<' || c == '>' || c == ',' ||
            c == ';' || c == '"' || c == '\\')
            return false;
    }
    // The earlier test on at guarantees a non-empty domain, which front() and back() require.
    std::string_view domain = e.substr(at + 1);
    return domain.front() != '.' && domain.back() != '.' && Utf8Length(e).has_value();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters stay intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Builds a LIKE pattern in which '!' escapes the wildcards: "50%" becomes "%50!%%". The query must
// declare ESCAPE '!' for this to work. An empty text gives "%%", which matches any non-NULL text.
std::string ContainsPattern(std::string_view lowered) {
    std::string p = "%";
    for (char c : lowered) {
        if (c == '%' || c == '_' || c == '!') p += '!';
        p += c;
    }
    p += '%';
    return p;
}

// Takes seconds since the Unix epoch; 0 gives "1970-01-01T00:00:00Z".
std::string FormatUtc(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace service::rules
