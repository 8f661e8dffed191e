// The language the device's user set for the system, as the environment gives it.
#pragma once
#include <string>

namespace Device {
// The system language as a locale name ("zh_CN", "de_DE", "en"), from the environment the way desktop
// systems give it (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG); empty when none is set or it is the
// untranslated "C" / "POSIX" locale. Read afresh on every call.
std::string SystemLanguage();
// Whether a locale name is Chinese, Simplified or Traditional ("zh", "zh_CN", "zh-Hant", "zh_TW.UTF-8").
bool IsChinese(const std::string& locale);
}  // namespace Device
