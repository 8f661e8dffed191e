// The level-difficulty question: it freezes a running battle while it is open, and leaves a paused one
// paused.
#include "menus/UserFeedbackRating.h"

#include "battle/GameManager.h"
#include "platform/Analytics.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Opens, answers and closes the difficulty question for the current scene. Start builds the
// preference key that Show and ProvideFeedback use, so it has to run before them; Show then picks
// the question or the thanks by the stored answer. Panels that are not assigned are skipped.
void SetShown(const Ref<GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}
}  // namespace

void UserFeedbackRating::Start() {
    ratingKey = feedbackSaveName + SceneManager::activeSceneName();
    SetShown(rateLevelDifficultyPanelBackground, false);
    SetShown(feedbackRatingPanel, false);
    SetShown(ratedMessagePanel, false);
}

void UserFeedbackRating::Play(AudioClip clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void UserFeedbackRating::Show() {
    // Time stops here only when no pause is in force; Hide tests the same flag, so a paused battle
    // keeps its own time scale.
    if (!GameManager::gameIsPaused) Time::SetTimeScale(0);
    SetShown(rateLevelDifficultyPanelBackground, true);
    bool rated = PlayerPrefs::GetInt(ratingKey, 0) == 1;
    SetShown(ratedMessagePanel, rated);
    SetShown(feedbackRatingPanel, !rated);
    Play(feedbackBtnClickSound);
}

void UserFeedbackRating::ProvideFeedback(const std::string& feedbackType) {
    Analytics::CustomEvent(feedbackSaveName + "_" + SceneManager::activeSceneName() + "_" + feedbackType);
    // Stored before Show runs, since Show reads this key back and so swaps the question for the
    // thanks.
    PlayerPrefs::SetInt(ratingKey, 1);
    Play(feedbackConfirmationSound);
    Show();
}

void UserFeedbackRating::Hide() {
    if (!GameManager::gameIsPaused) Time::SetTimeScale(1);
    SetShown(rateLevelDifficultyPanelBackground, false);
    SetShown(ratedMessagePanel, false);
    SetShown(feedbackRatingPanel, false);
}
