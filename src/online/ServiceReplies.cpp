// ServiceReplies: plain splitting; nothing here trims or re-cases a reply beyond what the tables say.
#include "online/ServiceReplies.h"

#include <charconv>

namespace ServiceReplies {

namespace {
// Turns the service's reply strings into values the screens can test. Records and listings share
// this splitter, which keeps empty pieces so that positions hold: "a||b" gives three, and an empty
// string gives one empty piece.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1)
        out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}
}  // namespace

std::vector<std::string> Fields(const std::string& record) {
    return Split(record, '|');
}

std::optional<Listing> ReadListing(const std::string& reply) {
    if (reply == "0" || reply == "error") return std::nullopt;
    auto pieces = Split(reply, '[');
    Listing l;
    const std::string& last = pieces.back();
    // The total is the last piece: "a[b[12" gives rows a and b and total 12. The number must fill
    // the whole piece, so "12x" is refused, and it is read before pop_back destroys it.
    auto [p, ec] = std::from_chars(last.data(), last.data() + last.size(), l.total);
    if (ec != std::errc() || p != last.data() + last.size()) return std::nullopt;
    pieces.pop_back();
    l.rows = std::move(pieces);
    return l;
}

bool HasLiked(const std::string& reply) {
    if (reply.size() != 4) return false;
    const char* t = "true";
    // Setting bit 0x20 lowers an ASCII capital: 'T' (0x54) becomes 't' (0x74).
    for (size_t i = 0; i < 4; ++i)
        if ((reply[i] | 0x20) != t[i]) return false;
    return true;
}

bool HasReported(const std::string& reply) {
    return reply == "true";
}

bool HasCloudPart(const std::vector<std::string>& fields, bool fromManualSignIn) {
    return fields.size() >= (fromManualSignIn ? 16u : 15u);
}

}  // namespace ServiceReplies
