// The battle controller: battle start, pause and resume, the sound switch, restart and leaving, the
// new-unit announcement, the ad reward, and the win table that ends a battle and raises its campaign.
#include "battle/GameManager.h"

#include <array>
#include <limits>

#include "ads/AdManager.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/BattleStatistics.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "units/AudioManager.h"

bool GameManager::gameIsPaused = false;

namespace {
constexpr int kSurvivalCrossingReward = 10;  // funds per player unit crossing the far end in survival
constexpr int kGermanUnlockLevelAt = 16;     // a British win with "levelAt" at least this opens the Germans
constexpr int kOnlineResultFontSize = 110;
constexpr int kVictorySound = 0;  // entry of the game and interface sounds
constexpr int kAnyScene = std::numeric_limits<int>::min();
constexpr int kAndAbove = std::numeric_limits<int>::max();

enum class WinAction { Campaign, EditorBattlefield, Survival };

struct WinRow {
    int first, last;         // scene range, inclusive
    int excludedScene = -1;  // a scene of the range the row does not cover
    const TagSet* tags = nullptr;
    bool once = true;  // applies only while playMusicOnce is still true
    WinAction action = WinAction::Campaign;
    bool sound = true;           // the win sequence plays the victory sound
    int campaign = -1;           // whose progress key it raises
    int keyDefault = 0;          // read with this when the key is missing
    int keptScene = -1;          // the scene whose win leaves the key unchanged
    bool lastRowTested = false;  // no later row is tested for scenes of this range
};

// Tested in this order; rows without the Once test apply again after an earlier row has won.
// The Ottoman row keeps its key after its last level, 144, as every other campaign does after its own last
// level: keeping it after scene 125 would leave scene 126 and the later campaigns out of reach for ever.
constexpr std::array<WinRow, 13> kWinTable = {{
    {.first = Scenes::FirstChristmasLevel,
     .last = kAndAbove,
     .tags = &TagSets::InfantryAndTanks,
     .campaign = kCampaignChristmas,
     .lastRowTested = true},
    {.first = kAnyScene,
     .last = 27,
     .tags = &TagSets::InfantryAndTanks,
     .campaign = kCampaignBritish,
     .keptScene = 27},
    {.first = 62,
     .last = 89,
     .tags = &TagSets::InfantryTanksAndMortars,
     .campaign = kCampaignFrench,
     .keptScene = 86},
    {.first = 90,
     .last = 115,
     .tags = &TagSets::InfantryTanksAndFlamethrowers,
     .campaign = kCampaignRussian,
     .keptScene = 114},
    {.first = 120,
     .last = 144,
     .tags = &TagSets::InfantryTanksAndFlamethrowers,
     .campaign = kCampaignOttoman,
     .keptScene = 144},
    {.first = 146,
     .last = 174,
     .excludedScene = Scenes::Survival,
     .tags = &TagSets::InfantryAndTanks,
     .campaign = kCampaignAustriaHungary,
     .keptScene = 170},
    {.first = 175,
     .last = 200,
     .tags = &TagSets::InfantryAndTanks,
     .campaign = kCampaignRedArmy,
     .keptScene = 200},
    {.first = 226,
     .last = kAndAbove,
     .tags = &TagSets::InfantryAndTanks,
     .once = false,
     .sound = false,
     .campaign = kCampaignUSA,
     .keyDefault = 226},
    {.first = 251,
     .last = kAndAbove,
     .tags = &TagSets::InfantryAndTanks,
     .once = false,
     .sound = false,
     .campaign = kCampaignItaly,
     .keyDefault = 251},
    {.first = 35,
     .last = 62,
     .tags = &TagSets::InfantryAndTanks,
     .campaign = kCampaignGerman,
     .keptScene = 59},
    {.first = 201, .last = 224, .tags = &TagSets::InfantryAndTanks, .campaign = kCampaignWhiteArmy},
    {.first = Scenes::EditorBattlefield,
     .last = Scenes::EditorBattlefield,
     .tags = &TagSets::EveryPlayerUnit,
     .action = WinAction::EditorBattlefield},
    {.first = Scenes::Survival,
     .last = Scenes::Survival,
     .tags = &TagSets::EveryPlayerUnit,
     .action = WinAction::Survival},
}};

[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("battle pause flag", [] { GameManager::gameIsPaused = false; });

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}
}  // namespace

