// The keys act only on what a tap could reach now: a hidden or covered button is no target, and a
// paused battle ignores them, as its covered buttons ignore taps.
#include "menus/BattleShortcuts.h"

#include "battle/GameManager.h"
#include "battle/Trench.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
constexpr KeyCode kBuyKey[BattleShortcuts::kBuyKeys] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3,
                                                        KeyCode::Digit4, KeyCode::Digit5, KeyCode::Digit6,
                                                        KeyCode::Digit7};
}

Button* BattleShortcuts::ShownButton(GameObject* slot) {
    if (!slot || !slot->activeInHierarchy()) return nullptr;
    for (Transform* child : slot->transform()->children())
        if (child->gameObject()->activeSelf())
            if (Button* b = child->gameObject()->GetComponent<Button>()) return b;
    return nullptr;
}

void BattleShortcuts::Press(Button* b) {
    if (!b || !b->gameObject()->activeInHierarchy()) return;
    if (b->interactable)
        b->Click();
    else
        b->Refuse();
}

void BattleShortcuts::Update() {
    // A frozen battle (paused, announcing a unit, won) has its buttons covered: no key reaches them.
    if (GameManager::gameIsPaused || Time::timeScale() == 0) return;
    // The editor battlefield's trench exists only once its level is played, so it is looked for then.
    if (!playerTrench && Input::GetKeyDown(KeyCode::Space))
        playerTrench = scene()->FindObjectOfType<Trench>();
    if (Input::GetKeyDown(KeyCode::Space) && playerTrench && playerTrench->attackButton &&
        playerTrench->attackButton->activeInHierarchy())
        Press(playerTrench->attackButton->GetComponent<Button>());
    for (int k = 0; k < kBuyKeys && size_t(k) < buySlots.size(); ++k)
        if (Input::GetKeyDown(kBuyKey[k])) Press(ShownButton(buySlots[size_t(k)].get()));
}
