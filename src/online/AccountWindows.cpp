// The account windows' shared helpers.
#include "online/AccountWindows.h"

#include "app/BuildVersion.h"

#include <charconv>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "menus/LanguageTable.h"
#include "platform/Log.h"
#include "scenes/LevelDesc.h"

namespace AccountWindows {

// Gives the account windows their translated texts, version check, date texts and reply check.
// VersionMatches compares the version a window passes in with the build's own, and callers index a
// reply's fields only once IsAccountRecord has accepted them.
std::string Say(const std::string& key) {
    return LanguageTable::Text(key);
}

const char* ApplicationVersion() {
    return kBuildVersion;
}

const std::string& NewestApplicationVersion() {
    // Read once, at the first call, and kept for the life of the process; a later change to the
    // file is not seen.
    static const std::string version = [] {
        std::ifstream in(DataDirectory() + "/account.json");
        // The false argument turns parse exceptions off: a missing or malformed file gives a
        // discarded value, which is no object, so the result is the empty string.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.contains("newestApplicationVersion") &&
            j["newestApplicationVersion"].is_string())
            return j["newestApplicationVersion"].get<std::string>();
        Log::Warn("data/account.json names no newestApplicationVersion; the account windows refuse to work");
        return std::string();
    }();
    return version;
}

bool VersionMatches(const std::string& newestApplicationVersion, GameObject* window,
                    const Ref<GameObject>& applicationVersionError) {
    if (newestApplicationVersion == ApplicationVersion()) return true;
    if (window) window->SetActive(false);
    Show(applicationVersionError, true);
    return false;
}

namespace {
std::string Format(DateTime t, const char* format) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

bool IsNumber(const std::string& s) {
    int v = 0;
    // The whole text has to be consumed and to fit an int: "12" and "-3" pass, "12a" and "+3" do
    // not.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string FormatDate(DateTime t) {
    return Format(t, "%d/%m/%y");
}

std::string FormatDateTime(DateTime t) {
    return Format(t, "%d/%m/%y - %H:%M");
}

bool IsAccountRecord(const std::vector<std::string>& f, bool fromManualSignIn) {
    // A manual sign-in's record has a ninth field, the token at index 8. The size is tested first
    // because the loop below indexes up to 7.
    if (f.size() < (fromManualSignIn ? 9u : 8u)) return false;
    for (size_t i : {0u, 3u, 5u, 6u, 7u})
        if (!IsNumber(f[i])) return false;
    return true;
}

}  // namespace AccountWindows
