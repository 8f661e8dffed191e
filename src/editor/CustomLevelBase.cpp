// CustomLevelBase: switched off when created, switched on by the editor's Play.
#include "editor/CustomLevelBase.h"

#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "platform/Scene.h"
#include "units/EnemyTankShooting.h"
#include "units/TankDamage.h"
#include "units/TankShooting.h"

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void CustomLevelBase::Awake() {
    if (!_customLevelManager) _customLevelManager = scene()->FindObjectOfType<CustomLevelManager>();
    if (!_tankShooting) _tankShooting = GetComponent<TankShooting>();
    if (!_enemyTankShooting) _enemyTankShooting = GetComponent<EnemyTankShooting>();
    if (!_tankDamage) _tankDamage = GetComponent<TankDamage>();
    if (_tankDamage) _tankDamage->SetEnabled(false);
    // A base carries both sides' guns; its tag says whose it is. Until Play neither fires.
    if (CompareTag(Tags::Enemy) && _enemyTankShooting) _enemyTankShooting->SetEnabled(false);
    if (CompareTag(Tags::Player) && _tankShooting) _tankShooting->SetEnabled(false);
    Show(_tankCannonFireAnimation, false);
    Show(_machinegunFire, false);
    if (!_customLevelManager) return;
    // A base made real by Play itself (the build menu's objects become real in the frame after it) has
    // missed the event and starts at once.
    if (_customLevelManager->playButtonClickedOnlyBunkerCheck) {
        _customLevelManager_OnPlayButtonClicked();
        return;
    }
    subscription_ = _customLevelManager->OnPlayButtonClicked.Subscribe(
        this, [this] { _customLevelManager_OnPlayButtonClicked(); });
}

void CustomLevelBase::_customLevelManager_OnPlayButtonClicked() {
    if (_tankDamage) _tankDamage->SetEnabled(true);
    if (CompareTag(Tags::Enemy) && _enemyTankShooting) _enemyTankShooting->SetEnabled(true);
    if (CompareTag(Tags::Player) && _tankShooting) _tankShooting->SetEnabled(true);
    Show(_tankCannonFireAnimation, true);
    Show(_machinegunFire, true);
}

void CustomLevelBase::OnDestroy() {
    if (_customLevelManager) _customLevelManager->OnPlayButtonClicked.Unsubscribe(subscription_);
}