void GameManager::Awake() {
    Scene* s = scene();
    if (Scenes::IsEditorScene(SceneManager::activeSceneIndex()))
        customLevelManager = s->FindObjectOfType<CustomLevelManager>();
    if (auto* a = s->FindObjectOfType<AudioManager>()) audioManager = a;
    if (auto* m = s->FindObjectOfType<MoneyManager>()) moneyManager = m;
    if (auto* ad = s->FindObjectOfType<AdManager>()) adManager = ad;
    SetActive(pauseMenu, false);
    SetActive(nextLevelMenu, false);
}

void GameManager::Start() {
    muteSound = PlayerPrefs::GetInt("soundMuted", 0) != 0;
    AudioListener::SetVolume(muteSound ? 0.0f : 1.0f);
    ShowSoundSetting();
    Time::SetTimeScale(1);
    nextSceneLoad = SceneManager::activeSceneIndex() + 1;
    // A level without a key to record the announcement in cannot announce anything.
    if (unlockNewUnit && !unitUnlockedName.empty()) {
        if (PlayerPrefs::GetInt(unitUnlockedName, 0) != 0) {
            SetActive(unlockedUnitButton, false);
        } else {
            Time::SetTimeScale(0);
            SetActive(unlockedUnitUI, true);
            PlayerPrefs::SetInt(unitUnlockedName, 1);
        }
    }
}

void GameManager::ShowSoundSetting() {
    if (SoundButton) SoundButton->sprite = muteSound ? soundButtonMuted : soundButtonNormal;
}

void GameManager::PauseButtonClicked() {
    Time::SetTimeScale(0);
    gameIsPaused = true;
    if (SceneManager::activeSceneIndex() == Scenes::EditorBattlefield &&
        CustomLevelManager::levelCreativeGameType == 2) {
        SetActive(backgroundPauseMenuOnlineCreative, true);
        SetActive(pauseMenuOnlineCreative, true);
    } else {
        SetActive(pauseMenu, true);
    }
}

void GameManager::PauseWhenLeft() {
    if (gameIsPaused || Time::timeScale() <= 0) return;
    PauseButtonClicked();
}

void GameManager::ResumeButtonClicked() {
    Time::SetTimeScale(1);
    SetActive(pauseMenu, false);
    gameIsPaused = false;
}

void GameManager::ResumeButtonClickedOnlineCreative() {
    Time::SetTimeScale(1);
    SetActive(pauseMenuOnlineCreative, false);
    gameIsPaused = false;
}

void GameManager::SoundButtonClicked() {
    muteSound = !muteSound;
    AudioListener::SetVolume(muteSound ? 0.0f : 1.0f);
    PlayerPrefs::SetInt("soundMuted", muteSound ? 1 : 0);
    ShowSoundSetting();
}

void GameManager::ResetCustomLevelBunker(GameObject* bunker) {
    // Bunkers bring their own damage sprites and instantiation flag; until then a bunker is only shown
    // again.
    bunker->SetActive(true);
}

void GameManager::RestartButtonClicked() {
    if (Scenes::IsEditorScene(SceneManager::activeSceneIndex()) && customLevelManager) {
        customLevelManager->playButtonClickedOnlyBunkerCheck = false;
        customLevelManager->playButtonClickedRepositionCheck = false;
    }
    for (auto& b : customLevelBunkers)
        if (b) ResetCustomLevelBunker(b.get());
    restartButtonClicked = true;
    // Leaving the battle closes its pause menu, so the flag must not follow the player into the new scene.
    gameIsPaused = false;
    // The scene is replaced at the end of the frame, so trenches still see the flag in this one.
    SceneManager::LoadScene(SceneManager::activeSceneIndex());
    customLevelBunkers.clear();
}

void GameManager::MainMenuButtonClicked() {
    if (Scenes::IsEditorScene(SceneManager::activeSceneIndex()) && customLevelManager)
        customLevelManager->playButtonClickedOnlyBunkerCheck = false;
    mainMenuButtonClicked = true;
    gameIsPaused = false;
    SceneManager::LoadScene(Scenes::MainMenu);
}

void GameManager::NextLevelButtonClicked() {
    // After a campaign's last scene there may be no scene to go on to; the menu is better than a dead button.
    SceneManager::LoadScene(SceneManager::IsRegistered(nextSceneLoad) ? nextSceneLoad : Scenes::MainMenu);
}

void GameManager::UnlockedUnitButtonClick() {
    Time::SetTimeScale(1);
    SetActive(unlockedUnitUI, false);
    SetActive(unlockedUnitButton, false);
}

