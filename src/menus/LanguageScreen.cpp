// Building the language screen and wiring its buttons and the flag button.
#include "menus/LanguageScreen.h"

#include <array>
#include <string>

#include "menus/LanguageButton.h"
#include "menus/LanguageFlagButton.h"
#include "menus/LanguageText.h"
#include "platform/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/ScreenKit.h"

namespace LanguageScreen {

namespace {
constexpr const char* kMenu = "LanguageMenu";
// The buttons by the language they select, in the order of the "language" preference.
constexpr std::array<const char*, Languages::kCount> kButtons = {
    "EnglishLanguageButton", "RussianLanguageButton", "FrenchLanguageButton", "SpanishLanguageButton",
    "ChineseLanguageButton"};

// Finds the menu by name in the active scene on each call, so the bound handlers keep no pointer
// that a scene reload would leave dangling. Without a scene or a menu it does nothing.
void Show(bool shown) {
    Scene* s = SceneManager::GetActiveScene();
    if (GameObject* menu = s ? s->Find(kMenu) : nullptr) menu->SetActive(shown);
}
}  // namespace

// The caller supplies what a choice does; Choose below fits a menu, since it reloads the active
// scene.
void Bind(ScreenBindings& b, std::function<void(int language)> choose) {
    b.On("LanguageSelectionClick", std::move(choose));
    b.On("OpenLanguageMenu", std::function<void()>([] { Show(true); }));
    b.On("CloseLanguageMenu", std::function<void()>([] { Show(false); }));
}

// The position in buttons is the language number. It can be set after AddComponent because
// LanguageButton reads it only in Start.
void AttachMarks(Screen& screen, const std::array<const char*, Languages::kCount>& buttons) {
    for (int language = 0; language < Languages::kCount; ++language) {
        GameObject* button = screen.Require(buttons[size_t(language)]);
        if (!button) continue;
        auto* mark = button->AddComponent<LanguageButton>();
        mark->languageInt = language;
        if (language != LanguageButton::kRussian) continue;
        GameObject* cyrillic = screen.Find("RussianCyrillicText");
        GameObject* latin = screen.Find("RussianLatinText");
        // Both captions must exist to be marked as a pair. Otherwise the button's one label goes
        // into CryllicText, because LanguageButton::Start does not search for a label on the
        // Russian button.
        if (cyrillic && latin) {
            mark->CryllicText = cyrillic->GetComponent<Text>();
            mark->LatinText = latin->GetComponent<Text>();
        } else {
            mark->CryllicText = button->GetComponentInChildren<Text>(true);
        }
    }
}

Screen Build(Scene& s, Transform* parent, const ScreenBindings& b) {
    Screen screen = ui::BuildScreen(s, parent, "language", b);
    AttachMarks(screen, kButtons);
    return screen;
}

// Fills the flags and the image before LanguageFlagButton::Start picks one by the stored language.
// With no "Icon" child the image stays unset, and Start takes the Image on the button itself.
void AttachFlag(GameObject* flagButton) {
    if (!flagButton) return;
    auto* flag = flagButton->AddComponent<LanguageFlagButton>();
    for (int language = 0; language < Languages::kCount; ++language)
        flag->Flags[size_t(language)] = SpriteNamed(LanguageFlagButton::FlagName(language));
    // The kit's icon button shows its picture on a child of the frame.
    if (Transform* icon = flagButton->transform()->Find("Icon"))
        flag->image = icon->gameObject()->GetComponent<Image>();
}

// The value is stored before the scene loads, because the marks and the flag read it in their
// Start.
void Choose(int language) {
    PlayerPrefs::SetInt(LanguageText::kLanguageKey, language);
    SceneManager::LoadScene(SceneManager::activeSceneIndex());
}

}  // namespace LanguageScreen
