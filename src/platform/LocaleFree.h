// Floating-point numbers in text without the process's locale, so "." is the decimal mark on every device.
#pragma once
#include <cctype>
#include <charconv>
#include <iomanip>
#include <ios>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <version>

namespace locale_free {

// The browser build's libc++ reads and writes no floating point with from_chars and to_chars; a stream in
// the classic locale does the same once the forms from_chars refuses are refused first. Both are always
// compiled, so the tests hold the stream to the standard functions on the native build.
inline bool ParseFloatByStream(std::string_view text, float& out) {
    if (text.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first == '+' || std::isspace(first) || text.find_first_of("xXpP") != std::string_view::npos)
        return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    float v = 0;
    in >> std::noskipws >> v;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = v;
    return true;
}

inline std::string FormatFixedByStream(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

// Reads the whole text as a float, as std::from_chars does in its general format: no leading space or
// sign "+", no hexadecimal, nothing left over; false when it is no number or out of a float's range.
inline bool ParseFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
    if (text.empty()) return false;
    const char* e = text.data() + text.size();
    auto r = std::from_chars(text.data(), e, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == e;
#else
    return ParseFloatByStream(text, out);
#endif
}

// Writes the value in fixed notation with the given number of decimals, rounding the exact binary value.
inline std::string FormatFixed(double value, int decimals) {
#if defined(__cpp_lib_to_chars)
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "";
    return std::string(buf, end);
#else
    return FormatFixedByStream(value, decimals);
#endif
}

}  // namespace locale_free
