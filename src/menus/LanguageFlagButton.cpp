// The flag of the chosen language.
#include "menus/LanguageFlagButton.h"

#include "menus/LanguageText.h"
#include "platform/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

const char* LanguageFlagButton::FlagName(int language) {
    static constexpr std::array<const char*, Languages::kCount> kNames = {
        "flag/language/en", "flag/language/ru", "flag/language/fr", "flag/language/es", "flag/language/zh"};
    return language >= 0 && language < Languages::kCount ? kNames[size_t(language)] : nullptr;
}

void LanguageFlagButton::Start() {
    if (!image) image = GetComponent<Image>();
    int language = PlayerPrefs::GetInt(LanguageText::kLanguageKey, 0);
    // A value that is no language leaves the picture as it was designed.
    if (image && language >= 0 && language < Languages::kCount) image->sprite = Flags[size_t(language)];
}
