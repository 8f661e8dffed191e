// Building the two battle tutorials into their levels: popups and hands from their layouts, the
// camera targets of the scripted attack, the objects that hold the attackers, and the click handlers.
#include "scenes/TutorialScene.h"

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "platform/Assets.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "scenes/BattleScene.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/ScreenKit.h"
#include "tutorials/HintPointer.h"
#include "tutorials/TutorialEnemy.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialManager02.h"
#include "units/EnemyMovement.h"

namespace {
constexpr int kAttackers = 2;        // enemy soldiers of the scripted attack, the first ones placed
constexpr int kAssaultCategory = 1;  // the attack menu's button of the assault troops

// The scripted attack: the attackers wait at a post in front of their trench, and once released walk
// towards the player until the stopper holds them, out of rifle range of the player's trench.
constexpr float kPostWidth = 2.5f;          // world units
constexpr float kStopperFromTrench = 9.0f;  // world units in front of the player's trench
constexpr float kStopperWidth = 1.0f;
constexpr float kAreaHeight = 6.0f;
constexpr float kAreaCentreY = -0.5f;
constexpr float kCameraAttackFromTrench = 4.0f;  // how far right of the player's trench the camera looks

// What each tutorial's hands point at, by the step that first shows them.
struct HintTarget {
    int step;
    const char* target;  // a widget's name; the trench's controls are named with the first trench's number
    bool below;          // under the target, pointing up (the trench's controls float high on the screen)
};
constexpr HintTarget kFirstHints[] = {
    {1, "Rifleman", false},          {3, "FundsPanel", true},           {7, "Rifleman", false},
    {10, "TrenchLockButton1", true}, {15, "TrenchAttackButton1", true}, {18, "TrenchAttackButton1", true},
};
constexpr HintTarget kSecondHints[] = {
    {4, "TrenchAttackMenuButton1", true},
    {6, "TrenchAttackAssault1", false},
};

GameObject* Marker(Scene& s, const std::string& name, float x) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition({x, BattlefieldLayout::kCameraY, -10});
    return g;
}

