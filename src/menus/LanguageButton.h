// A button of the language screen: its caption turns green when it names the chosen language.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/UI.h"

class LanguageButton : public Behaviour<LanguageButton> {
public:
    static constexpr int kRussian = 1;  // the one language whose button shows its name in two scripts
    static constexpr Color kChosenColor{0, 1, 0, 1};  // opaque green

    int languageInt = 0;  // the language the button selects
    Ref<Text> CryllicText;
    Ref<Text> LatinText;

    void Start() override;
};