void GameManager::AcceptPopUpAdRewardButton() {
    Time::SetTimeScale(1);
    SetActive(RewardedAdFinishedPopupBox, false);
    if (!moneyManager || !adManager) return;
    moneyManager->funds = Saturating::Add(moneyManager->funds, adManager->rewardedVideoReward);
    moneyManager->SetFundsToText();
    adManager->RewardAccepted();
}

void GameManager::ExitOnlineCreativeGame() {
    OnlineLevelsManagerUI::returnedFromLevel = true;
    gameIsPaused = false;
    SceneManager::LoadScene(Scenes::OnlineLevelsMenu);
}

void GameManager::OnlinePanelBack() {
    if (playMusicOnce)
        ResumeButtonClickedOnlineCreative();
    else
        ExitOnlineCreativeGame();
}

void GameManager::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()) return;
    WinTrigger(SceneManager::activeSceneIndex(), other->gameObject()->tag);
}

void GameManager::WinTrigger(int sceneIndex, const std::string& tag) {
    for (const WinRow& row : kWinTable) {
        bool inRange = sceneIndex >= row.first && sceneIndex <= row.last && sceneIndex != row.excludedScene;
        if (!inRange) continue;
        bool applies = (!row.once || playMusicOnce) && row.tags->Contains(tag);
        if (applies) {
            switch (row.action) {
                case WinAction::Campaign: {
                    const CampaignInfo& c = kCampaigns[size_t(row.campaign)];
                    int read = PlayerPrefs::GetInt(c.progressKey, row.keyDefault);
                    WinSequence(row.sound);
                    if (row.campaign == kCampaignBritish && read >= kGermanUnlockLevelAt)
                        PlayerPrefs::SetInt(kCampaigns[kCampaignGerman].unlockKey, 1);
                    if (sceneIndex != row.keptScene) RaiseProgress(c.progressKey, read);
                    break;
                }
                case WinAction::EditorBattlefield:
                    WinEditorBattlefield();
                    break;
                case WinAction::Survival: {
                    // Crossings pay only while a wave runs: the waves wait for the player, so men walking
                    // round the wrapped field between waves would otherwise earn funds without end.
                    auto* director = scene()->FindObjectOfType<SurvivalEnemyGameHandler>();
                    if (director && !director->WaveRunning()) break;
                    if (moneyManager) {
                        moneyManager->funds = Saturating::Add(moneyManager->funds, kSurvivalCrossingReward);
                        moneyManager->SetFundsToText();
                    }
                    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(kVictorySound);
                    break;
                }
            }
        }
        if (row.lastRowTested) return;
    }
}

void GameManager::WinSequence(bool sound) {
    if (sound && audioManager) audioManager->PlayGameAndUserInterfaceSounds(kVictorySound);
    playMusicOnce = false;
    Time::SetTimeScale(0);
    SetActive(nextLevelMenu, true);
    ShowStatistics();
}

void GameManager::ShowStatistics() {
    // A battle scene without statistics is a fault of its design; the victory screen still shows.
    BattleStatistics* stats = scene()->FindObjectOfType<BattleStatistics>();
    if (!stats) return;
    SetActive(stats->_userInterfacePanel, true);
    stats->DisplayStatistics();
}

void GameManager::RaiseProgress(const std::string& key, int valueRead) {
    if (valueRead < nextSceneLoad) PlayerPrefs::SetInt(key, nextSceneLoad);
}

void GameManager::WinEditorBattlefield() {
    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(kVictorySound);
    playMusicOnce = false;
    Time::SetTimeScale(0);
    if (CustomLevelManager::levelCreativeGameType != 2) {
        SetActive(nextLevelMenu, true);
        ShowStatistics();
        return;
    }
    SetActive(pauseMenuOnlineCreative, true);
    auto* panel = pauseMenuOnlineCreative ? pauseMenuOnlineCreative->GetComponent<PauseMenuOnlineCreativeUI>()
                                          : nullptr;
    if (!panel) return;
    if (panel->levelNameTxt) {
        panel->levelNameTxt->fontSize = kOnlineResultFontSize;
        panel->levelNameTxt->text = "YOU WON!";
    }
    if (panel->resumeBtn) panel->resumeBtn->gameObject()->SetActive(false);
    if (panel->buttonClosePanel) panel->buttonClosePanel->gameObject()->SetActive(false);
}
