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
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/BattleStatistics.h"
#include "units/AudioManager.h"

namespace {
constexpr int kSurvivalCrossingReward = 10;  // funds per player unit crossing the far end in survival
constexpr int kGermanUnlockLevelAt = 16;     // a British win with "levelAt" at least this opens the Germans
constexpr int kOnlineResultFontSize = 110;
constexpr int kVictorySound = 0;  // entry of the game and interface sounds
constexpr int kAnyScene = std::numeric_limits<int>::min();
constexpr int kAndAbove = std::numeric_limits<int>::max();

enum TagBits : unsigned {
    kPlayer = 1,
    kPlayerTank = 2,
    kPlayerMortar = 4,
    kPlayerFlamethrower = 8,
};

unsigned TagBit(const std::string& tag) {
    if (tag == Tags::Player) return kPlayer;
    if (tag == Tags::PlayerTank) return kPlayerTank;
    if (tag == Tags::PlayerMortar) return kPlayerMortar;
    if (tag == Tags::PlayerFlamethrower) return kPlayerFlamethrower;
    return 0;
}

enum class WinAction { Campaign, EditorBattlefield, Survival };

struct WinRow {
    int first, last;    // scene range, inclusive
    int excludedScene;  // a scene of the range the row does not cover, or -1
    unsigned tags;
    bool once;  // applies only while playMusicOnce is still true
    WinAction action;
    bool sound;          // the win sequence plays the victory sound
    int campaign;        // whose progress key it raises
    int keyDefault;      // read with this when the key is missing
    int keptScene;       // the scene whose win leaves the key unchanged, or -1
    bool lastRowTested;  // no later row is tested for scenes of this range
};

// Tested in this order; rows without the Once test apply again after an earlier row has won.
// The Ottoman row keeps its key after its last level, 144, as every other campaign does after its own last
// level: keeping it after scene 125 would leave scene 126 and the later campaigns out of reach for ever.
constexpr std::array<WinRow, 13> kWinTable = {{
    {Scenes::FirstChristmasLevel, kAndAbove, -1, kPlayer | kPlayerTank, true, WinAction::Campaign, true,
     kCampaignChristmas, 0, -1, true},
    {kAnyScene, 27, -1, kPlayer | kPlayerTank, true, WinAction::Campaign, true, kCampaignBritish, 0, 27,
     false},
    {62, 89, -1, kPlayer | kPlayerTank | kPlayerMortar, true, WinAction::Campaign, true, kCampaignFrench, 0,
     86, false},
    {90, 115, -1, kPlayer | kPlayerTank | kPlayerFlamethrower, true, WinAction::Campaign, true,
     kCampaignRussian, 0, 114, false},
    {120, 144, -1, kPlayer | kPlayerTank | kPlayerFlamethrower, true, WinAction::Campaign, true,
     kCampaignOttoman, 0, 144, false},
    {146, 174, Scenes::Survival, kPlayer | kPlayerTank, true, WinAction::Campaign, true,
     kCampaignAustriaHungary, 0, 170, false},
    {175, 200, -1, kPlayer | kPlayerTank, true, WinAction::Campaign, true, kCampaignRedArmy, 0, 200, false},
    {226, kAndAbove, -1, kPlayer | kPlayerTank, false, WinAction::Campaign, false, kCampaignUSA, 226, -1,
     false},
    {251, kAndAbove, -1, kPlayer | kPlayerTank, false, WinAction::Campaign, false, kCampaignItaly, 251, -1,
     false},
    {35, 62, -1, kPlayer | kPlayerTank, true, WinAction::Campaign, true, kCampaignGerman, 0, 59, false},
    {201, 224, -1, kPlayer | kPlayerTank, true, WinAction::Campaign, true, kCampaignWhiteArmy, 0, -1, false},
    {Scenes::EditorBattlefield, Scenes::EditorBattlefield, -1,
     kPlayer | kPlayerTank | kPlayerMortar | kPlayerFlamethrower, true, WinAction::EditorBattlefield, true,
     -1, 0, -1, false},
    {Scenes::Survival, Scenes::Survival, -1, kPlayer | kPlayerTank | kPlayerMortar | kPlayerFlamethrower,
     true, WinAction::Survival, true, -1, 0, -1, false},
}};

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
}

void GameManager::ExitOnlineCreativeGame() {
    OnlineLevelsManagerUI::returnedFromLevel = true;
    gameIsPaused = false;
    SceneManager::LoadScene(Scenes::OnlineLevelsMenu);
}

void GameManager::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()) return;
    WinTrigger(SceneManager::activeSceneIndex(), other->gameObject()->tag);
}

void GameManager::WinTrigger(int sceneIndex, const std::string& tag) {
    unsigned bit = TagBit(tag);
    for (const WinRow& row : kWinTable) {
        bool inRange = sceneIndex >= row.first && sceneIndex <= row.last && sceneIndex != row.excludedScene;
        if (!inRange) continue;
        bool applies = (!row.once || playMusicOnce) && (row.tags & bit) != 0;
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
                case WinAction::Survival:
                    if (moneyManager) {
                        moneyManager->funds = Saturating::Add(moneyManager->funds, kSurvivalCrossingReward);
                        moneyManager->SetFundsToText();
                    }
                    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(kVictorySound);
                    break;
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
