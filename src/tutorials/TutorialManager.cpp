// The first tutorial's step table: each frame shows the popup of the step and tests whether it is done.
#include "tutorials/TutorialManager.h"

#include <algorithm>

#include "battle/EnemyGameHandler.h"
#include "editor/CameraController.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/EnemyMovement.h"

namespace {
constexpr int kReleasedEnemies = 2;       // attackers the scripted attack sends
// Both rates are the share of the remaining distance covered per second, so the camera slows down
// as it nears its target.
constexpr float kCameraToEndRate = 4;     // per second, towards the attackers
constexpr float kCameraToAttackRate = 3;  // per second, back to the trench that must hold
constexpr int kShowTrenchControlsStep = 10;
}  // namespace

// The three click handlers only raise a flag. Update reads it in the step that waits for that
// button and lowers it again, so a press has no effect on the step index by itself.
void TutorialManager::OnClick() {
    clickedSoldierButton = true;
}
void TutorialManager::AttackButtonOnClick() {
    clickedAttackButton = true;
}
void TutorialManager::LockUnlockButtonOnClick() {
    clickedUnlockLockButton = true;
}

// The flag stays up for the whole wait and is lowered as the step advances, which lets the next
// step start a wait of its own.
Routine TutorialManager::NoActionRequired(float time) {
    startRoutineOnlyOnce = true;
    co_await WaitForSeconds(time);
    startRoutineOnlyOnce = false;
    ++popUpIndex;
}

void TutorialManager::Wait(float time) {
    // Update calls this every frame of a timed step. Without the test a five-second step would
    // start a new routine each frame, and each of them would later advance popUpIndex.
    if (!startRoutineOnlyOnce) StartCoroutine(NoActionRequired(time));
}

void TutorialManager::Show(GameObject* g, bool on) {
    // Update and LateUpdate repeat their requests every frame, so SetActive is called only when
    // the state really changes.
    if (g && g->activeSelf() != on) g->SetActive(on);
}

// Works on the first two entries of the list, and an empty entry uses up a place too. Repeated
// calls therefore reach the same two entries and never release a third soldier.
void TutorialManager::ReleaseEnemies() {
    int n = 0;
    for (auto& m : enemyMovement) {
        if (n >= kReleasedEnemies) break;
        ++n;
        if (m) m->insideTrench = false;
    }
}

void TutorialManager::MoveCamera(GameObject* target, float rate) {
    if (!target || !cameraPos) return;
    Vector3 p = cameraPos->transform()->position();
    Vector3 t = target->transform()->position();
    // The share is capped at 1 so a long frame lands on the target instead of passing it. At rate
    // 4 a 0.05 s frame gives 0.2, so a camera 10 units away moves 2; a 0.3 s frame would give 1.2
    // and is cut to 1.
    float k = std::min(1.0f, Time::deltaTime() * rate);
    // Only x and y follow the target; z keeps the camera's own depth.
    p.x += (t.x - p.x) * k;
    p.y += (t.y - p.y) * k;
    cameraPos->transform()->SetPosition(p);
}

void TutorialManager::Awake() {
    Scene* s = gameObject()->scene();
    if (s) {
        cameraController = s->FindObjectOfType<CameraController>();
        enemyGameHandler = s->FindObjectOfType<EnemyGameHandler>();
        // A camera object that was assigned beforehand wins over the one the controller sits on.
        if (cameraController && !cameraPos) cameraPos = cameraController->gameObject();
        for (EnemyMovement* m : s->FindObjectsOfType<EnemyMovement>()) enemyMovement.push_back(m);
    }
    // Every pointer starts hidden, and the step that needs it shows it from Update.
    Show(PopUp11PointerAnimation.get(), false);
    Show(PopUp04MoneyPointerAnimation.get(), false);
    Show(PopUp02ClickAnimation.get(), false);
    Show(PopUp08ClickAnimation.get(), false);
    Show(PopUpPointerAnimation02.get(), false);
    Show(PopUp16PointerIcon.get(), false);
    Show(trenchAttackButton.get(), false);
    Show(trenchLockUnlockButton.get(), false);
}

// The answer follows the cases of Update, so a step that is renumbered or added there must be
// changed here too.
TutorialManager::Ask TutorialManager::Asks() const {
    switch (popUpIndex) {
        case 1:
        case 7:
        case 13:
            return Ask::UnitButton;
        case 4:
        case 16:
            // Once the pointer has been held the wait is running and the step finishes by itself,
            // so nothing more is asked.
            return startRoutineOnlyOnce ? Ask::Nothing : Ask::HoldPointer;
        case 10:
            return Ask::LockButton;
        case 15:
        case 18:
            return Ask::AttackButton;
        default:
            return Ask::Nothing;
    }
}