GameObject* Area(Scene& s, const std::string& name, float x, float width) {
    GameObject* g = s.CreateObject(name);
    g->tag = Tags::TrenchEnemy;
    g->transform()->SetPosition({x, kAreaCentreY, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {width, kAreaHeight};
    box->isTrigger = true;
    return g;
}

struct Built {
    std::vector<GameObject*> popUps;
    std::vector<GameObject*> hints;  // by step; null where no hand is first shown
};

template <size_t N>
Built BuildPopUps(Scene& s, int tutorial, int steps, const HintTarget (&targets)[N]) {
    Built b;
    Screen screen = ui::BuildScreen(s, nullptr, "tutorial" + std::to_string(tutorial), ui::ScreenKit());
    for (int i = 0; i < steps; ++i)
        b.popUps.push_back(screen.Require(TutorialObjects::PopUp + std::to_string(i)));
    b.hints.assign(size_t(steps), nullptr);
    for (const HintTarget& t : targets) {
        GameObject* hand = screen.Require(TutorialObjects::Hint + std::to_string(t.step));
        if (!hand) continue;
        auto* hp = hand->AddComponent<HintPointer>();
        hp->target = s.Find(t.target);
        hp->below = t.below;
        if (t.below)
            if (auto* img = hand->GetComponent<Image>()) img->sprite = SpriteNamed("marker/arrow_up");
        b.hints[size_t(t.step)] = hand;
    }
    return b;
}

void Listen(GameObject* g, std::function<void()> fn) {
    if (Button* b = g ? g->GetComponent<Button>() : nullptr) b->AddListener(std::move(fn));
}
void Listen(Scene& s, const std::string& button, std::function<void()> fn) {
    Listen(s.Find(button), std::move(fn));
}

// The trench the tutorials teach with: the player's trench nearest the player's end.
Trench* FirstTrench(Scene& s) {
    Trench* first = nullptr;
    for (Trench* t : s.FindObjectsOfType<Trench>())
        if (!first || t->transform()->position().x < first->transform()->position().x) first = t;
    return first;
}

float FirstTrenchX(const LevelDesc& level, TrenchOwner owner, float fallback) {
    for (const TrenchDesc& t : level.trenches)
        if (t.owner == owner) return t.x;
    return fallback;
}

void BuildFirst(Scene& s, const LevelDesc& level, Built& b) {
    GameObject* g = s.CreateObject(TutorialObjects::Manager);
    auto* tm = g->AddComponent<TutorialManager>();
    for (GameObject* p : b.popUps) tm->popUps.push_back(p);
    auto hint = [&](size_t step) { return step < b.hints.size() ? b.hints[step] : nullptr; };
    tm->PopUp02ClickAnimation = hint(1);
    tm->PopUp04MoneyPointerAnimation = hint(3);
    tm->PopUp08ClickAnimation = hint(7);
    tm->PopUpPointerAnimation02 = hint(10);
    tm->PopUp11PointerAnimation = hint(15);
    tm->PopUp16PointerIcon = hint(18);

    const float own = FirstTrenchX(level, TrenchOwner::Player, -3);
    const float enemy = FirstTrenchX(level, TrenchOwner::Enemy, own + 18);
    float post = enemy - kPostWidth;
    for (const EnemyPlacement& e : level.enemies) {
        post = e.x;
        break;
    }
    tm->cameraStartPos = Marker(s, "TutorialCameraStart", own);
    tm->cameraEndPos = Marker(s, "TutorialCameraEnd", post);
    tm->cameraSoldierAttackPos = Marker(s, "TutorialCameraAttack", own + kCameraAttackFromTrench);
    tm->enemySoldierAttack = Area(s, "EnemySoldierAttack", post, kPostWidth);
    tm->enemySoldierStopper = Area(s, "EnemySoldierStopper", own + kStopperFromTrench, kStopperWidth);

    // The attackers are the first enemies the level places.
    int n = 0;
    for (EnemyMovement* m : s.FindObjectsOfType<EnemyMovement>()) {
        if (n++ >= kAttackers) break;
        m->gameObject()->AddComponent<TutorialEnemy>();
    }

    Ref<TutorialManager> ref(tm);
    if (Trench* t = FirstTrench(s)) {
        tm->trenchAttackButton = t->attackButton.get();
        tm->trenchLockUnlockButton = t->lockUnlockButton.get();
        Listen(t->attackButton.get(), [ref] {
            if (ref) ref->AttackButtonOnClick();
        });
        Listen(t->lockUnlockButton.get(), [ref] {
            if (ref) ref->LockUnlockButtonOnClick();
        });
    }
    for (const BuyButtonDesc& bd : level.buttons)
        if (bd.includeUnit && bd.kind <= kTank)
            Listen(s, bd.name, [ref] {
                if (ref) ref->OnClick();
            });
}

void BuildSecond(Scene& s, const LevelDesc&, Built& b) {
    GameObject* g = s.CreateObject(TutorialObjects::Manager);
    auto* tm = g->AddComponent<TutorialManager02>();
    for (GameObject* p : b.popUps) tm->popUps.push_back(p);
    auto hint = [&](size_t step) { return step < b.hints.size() ? b.hints[step] : nullptr; };
    tm->ClickAttackMenuIcon = hint(4);
    tm->ClickAttackMenuAssaultUnitIcon = hint(6);
    Ref<TutorialManager02> ref(tm);
    Listen(s, "Assault", [ref] {
        if (ref) ref->OnClickAssaultButton();
    });
    Listen(s, "Rifleman", [ref] {
        if (ref) ref->OnClickRiflemanButton();
    });
    if (Trench* t = FirstTrench(s)) {
        Listen(t->attackMenuButton.get(), [ref] {
            if (ref) ref->OnClickAttackMenuButton();
        });
        Listen(t->attackMenuSoldierButtons[kAssaultCategory].get(), [ref] {
            if (ref) ref->OnClickAttackMenuAssaultIcon();
        });
    }
}
}  // namespace

void BuildTutorial(Scene& s, const LevelDesc& level) {
    if (level.tutorial != 1 && level.tutorial != 2) return;
    if (level.tutorial == 1) {
        Built b = BuildPopUps(s, 1, TutorialObjects::kFirstSteps, kFirstHints);
        BuildFirst(s, level, b);
    } else {
        Built b = BuildPopUps(s, 2, TutorialObjects::kSecondSteps, kSecondHints);
        BuildSecond(s, level, b);
    }
}
