// The local analytics event log: one line per event in the data directory, only while switched on.
#include "platform/Analytics.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
std::vector<std::string>& Sent() {
    static std::vector<std::string> events;
    return events;
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

void Analytics::CustomEvent(const std::string& name) {
    Sent().push_back(name);
    if (PlayerPrefs::GetInt(kSwitchKey, 0) != 1) return;
    const std::string dir = PlayerPrefs::Directory();
    if (dir.empty()) return;  // preferences kept in memory: there is no data directory to write to
    std::ofstream out(std::filesystem::path(dir) / kLogFileName, std::ios::app);
    if (!out) {
        Log::Warn("analytics log in {} could not be opened", dir);
        return;
    }
    // Names are the game's own, but a line break inside one would forge a second entry.
    std::string clean = name;
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    out << UtcNow() << ' ' << clean << '\n';
}

const std::vector<std::string>& Analytics::SentEvents() {
    return Sent();
}

void Analytics::ResetSentEvents() {
    Sent().clear();
}
