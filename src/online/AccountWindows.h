// What the account windows share: showing and hiding, their texts, the version check and the colours of
// the automatic sign-in's status.
#pragma once
#include <string>

#include <vector>

#include "online/DatabaseManager.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace AccountWindows {

inline constexpr Color kStatusBlack = Color::black();
inline constexpr Color kStatusRed{0.78f, 0.08f, 0.06f, 1};

inline void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
inline void Set(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
// An account text of the tables, in the chosen language.
std::string Say(const std::string& key);

// The application's own version text, from the build.
const char* ApplicationVersion();
// The newest version the account windows accept, from data/account.json ("" when it cannot be read).
const std::string& NewestApplicationVersion();
// The version check of a window: on a mismatch the window hides itself and shows its version error.
bool VersionMatches(const std::string& newestApplicationVersion, GameObject* window,
                    const Ref<GameObject>& applicationVersionError);

// "dd/MM/yy" and "dd/MM/yy - HH:mm" in local time.
std::string FormatDate(DateTime t);
std::string FormatDateTime(DateTime t);

// Whether a reply reads as an account record: at least the fields every record has, and numbers where
// the record holds numbers. Anything else (garbage from a broken service) is a failed sign-in.
bool IsAccountRecord(const std::vector<std::string>& fields, bool fromManualSignIn);

}  // namespace AccountWindows
