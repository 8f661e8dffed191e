// The system language read from the environment.
#include "platform/SystemLanguage.h"

#include <cstdlib>

namespace Device {

std::string SystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string locale(value);
        // LANGUAGE is a list in order of preference ("zh_CN:en").
        locale = locale.substr(0, locale.find(':'));
        if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") continue;
        return locale;
    }
    return "";
}

bool IsChinese(const std::string& locale) {
    if (locale.size() < 2 || (locale[0] != 'z' && locale[0] != 'Z') || (locale[1] != 'h' && locale[1] != 'H'))
        return false;
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace Device
