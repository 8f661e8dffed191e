// The social-media prompt. Every start of the game is counted, once per run, so that the prompt returns
// on every fifth start until the player follows a link; counting only when it is shown would leave the
// count at 1 after the first showing and the prompt would never come back.
#include "menus/SocialMediaPopupManager.h"

#include "platform/GameObject.h"
#include "platform/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"

bool SocialMediaPopupManager::startCounted = false;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("social-media start count", [] { SocialMediaPopupManager::startCounted = false; });
}

bool SocialMediaPopupManager::PromptDue(bool followedLink, int timesLaunched) {
    return !followedLink && timesLaunched >= 0 && timesLaunched % kStartsBetweenPrompts == 0;
}

void SocialMediaPopupManager::Start() {
    if (startCounted) return;
    startCounted = true;
    bool followed = PlayerPrefs::GetInt(_socialMediaButtonClickedKey, 0) != 0;
    int count = PlayerPrefs::GetInt(_timesLaunchedAppKey, 0);
    if (followed) return;
    // A damaged count starts again rather than never showing the prompt.
    if (count < 0) count = 0;
    PlayerPrefs::SetInt(_timesLaunchedAppKey, count + 1);
    if (PromptDue(followed, count) && _socialMediaPopup) _socialMediaPopup->SetActive(true);
}

void SocialMediaPopupManager::SocialMediaButtonClicked() {
    PlayerPrefs::SetInt(_socialMediaButtonClickedKey, 1);
}

void SocialMediaPopupManager::ClosePopup() {
    if (_socialMediaPopup) _socialMediaPopup->SetActive(false);
}
