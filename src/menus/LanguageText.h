// A fixed text of a screen in the five languages: shows the version of the chosen language when created.
#pragma once
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ScreenLayout.h"
#include "platform/UI.h"

class LanguageText : public Behaviour<LanguageText> {
public:
    // The preference that holds the chosen language (0 English, 1 Russian, 2 French, 3 Spanish,
    // 4 Chinese); missing reads as English.
    static constexpr const char* kLanguageKey = "language";
    static constexpr int kChinese = 4;

    std::string englishLanguage;
    std::string russianLanguage;
    std::string frenchLanguage;
    std::string spanishLanguage;
    std::string chineseLanguage;
    int selectedLanguage = 0;
    Ref<Text> languageText;

    LanguageText() = default;
    // The versions are set before the component is created, so that it shows the right one at once.
    LanguageText(const std::array<std::string, Languages::kCount>& versions, Text* label);

    // The first-language rule: while no language is stored, a device whose system language is Chinese
    // (Simplified or Traditional) stores Chinese; any other device stores nothing.
    static void FirstLanguage();
    // The first-language rule, then the stored language.
    static int ChosenLanguage();

    // The version of a language, in the order of the "language" preference; nullptr for any other value.
    const std::string* Version(int language) const;

    void Awake() override;
};
