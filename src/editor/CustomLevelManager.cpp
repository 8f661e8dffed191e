// The editor controller: its start by game type, the settings applied to the scene, Play, the pause menu
// and the sound switch; and the process-wide level settings.
#include "editor/CustomLevelManager.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "editor/CameraController.h"
#include "editor/CustomLevelEnemyGameHandler.h"
#include "editor/LevelFile.h"
#include "editor/SaveLoadManager.h"
#include "online/DatabaseManager.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "online/ServiceReplies.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "units/AudioManager.h"

int CustomLevelManager::levelPlayerCountry = 0;
int CustomLevelManager::levelEnemyCountry = 0;
int CustomLevelManager::levelStartMoney = 0;
int CustomLevelManager::levelDifficulty = 0;
std::array<int, kUnitKindCount> CustomLevelManager::unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
int CustomLevelManager::levelMapType = 0;
int CustomLevelManager::levelLength = 0;
int CustomLevelManager::levelWeather = 0;
int CustomLevelManager::levelCreativeGameType = 0;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("custom level settings", &CustomLevelManager::ResetLevelSettings);

constexpr float kCameraMinX = -1;  // world x of the camera centre's left limit, every length

// By length: the camera centre's right limit and the far end, world x.
// clang-format off
constexpr std::array<std::array<float, 2>, 4> kLengthTable = {{
    {3, 9},        // Small
    {16.5f, 21.5f},  // Medium
    {28, 34},      // Large
    {62.5f, 66},   // Huge
}};
// clang-format on

constexpr int kNewLevel = 0;
constexpr int kSlotLevel = 1;
constexpr int kOnlineLevel = 2;

void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void CustomLevelManager::ResetLevelSettings() {
    levelPlayerCountry = 0;
    levelEnemyCountry = 0;
    levelStartMoney = 0;
    levelDifficulty = 0;
    unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
    levelMapType = 0;
    levelLength = 0;
    levelWeather = 0;
    levelCreativeGameType = 0;
}

uint64_t CustomLevelManager::PlayEvent::Subscribe(const Component* owner, std::function<void()> handler) {
    uint64_t id = nextId_++;
    listeners_.push_back({id, Ref<Component>(const_cast<Component*>(owner)), std::move(handler)});
    return id;
}

void CustomLevelManager::PlayEvent::Unsubscribe(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool CustomLevelManager::PlayEvent::HasListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.owner); });
}

void CustomLevelManager::PlayEvent::Raise() {
    // A handler may subscribe or unsubscribe; it works on a copy of the list as it was.
    std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
        if (l.owner && l.handler) l.handler();
}

bool CustomLevelManager::LimitsForLength(int length, LengthLimits& out) {
    if (length < 0 || length >= int(kLengthTable.size())) return false;
    out = {kCameraMinX, kLengthTable[size_t(length)][0], kLengthTable[size_t(length)][1]};
    return true;
}

void CustomLevelManager::Awake() {
    Scene* s = scene();
    if (!audioManager) audioManager = s->FindObjectOfType<AudioManager>();
    Show(pauseMenu, false);
    if (!customLevelEnemyGameHandler)
        customLevelEnemyGameHandler = s->FindObjectOfType<CustomLevelEnemyGameHandler>();
    if (!cameraController) cameraController = s->FindObjectOfType<CameraController>();
    if (!gameManager) gameManager = s->FindObjectOfType<GameManager>();
    if (!saveLoadManager) saveLoadManager = s->FindObjectOfType<SaveLoadManager>();
}

void CustomLevelManager::Start() {
    ConfigureSettingsLevel();
    muteSound = PlayerPrefs::GetInt("soundMuted", 0) != 0;
    AudioListener::SetVolume(muteSound ? 0.0f : 1.0f);
    ShowSound();

    switch (levelCreativeGameType) {
        case kNewLevel:
            ShowCanvases(true);
            if (saveLoadManager && PlayerPrefs::HasKey(SaveLoadManager::tempLoadLevelKey))
                saveLoadManager->LoadLevel(SaveLoadManager::tempLoadLevelKey);
            break;
        case kSlotLevel:
            ShowCanvases(true);
            if (saveLoadManager) saveLoadManager->LoadLevel(SaveLoadManager::loadLevelKey);
            break;
        case kOnlineLevel:
            ShowCanvases(false);
            if (saveLoadManager) saveLoadManager->LoadLevelOnline(SaveLoadManager::loadedLevelData);
            PlayButtonClicked();
            AskWhetherLiked();
            break;
        case level_file::kGameType:
            // A level opened from a file: designed further, or fought at once.
            ShowCanvases(!level_file::playOnOpen);
            if (saveLoadManager) saveLoadManager->LoadLevelOnline(SaveLoadManager::loadedLevelData);
            if (level_file::playOnOpen) PlayButtonClicked();
            break;
        default:
            ShowCanvases(true);
            break;
    }
}

