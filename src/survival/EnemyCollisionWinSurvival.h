// EnemyCollisionWinSurvival: the loss trigger at the player's end in survival: the loss screen with the
// waves survived and the new-best caption, and the one-wave retry that a watched rewarded ad pays for.
#pragma once
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class Collider2D;
class SurvivalEnemyGameHandler;

class EnemyCollisionWinSurvival : public Behaviour<EnemyCollisionWinSurvival> {
public:
    bool playMusicOnce = true;  // armed: the next enemy to enter ends the run
    Ref<AudioSource> lostGameAudioSource, survivalRevivalAudioSource;
    Ref<GameObject> LostSurvivalGameMenu;
    Ref<SurvivalEnemyGameHandler> survivalEnemyGameHandler;
    bool retryWaveUsed = false;  // set by a retry, cleared once the retried wave has been spawned
    Ref<GameObject> mainMenuButton, restartButton, retryWavePanel;
    Ref<GameObject> newHighscoreTxt;
    Ref<Text> youSurvivedTxt;
    RefList<GameObject> UI_elementsToDeactivate;

    // Bound to the button that declines the retry; also called when no retry is on offer.
    void CloseRetryWavePanel();
    // The end of the rewarded ad the retry panel offers: back to the shop before the lost wave.
    void RewardedAdFinished();

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    std::string survivedDesignedText_;
    bool survivedTextTaken_ = false;
};
