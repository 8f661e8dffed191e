// Web addresses handed to the browser through the backend, checked first, and remembered for tests.
#include "platform/Device.h"

#include "platform/Log.h"
#include "platform/ProcessState.h"

namespace {
// Holds the addresses that passed the check, including ones the opener failed on. ProcessState's
// registered reset empties it.
std::vector<std::string> gOpened;
std::function<bool(const std::string&)> gOpener;
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("opened web addresses", [] { gOpened.clear(); });

// rfind with position 0 can only match at the very start, so a mismatch doesn't search the rest of
// the string.
bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
}  // namespace

namespace Device {

bool IsWebAddress(const std::string& url) {
    size_t host = StartsWith(url, "https://") ? 8 : StartsWith(url, "http://") ? 7 : 0;
    if (host == 0 || url.size() <= host || url[host] == '/') return false;
    for (unsigned char ch : url)
        if (ch <= ' ' || ch == 0x7f) return false;
    return url.size() <= 2000;
}

bool OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warn("browser: not a web address, not opened: {}", url.substr(0, 200));
        return false;
    }
    gOpened.push_back(url);
    // A failed opener only logs: the result tells that the address passed the check, not that a
    // browser showed it.
    if (gOpener && !gOpener(url)) Log::Warn("browser: could not open {}", url);
    return true;
}

const std::vector<std::string>& OpenedURLs() {
    return gOpened;
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    gOpener = std::move(opener);
}

bool HasOnScreenKeyboard() {
    return false;
}

}  // namespace Device
