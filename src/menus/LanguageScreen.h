// The language screen: one button per language, the chosen one marked green, opened by the flag button.
#pragma once
#include <array>
#include <functional>

#include "platform/ScreenBuilder.h"

namespace LanguageScreen {

// Binds the screen's handlers: "LanguageSelectionClick" (a language's button) calls choose with the
// language, "OpenLanguageMenu" (the flag button) shows the screen and "CloseLanguageMenu" (its back
// button and the back key) hides it. Bind before building the screens that name them.
void Bind(ScreenBindings& b, std::function<void(int language)> choose);

// Builds data/ui/language.json under parent (a menu canvas) and puts `LanguageButton` on its buttons.
Screen Build(Scene& s, Transform* parent, const ScreenBindings& b);

// Puts `LanguageButton` on the buttons named, by the language each selects (in the order of the
// "language" preference). A Russian button with one caption has it marked; the language screen's own has
// a Cyrillic and a Latin one.
void AttachMarks(Screen& screen, const std::array<const char*, Languages::kCount>& buttons);

// Puts `LanguageFlagButton` with the five flags on the widget that opens the screen (an iconButton:
// the flag is its icon).
void AttachFlag(GameObject* flagButton);

// What choosing a language does on a menu: writes the value and opens the scene again, so that every
// label of it is created again in the new language.
void Choose(int language);

}  // namespace LanguageScreen
