// EnemyCollisionWinSurvival: the survival loss and the retry of the lost wave.
#include "survival/EnemyCollisionWinSurvival.h"

#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "survival/SurvivalEnemyGameHandler.h"

namespace {
// A unit counts as an enemy only if its tag is one of these four. Anything else that enters the
// trigger leaves the run going, so a new enemy tag must be added here before units carrying it can
// cause a loss.
bool IsEnemyUnit(const GameObject* g) {
    return g->CompareTag(Tags::Enemy) || g->CompareTag(Tags::EnemyTank) || g->CompareTag(Tags::EnemyMortar) ||
           g->CompareTag(Tags::EnemyFlamethrower);
}
}  // namespace

void EnemyCollisionWinSurvival::Awake() {
    if (LostSurvivalGameMenu) LostSurvivalGameMenu->SetActive(false);
    // Only an empty reference is looked up, so a director assigned beforehand is kept.
    if (!survivalEnemyGameHandler)
        survivalEnemyGameHandler = scene()->FindObjectOfType<SurvivalEnemyGameHandler>();
}

// Runs the loss once: it disarms the trigger, hides the battle UI, chooses between the retry offer
// and the plain buttons, then shows the menu with the wave reached.
void EnemyCollisionWinSurvival::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || !playMusicOnce || !IsEnemyUnit(g)) return;
    if (lostGameAudioSource) lostGameAudioSource->Play();
    // Disarmed at once, because further enemies may enter behind the first and would replay the
    // sound and the whole loss sequence. RewardedAdFinished arms it again.
    playMusicOnce = false;
    for (auto& e : UI_elementsToDeactivate)
        if (e) e->SetActive(false);

    SurvivalEnemyGameHandler* director = survivalEnemyGameHandler.get();
    if (newHighscoreTxt) newHighscoreTxt->SetActive(director && director->IsNewHighscore());
    if (retryWaveUsed) {
        CloseRetryWavePanel();
    } else {
        // While the retry is on offer, the two ways out are hidden. CloseRetryWavePanel brings
        // them back when the player declines.
        if (mainMenuButton) mainMenuButton->SetActive(false);
        if (restartButton) restartButton->SetActive(false);
        if (retryWavePanel) retryWavePanel->SetActive(true);
    }
    if (LostSurvivalGameMenu) LostSurvivalGameMenu->SetActive(true);
    if (youSurvivedTxt) {
        // The caption's own wording is taken only at the first loss. After a retry the label
        // already ends in numbers such as "5/50", and taking it again would append a second pair.
        if (!survivedTextTaken_) {
            survivedDesignedText_ = youSurvivedTxt->text;
            survivedTextTaken_ = true;
        }
        const int wave = director ? director->currentWave : 0;
        const int waves = director ? director->maxWaves : 0;
        youSurvivedTxt->text =
            survivedDesignedText_ + " " + std::to_string(wave) + "/" + std::to_string(waves);
    }
}

void EnemyCollisionWinSurvival::CloseRetryWavePanel() {
    if (mainMenuButton) mainMenuButton->SetActive(true);
    if (restartButton) restartButton->SetActive(true);
    if (retryWavePanel) retryWavePanel->SetActive(false);
}

// Takes the run back to the shop before the lost wave. The wave's enemies and pending spawns go
// first, then the panels change, and the trigger is armed last.
void EnemyCollisionWinSurvival::RewardedAdFinished() {
    SurvivalEnemyGameHandler* director = survivalEnemyGameHandler.get();
    if (director) {
        // Ends the spawn routines that are still sending units, which would otherwise go on
        // filling the field and raising enemiesLeft during the shop.
        director->StopAllCoroutines();
        // NextWave adds one before it spawns, so a loss in wave 5 steps back to 4 and the next
        // start plays wave 5 again.
        --director->currentWave;
        for (auto& e : director->enemiesInScene)
            if (e) scene()->Destroy(e.get());
        director->enemiesInScene.clear();
        // Set directly, since counting down through DecreaseEnemiesLeft would reach zero and pay
        // out the lost wave as cleared.
        director->enemiesLeft = 0;
    }
    for (auto& e : UI_elementsToDeactivate)
        if (e) e->SetActive(true);
    // SpawnWave reads this to hold back the growth of several kinds for the repeated wave, then
    // clears it.
    retryWaveUsed = true;
    if (LostSurvivalGameMenu) LostSurvivalGameMenu->SetActive(false);
    if (director) {
        if (director->gamePanel) director->gamePanel->SetActive(false);
        if (director->betweenWavesPanel) director->betweenWavesPanel->SetActive(true);
        director->DisplayCurrentWaveTxt();
        // Income runs only while a wave does; the shop before the retried wave pays none.
        if (director->moneyManager) director->moneyManager->StopAllCoroutines();
    }
    AudioListener::SetVolume(1);
    Time::SetTimeScale(1);
    if (survivalRevivalAudioSource) survivalRevivalAudioSource->Play();
    playMusicOnce = true;
}