void TutorialManager::Update() {
    // Exactly the popup whose index equals the step is shown; an index past the end of the list
    // hides them all.
    for (size_t i = 0; i < popUps.size(); ++i) Show(popUps[i].get(), int(i) == popUpIndex);

    // One step is handled per frame. A step that advances popUpIndex here leaves the new step and
    // its popup to the next frame.
    switch (popUpIndex) {
        case 0:
            Wait(5);
            break;
        case 1:
        case 13:
            Show(PopUp02ClickAnimation.get(), true);
            if (clickedSoldierButton) {
                Show(PopUp02ClickAnimation.get(), false);
                // The press is used up here; otherwise the next step waiting for a unit button
                // would pass without a new one.
                clickedSoldierButton = false;
                ++popUpIndex;
            }
            break;
        case 2:
            Wait(3);
            break;
        case 3:
            Show(PopUp04MoneyPointerAnimation.get(), true);
            Wait(4);
            break;
        case 4:
            Show(PopUp04MoneyPointerAnimation.get(), false);
            // Holding the pointer for a single frame is enough to start the wait, and letting go
            // does not cancel it.
            if (Input::GetMouseButton()) Wait(2);
            break;
        case 5:
            Wait(2);
            break;
        case 6:
            ReleaseEnemies();
            // This step runs for many frames, so the reference is cleared to make the removal
            // happen once.
            if (enemySoldierAttack) {
                gameObject()->scene()->Destroy(enemySoldierAttack.get());
                enemySoldierAttack = nullptr;
            }
            MoveCamera(cameraEndPos.get(), kCameraToEndRate);
            // Drops a unit press left over from earlier steps just before the wait begins, so that
            // it cannot complete step 7.
            if (!startRoutineOnlyOnce) {
                clickedSoldierButton = false;
                Wait(3);
            }
            break;
        case 7:
            MoveCamera(cameraSoldierAttackPos.get(), kCameraToAttackRate);
            Show(PopUp08ClickAnimation.get(), true);
            if (clickedSoldierButton) {
                // The attackers' barrier goes only once the player has pressed a unit button, and
                // the release is then repeated for the same soldiers.
                if (enemySoldierStopper) {
                    gameObject()->scene()->Destroy(enemySoldierStopper.get());
                    enemySoldierStopper = nullptr;
                }
                ReleaseEnemies();
                Show(PopUp08ClickAnimation.get(), false);
                clickedSoldierButton = false;
                ++popUpIndex;
            }
            break;
        case 8:
            // TutorialEnemy raises this count in Start and lowers it in OnDestroy, so the step
            // lasts until every counted attacker has been destroyed. It has no timer, and a count
            // already at zero passes at once.
            if (enemySoldiersAlive == 0) popUpIndex = 9;
            break;
        case 9:
            Wait(5);
            break;
        case 10:
            // The buttons are shown in the same step at which LateUpdate stops hiding them, so
            // kShowTrenchControlsStep must move together with this case.
            Show(trenchAttackButton.get(), true);
            Show(trenchLockUnlockButton.get(), true);
            Show(PopUpPointerAnimation02.get(), true);
            if (clickedUnlockLockButton) {
                Show(PopUpPointerAnimation02.get(), false);
                clickedUnlockLockButton = false;
                ++popUpIndex;
            }
            break;
        case 11:
            Wait(10);
            break;
        case 12:
            // As in step 6, an old unit press is dropped before the wait, because step 13 asks for
            // that button again.
            if (!startRoutineOnlyOnce) {
                clickedSoldierButton = false;
                Wait(10);
            }
            break;
        case 14:
            Wait(10);
            break;
        case 15:
            Show(PopUp11PointerAnimation.get(), true);
            if (clickedAttackButton) {
                Show(PopUp11PointerAnimation.get(), false);
                // Step 18 waits for the same button, so the flag must be down again before then.
                clickedAttackButton = false;
                ++popUpIndex;
            }
            break;
        case 16:
            if (Input::GetMouseButton()) {
                clickedUnlockLockButton = false;
                Wait(2);
            }
            break;
        case 17:
            Wait(5);
            break;
        case 18:
            Show(PopUp16PointerIcon.get(), true);
            if (clickedAttackButton) {
                clickedAttackButton = false;
                // This leads to 19, which has no case: the switch then falls to its default and
                // the sequence rests there.
                ++popUpIndex;
            }
            break;
        default:
            break;
    }
}

// The trench shows its own controls as soon as soldiers are inside; until the tutorial has introduced
// them they stay hidden, so the first lessons are not crowded by buttons they do not explain yet.
void TutorialManager::LateUpdate() {
    // Hiding is repeated every frame up to step 9, since the trench may switch its buttons on
    // again at any time.
    if (popUpIndex >= kShowTrenchControlsStep) return;
    Show(trenchAttackButton.get(), false);
    Show(trenchLockUnlockButton.get(), false);
}
