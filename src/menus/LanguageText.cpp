// The first language of a device and the translated label.
#include "menus/LanguageText.h"

#include "platform/GameObject.h"
#include "platform/SystemLanguage.h"
#include "platform/prefs/PlayerPrefs.h"

LanguageText::LanguageText(const std::array<std::string, Languages::kCount>& versions, Text* label)
    : englishLanguage(versions[0]),
      russianLanguage(versions[1]),
      frenchLanguage(versions[2]),
      spanishLanguage(versions[3]),
      chineseLanguage(versions[4]),
      languageText(label) {}

void LanguageText::FirstLanguage() {
    if (!PlayerPrefs::HasKey(kLanguageKey) && Device::IsChinese(Device::SystemLanguage()))
        PlayerPrefs::SetInt(kLanguageKey, kChinese);
}

int LanguageText::ChosenLanguage() {
    FirstLanguage();
    return PlayerPrefs::GetInt(kLanguageKey, 0);
}

const std::string* LanguageText::Version(int language) const {
    switch (language) {
        case 0:
            return &englishLanguage;
        case 1:
            return &russianLanguage;
        case 2:
            return &frenchLanguage;
        case 3:
            return &spanishLanguage;
        case 4:
            return &chineseLanguage;
        default:
            return nullptr;
    }
}

void LanguageText::Awake() {
    FirstLanguage();
    selectedLanguage = PlayerPrefs::GetInt(kLanguageKey, 0);
    if (!languageText) languageText = GetComponent<Text>();
    const std::string* version = Version(selectedLanguage);
    if (!languageText || !version) return;
    // A label the game has rewritten since its screen was built (a score, a level's name) keeps what the
    // game wrote: only a label that still shows one of its own versions is put in the chosen language.
    for (int l = 0; l < Languages::kCount; ++l)
        if (languageText->text == *Version(l)) {
            languageText->text = *version;
            return;
        }
}
