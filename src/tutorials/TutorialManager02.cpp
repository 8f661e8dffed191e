// The second tutorial's step table. Its popups give way to the level's new-unit announcement, but the
// steps go on behind it.
#include "tutorials/TutorialManager02.h"

#include "battle/GameManager.h"
#include "platform/Scene.h"

namespace {
constexpr int kPressesAsked = 2;  // presses of each unit button the tutorial asks for
}  // namespace

void TutorialManager02::OnClickAssaultButton() {
    clickedAssaultSoldierButton = true;
    ++clickedAssaultButtonIncrement;
}
void TutorialManager02::OnClickRiflemanButton() {
    clickedRiflemanSoldierButton = true;
    ++clickedRiflemanButtonIncrement;
}
void TutorialManager02::OnClickAttackMenuButton() {
    clickedAttackMenuButton = true;
}
void TutorialManager02::OnClickAttackMenuAssaultIcon() {
    clickedAttackMenuAssaultIconButton = true;
}

Routine TutorialManager02::NoActionRequired(float time) {
    // The flag stays up for the whole wait. Update calls Wait every frame, and a second routine
    // would advance popUpIndex twice.
    startRoutineOnlyOnce = true;
    co_await WaitForSeconds(time);
    // Lowering the flag and advancing the step happen with no suspension between them, so Update
    // never sees the old step with the flag down and restarts its wait.
    startRoutineOnlyOnce = false;
    ++popUpIndex;
}

void TutorialManager02::Wait(float time) {
    if (!startRoutineOnlyOnce) StartCoroutine(NoActionRequired(time));
}

// Update calls this every frame, so SetActive runs only on a real change, and an unassigned object
// is skipped.
void TutorialManager02::Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

void TutorialManager02::Awake() {
    if (Scene* s = gameObject()->scene()) gameManager = s->FindObjectOfType<GameManager>();
    Show(ClickAttackMenuIcon.get(), false);
    Show(ClickAttackMenuAssaultUnitIcon.get(), false);
}

// The step numbers must match the switch in Update: a step that waits for a press there needs its
// button named here.
TutorialManager02::Ask TutorialManager02::Asks() const {
    switch (popUpIndex) {
        case 1:
            return Ask::AssaultButton;
        case 2:
            return Ask::RiflemanButton;
        case 4:
        case 8:
            return Ask::AttackMenuButton;
        case 6:
            return Ask::AssaultCategoryButton;
        default:
            return Ask::Nothing;
    }
}

void TutorialManager02::Update() {
    GameObject* announcement = gameManager ? gameManager->unlockedUnitButton.get() : nullptr;
    bool announcing = announcement && announcement->activeInHierarchy();
    // At most one popup is on: the one at popUpIndex, or none during an announcement or once the
    // index passes the list. This runs before the switch, so a step reached below gets its popup
    // on the next frame.
    for (size_t i = 0; i < popUps.size(); ++i) Show(popUps[i].get(), int(i) == popUpIndex && !announcing);

    switch (popUpIndex) {
        case 0:
            Wait(5);
            break;
        case 1:
            // The counter is never reset here, so presses made during step 0 count too.
            if (!clickedAssaultSoldierButton || clickedAssaultButtonIncrement < kPressesAsked) break;
            clickedAssaultSoldierButton = false;
            popUpIndex = 2;
            // Falling through checks the next step in the same frame. With two presses of each
            // button already made, one Update goes from step 1 to step 3 and popup 2 is never
            // shown.
            [[fallthrough]];
        case 2:
            if (!clickedRiflemanSoldierButton || clickedRiflemanButtonIncrement < kPressesAsked) break;
            clickedRiflemanSoldierButton = false;
            popUpIndex = 3;
            [[fallthrough]];
        case 3:
            Wait(3);
            break;
        case 4:
            Show(ClickAttackMenuIcon.get(), true);
            if (clickedAttackMenuButton) {
                // Step 8 waits on this same flag, so leaving it set would complete that step
                // without a new press.
                clickedAttackMenuButton = false;
                Show(ClickAttackMenuIcon.get(), false);
                ++popUpIndex;
            }
            break;
        case 5:
            Wait(8);
            break;
        case 6:
            Show(ClickAttackMenuAssaultUnitIcon.get(), true);
            if (clickedAttackMenuAssaultIconButton) {
                Show(ClickAttackMenuAssaultUnitIcon.get(), false);
                ++popUpIndex;
            }
            break;
        case 7:
            Wait(5);
            break;
        case 8:
            Show(ClickAttackMenuIcon.get(), true);
            if (clickedAttackMenuButton) {
                Show(ClickAttackMenuIcon.get(), false);
                ++popUpIndex;
            }
            break;
        case 9:
            Wait(5);
            break;
        // Step 9's wait leaves popUpIndex at 10, where nothing more happens.
        default:
            break;
    }
}
