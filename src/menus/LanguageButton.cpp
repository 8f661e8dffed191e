// The current-language mark.
#include "menus/LanguageButton.h"

#include "menus/LanguageText.h"
#include "platform/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

// Compares the stored language, 0 when none is stored, with the button's own once, at Start, so a
// new choice is marked only when the scene opens again.
void LanguageButton::Start() {
    if (PlayerPrefs::GetInt(LanguageText::kLanguageKey, 0) != languageInt) return;
    if (languageInt == kRussian) {
        if (CryllicText) CryllicText->color = kChosenColor;
        if (LatinText) LatinText->color = kChosenColor;
        return;
    }
    if (Text* label = GetComponentInChildren<Text>(true)) label->color = kChosenColor;
}
