// GameManager: the battle controller of every battle scene: start, pause, sound, restart, leaving, the
// new-unit announcement, the ad reward and the win trigger with the campaign progress.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/UI.h"

class AudioManager;
class MoneyManager;
class AdManager;
class CustomLevelManager;
class Collider2D;

class GameManager : public Behaviour<GameManager> {
public:
    Ref<AudioManager> audioManager;
    bool playMusicOnce = true;  // true until the battle is won; guards the win so that it happens once
    // True while a pause menu is open; outlives the scene. Defined with its reset in the .cpp.
    static bool gameIsPaused;
    Ref<GameObject> pauseMenu;
    Ref<GameObject> pauseMenuOnlineCreative;
    Ref<GameObject> backgroundPauseMenuOnlineCreative;
    Ref<GameObject> nextLevelMenu;
    int nextSceneLoad = 0;
    bool enemyArtilleryActivated = false;
    bool timeSinceLastEnemyArtillery = false;
    bool unlockNewUnit = false;
    std::string unitUnlockedName;
    Ref<GameObject> unlockedUnitUI;
    Ref<GameObject> unlockedUnitButton;
    bool muteSound = false;
    Sprite soundButtonNormal = nullptr;
    Sprite soundButtonMuted = nullptr;
    Ref<Image> SoundButton;
    bool mainMenuButtonClicked = false;
    bool restartButtonClicked = false;
    RefList<GameObject> customLevelBunkers;
    Ref<CustomLevelManager> customLevelManager;
    bool includeAdButton = false;
    Ref<Button> adButton;
    Ref<GameObject> RewardedAdFinishedPopupBox;
    Ref<MoneyManager> moneyManager;
    Ref<AdManager> adManager;
    bool isBeingDragged = false;

    void PauseButtonClicked();
    // The player left the window (another window took the focus, it was minimised, the phone went to
    // another app): a running battle pauses with its menu showing and waits for the player. A frozen one
    // (won, lost, announcing) is left as it is.
    void PauseWhenLeft();
    void ResumeButtonClicked();
    void ResumeButtonClickedOnlineCreative();
    void SoundButtonClicked();
    void RestartButtonClicked();
    void MainMenuButtonClicked();
    void NextLevelButtonClicked();
    void UnlockedUnitButtonClick();
    void AcceptPopUpAdRewardButton();
    void ExitOnlineCreativeGame();
    // The back key on an online level's panel: resumes a paused level; a won one has only the way out.
    void OnlinePanelBack();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // The win table for a unit with this tag crossing the far end of scene sceneIndex.
    void WinTrigger(int sceneIndex, const std::string& tag);

private:
    void WinSequence(bool sound);
    void ShowStatistics();
    void RaiseProgress(const std::string& key, int valueRead);
    void WinEditorBattlefield();
    void ShowSoundSetting();
    // Puts a custom-level bunker back as it was when the level started.
    static void ResetCustomLevelBunker(GameObject* bunker);
};
