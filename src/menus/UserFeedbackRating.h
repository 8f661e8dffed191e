// UserFeedbackRating: the panel that asks how hard a level was, once per level and installation; the
// answer goes to the analytics log.
#pragma once
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"

class UserFeedbackRating : public Behaviour<UserFeedbackRating> {
public:
    std::string feedbackSaveName = "LevelDifficulty";
    std::string ratingKey;  // feedbackSaveName followed by the scene's name, built when the scene starts
    Ref<GameObject> rateLevelDifficultyPanelBackground;
    Ref<GameObject> feedbackRatingPanel;  // the question
    Ref<GameObject> ratedMessagePanel;    // the thank-you message
    Ref<GameObject> feedbackBtn;
    AudioClip feedbackBtnClickSound = nullptr;
    AudioClip feedbackConfirmationSound = nullptr;
    Ref<AudioSource> audioSource;

    void Show();
    void Hide();
    void ProvideFeedback(const std::string& feedbackType);
    void Start() override;

private:
    void Play(AudioClip clip);
};
