// A menu screen opens running and with the stored sound setting: a battle left while frozen or paused
// must not keep the menu frozen, and a player who muted the game must not hear the menus at start-up.
#include "scenes/InterimMenu.h"

#include "platform/Audio.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"

void InterimMenu::Awake() {
    Time::SetTimeScale(1);
    AudioListener::SetVolume(PlayerPrefs::GetInt("soundMuted", 0) != 0 ? 0.0f : 1.0f);
}
