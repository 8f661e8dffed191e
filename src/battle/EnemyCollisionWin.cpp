// EnemyCollisionWin: the defeat: its sound, the analytics event, and the defeat screen with statistics, or
// the online level's "YOU LOST!" panel.
#include "battle/EnemyCollisionWin.h"

#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/Analytics.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "stats/BattleStatistics.h"

namespace {
constexpr int kOnlineResultFontSize = 110;
constexpr int kOnlineLevel = 2;  // levelCreativeGameType of a played online level

// Expects a non-null object. An enemy kind with a tag not listed here can cross without losing the
// battle.
bool IsEnemyUnit(const GameObject* g) {
    return g->CompareTag(Tags::Enemy) || g->CompareTag(Tags::EnemyTank) || g->CompareTag(Tags::EnemyMortar) ||
           g->CompareTag(Tags::EnemyFlamethrower);
}
}  // namespace

void EnemyCollisionWin::Awake() {
    currentScene = SceneManager::activeSceneIndex();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (LostGameMenu) LostGameMenu->SetActive(false);
}

void EnemyCollisionWin::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    // playMusicOnce is the latch for the whole defeat, not just the sound: once it is cleared,
    // later enemies are ignored.
    if (!g || !playMusicOnce || !IsEnemyUnit(g)) return;
    // Battles in the editor and in survival send no analytics event.
    if (currentScene != Scenes::EditorBattlefield && currentScene != Scenes::Survival && !firstEnemyCrossed) {
        Analytics::CustomEvent(kLostEventPrefix + SceneManager::activeSceneName());
        firstEnemyCrossed = true;
    }
    if (audioSource) audioSource->Play();
    playMusicOnce = false;
    auto* stats = scene()->FindObjectOfType<BattleStatistics>();
    // Does nothing without a BattleStatistics in the scene. The panel is switched on before the
    // figures are written into it.
    auto showStatistics = [stats] {
        if (!stats) return;
        if (stats->_userInterfacePanel) stats->_userInterfacePanel->SetActive(true);
        stats->DisplayStatistics();
    };
    // Three outcomes follow: outside the editor's battlefield, the defeat menu with statistics;
    // there with an online level, the online panel alone; there with another level, the statistics
    // alone.
    if (currentScene != Scenes::EditorBattlefield) {
        if (LostGameMenu) LostGameMenu->SetActive(true);
        showStatistics();
        return;
    }
    if (CustomLevelManager::levelCreativeGameType == kOnlineLevel) {
        if (PauseMenuOnlineCreativeUI* panel = pauseMenuOnlineCreative.get()) {
            panel->gameObject()->SetActive(true);
            if (panel->levelNameTxt) {
                panel->levelNameTxt->fontSize = kOnlineResultFontSize;
                panel->levelNameTxt->text = "YOU LOST!";
            }
            // The pause panel doubles as the result screen, so the two buttons that would lead
            // back into the lost battle are hidden.
            if (panel->resumeBtn) panel->resumeBtn->gameObject()->SetActive(false);
            if (panel->buttonClosePanel) panel->buttonClosePanel->gameObject()->SetActive(false);
        }
        return;
    }
    showStatistics();
}