void CustomLevelManager::AskWhetherLiked() {
    // Until the answer arrives the like button shows what it showed for the last online level.
    using D = DatabaseManager;
    StartCoroutine(D::HasUserLikedLevel(
        D::URL_HasUserLikedLevel, D::userID, PauseMenuOnlineCreativeUI::levelID, nullptr,
        [](const std::string& reply) {
            if (reply == "error") return;
            PauseMenuOnlineCreativeUI::userHasLikedLevel = ServiceReplies::HasLiked(reply);
        }));
}

void CustomLevelManager::ShowCanvases(bool design) {
    Show(designCanvas, design);
    Show(gameCanvas, !design);
}

void CustomLevelManager::ConfigureSettingsLevel() {
    // Only the chosen ground set is shown; a map type or length outside the tables shows none of them.
    for (size_t m = 0; m < mapTypes.size(); ++m)
        for (size_t l = 0; l < mapTypes[m].mapLengths.size(); ++l)
            Show(mapTypes[m].mapLengths[l], int(m) == levelMapType && int(l) == levelLength);

    for (size_t w = 0; w < weatherTypes.size(); ++w)
        Show(weatherTypes[w], levelWeather > 0 && int(w) == levelWeather - 1);

    LengthLimits limits{};
    const bool known = LimitsForLength(levelLength, limits);
    if (cameraController) {
        cameraController->minX = kCameraMinX;
        if (known) cameraController->maxX = limits.cameraMaxX;
        cameraController->MoveTo(cameraController->transform()->position().x);
    }
    if (known && gameManager) gameManager->transform()->SetPosition({limits.farEndX, 0, 0});
}

void CustomLevelManager::PlayButtonClicked() {
    if (cameraController) cameraController->SetEnabled(true);
    PlayerPrefs::SetInt("CustomLevelTutorialComplete", 1);
    ShowCanvases(false);
    OnPlayButtonClicked.Raise();
    playButtonClickedOnlyBunkerCheck = true;
    playButtonClickedRepositionCheck = true;
    playButtonClicekdMoneyCheck = true;
    playButtonClickedObjectPlaceCheck = true;
    // An empty field never overwrites the last level played: "TempSave" is what a new level comes back to.
    const auto& placed = SaveLoadManager::objectsPlaced;
    if (std::any_of(placed.begin(), placed.end(), [](const Ref<GameObject>& g) { return bool(g); }))
        PlayerPrefs::SetString(SaveLoadManager::tempLoadLevelKey, SaveLoadManager::HandleLevelData());
    if (customLevelEnemyGameHandler) customLevelEnemyGameHandler->StartSpawningEnemies();
}

void CustomLevelManager::PauseButtonClicked() {
    Time::SetTimeScale(0);
    Show(pauseMenu, true);
    pauseMenuButtonClicked = true;
    if (playButton) playButton->interactable = false;
}

void CustomLevelManager::ResumeButtonClicked() {
    Time::SetTimeScale(1);
    Show(pauseMenu, false);
    pauseMenuButtonClicked = false;
    if (playButton) playButton->interactable = true;
}

void CustomLevelManager::ShowSound() {
    if (SoundButton) SoundButton->sprite = muteSound ? soundButtonMuted : soundButtonNormal;
}

void CustomLevelManager::SoundButtonClicked() {
    muteSound = !muteSound;
    AudioListener::SetVolume(muteSound ? 0.0f : 1.0f);
    PlayerPrefs::SetInt("soundMuted", muteSound ? 1 : 0);
    ShowSound();
}

void CustomLevelManager::RestartButtonClicked() {
    // The paused editor would otherwise come back frozen: nothing in the new scene starts the clock.
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::activeSceneIndex());
}

void CustomLevelManager::MainMenuButtonClicked() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(Scenes::MainMenu);
}
