// The step tables of both battle tutorials: which step waits how long, which waits for which press or
// hold, the flags left over from earlier presses, and the popups shown.
#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"
#include "battle/GameManager.h"
#include "scenes/ScreenKit.h"
#include "scenes/TutorialScene.h"
#include "tutorials/TutorialEnemy.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialManager02.h"
#include "units/EnemyMovement.h"

namespace {

// Drives both tutorial managers frame by frame and checks when they move from one step to the
// next. Most tests set popUpIndex directly to the step under test, run a frame so the step begins,
// and then let time pass or call the handler a button would call. Tables of cases rebuild the
// scene for each entry, so no running wait or remembered press carries over. The last test builds
// the real layouts and matches them with the step counts.
constexpr float kSlack = 0.1f;  // seconds either side of a wait's end

class TutorialSteps : public SceneFixture {
protected:
    // A test builds one of the two managers, and the other pointer stays null.
    TutorialManager* first = nullptr;
    TutorialManager02* second = nullptr;
    GameManager* gm = nullptr;

    // Serves both managers, since each keeps its popups in a list of the same name. A popup's
    // place in the list is the step it belongs to.
    template <class M>
    M* Build(int popUps) {
        GameObject* g = Make("Tutorial");
        M* m = g->template AddComponent<M>();
        for (int i = 0; i < popUps; ++i) m->popUps.push_back(Make("PopUp" + std::to_string(i)));
        return m;
    }
    // 19 popups for steps 0 to 18; an index of 19 means the tutorial is over.
    void BuildFirst() { first = Build<TutorialManager>(19); }
    void BuildSecond() {
        GameObject* c = Make("GameController");
        gm = c->AddComponent<GameManager>();
        gm->unlockedUnitButton = Make("UnlockedUnitButton");
        // Hidden at first, because the second tutorial shows no popup while this announcement is
        // visible.
        gm->unlockedUnitButton->SetActive(false);
        second = Build<TutorialManager02>(10);
    }
    // Holds the primary button for the given frames, then lets go.
    void Hold(float seconds) {
        // The length is in seconds and becomes whole frames, rounded down, so a hold shorter than
        // one frame is released without any frame in between. The closing step lets the manager
        // see the release.
        Input::PointerPressed({600, 400});
        int frames = int(seconds / Engine::kHeadlessFrameTime);
        for (int i = 0; i < frames; ++i) {
            Engine::Frame(Engine::kHeadlessFrameTime);
            Input::BeginFrame();
        }
        Input::PointerReleased({600, 400});
        Step();
    }
    // Returns the index of the one visible popup, -1 when none is visible and -2 when several are,
    // so comparing with an index also proves that the others are hidden.
    int ShownPopUp(const RefList<GameObject>& popUps) {
        int shown = -1;
        for (size_t i = 0; i < popUps.size(); ++i)
            if (popUps[i]->activeSelf()) {
                if (shown >= 0) return -2;  // more than one
                shown = int(i);
            }
        return shown;
    }
};

// A step that ends by time alone, and how long it lasts.
struct WaitCase {
    int step;
    float seconds;
};

// Each wait is bracketed: a step of 5 s must still be there at 4.9 s and be gone at 5.1 s. The
// next popup must then be the only one visible.
TEST_F(TutorialSteps, FirstTutorialStepsThatWaitAdvanceAfterTheirTime) {
    const WaitCase cases[] = {{0, 5}, {2, 3},   {3, 4},   {5, 2},   {6, 3},
                              {9, 5}, {11, 10}, {12, 10}, {14, 10}, {17, 5}};
    for (const WaitCase& c : cases) {
        SetUp();
        BuildFirst();
        first->popUpIndex = c.step;
        // The wait starts in the frame that first sees the step, so one frame runs before the time
        // is counted.
        Step();
        StepSeconds(c.seconds - kSlack);
        EXPECT_EQ(first->popUpIndex, c.step) << "step " << c.step << " left before its wait ended";
        StepSeconds(2 * kSlack);
        EXPECT_EQ(first->popUpIndex, c.step + 1) << "step " << c.step;
        EXPECT_EQ(ShownPopUp(first->popUps), c.step + 1);
        TearDown();
    }
}

struct PressCase {
    int step;
    TutorialManager::Ask asks;  // also the control whose press the step waits for
};

// Calls the handler behind a control. The values that stand for no button, such as HoldPointer and
// Nothing, do nothing here.
void Press(TutorialManager& m, TutorialManager::Ask control) {
    switch (control) {
        case TutorialManager::Ask::UnitButton:
            m.OnClick();
            break;
        case TutorialManager::Ask::LockButton:
            m.LockUnlockButtonOnClick();
            break;
        case TutorialManager::Ask::AttackButton:
            m.AttackButtonOnClick();
            break;
        default:
            break;
    }
}

TEST_F(TutorialSteps, FirstTutorialStepsThatAskForAPressWaitForIt) {
    const PressCase cases[] = {
        {1, TutorialManager::Ask::UnitButton},    {7, TutorialManager::Ask::UnitButton},
        {10, TutorialManager::Ask::LockButton},   {13, TutorialManager::Ask::UnitButton},
        {15, TutorialManager::Ask::AttackButton}, {18, TutorialManager::Ask::AttackButton},
    };
    for (const PressCase& c : cases) {
        SetUp();
        BuildFirst();
        first->popUpIndex = c.step;
        // Longer than the longest timed step of this tutorial, 10 s, so a step that wrongly ran on
        // a timer would have moved on.
        StepSeconds(12);
        EXPECT_EQ(first->popUpIndex, c.step) << "step " << c.step << " went on without its press";
        EXPECT_EQ(first->Asks(), c.asks) << "step " << c.step;
        // A press of another control does not count.
        for (auto other : {TutorialManager::Ask::UnitButton, TutorialManager::Ask::LockButton,
                           TutorialManager::Ask::AttackButton})
            if (other != c.asks) Press(*first, other);
        Step();
        EXPECT_EQ(first->popUpIndex, c.step) << "step " << c.step;
        // The handler only records the press; the step changes in the frame that follows.
        Press(*first, c.asks);
        Step();
        EXPECT_EQ(first->popUpIndex, c.step + 1) << "step " << c.step;
        TearDown();
    }
}

TEST_F(TutorialSteps, FirstTutorialHoldStepsWaitForTheButtonToBeHeld) {
    for (int step : {4, 16}) {
        SetUp();
        BuildFirst();
        first->popUpIndex = step;
        // Without a press the 2 s wait must not start at all, however much time passes.
        StepSeconds(6);
        EXPECT_EQ(first->popUpIndex, step) << "step " << step << " went on without a hold";
        EXPECT_EQ(first->Asks(), TutorialManager::Ask::HoldPointer);
        // A short press starts the 2 s wait, which then runs out whether or not the button stays down.
        Hold(0.2f);
        EXPECT_EQ(first->Asks(), TutorialManager::Ask::Nothing);
        // With the 0.2 s of the hold this is about 1.7 s, still inside the 2 s wait. The next half
        // second takes it to about 2.2 s.
        StepSeconds(1.5f);
        EXPECT_EQ(first->popUpIndex, step);
        StepSeconds(0.5f);
        EXPECT_EQ(first->popUpIndex, step + 1) << "step " << step;
        TearDown();
    }
}

TEST_F(TutorialSteps, FirstTutorialUnitPressDuringTheOpeningPassesStepOneAtOnce) {
    BuildFirst();
    Step();
    // Made while step 0 still waits, and remembered. When step 1 is reached after 5 s it finds its
    // press already there, so at 5.1 s the index is 2 and not 1.
    first->OnClick();
    StepSeconds(5 + kSlack);
    EXPECT_EQ(first->popUpIndex, 2);
}

TEST_F(TutorialSteps, FirstTutorialForgetsAUnitPressMadeBeforeTheAttackBegins) {
    BuildFirst();
    first->popUpIndex = 5;
    Step();
    first->OnClick();  // during step 5: the wait of step 6 clears it
    // The 2 s of step 5, the 3 s of step 6 and a margin of 0.2 s, enough to arrive at step 7.
    StepSeconds(2 + 3 + 2 * kSlack);
    EXPECT_EQ(first->popUpIndex, 7);
    // Step 7 asks for a unit press. Had the early one survived, these frames would have carried
    // the tutorial on to step 8.
    Step(10);
    EXPECT_EQ(first->popUpIndex, 7);
}

TEST_F(TutorialSteps, FirstTutorialScriptedAttackReleasesTwoAndWaitsForBothToFall) {
    GameObject* stopper = Make("Stopper");
    GameObject* post = Make("Post");
    EnemyMovement* attackers[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* e = Make("Enemy" + std::to_string(i), {10.0f + float(i), 0, 0});
        attackers[i] = e->AddComponent<EnemyMovement>();
        // Starts all three held in the trench, so a cleared flag shows which ones the tutorial has
        // released.
        attackers[i]->insideTrench = true;
        // The third soldier is no TutorialEnemy, so it must be neither released nor counted.
        if (i < 2) e->AddComponent<TutorialEnemy>();
    }
    BuildFirst();
    first->enemySoldierStopper = stopper;
    first->enemySoldierAttack = post;
    first->popUpIndex = 6;
    Step(2);
    EXPECT_EQ(first->enemySoldiersAlive, 2);
    EXPECT_FALSE(attackers[0]->insideTrench);
    EXPECT_FALSE(attackers[1]->insideTrench);
    EXPECT_TRUE(attackers[2]->insideTrench) << "only the first two attack";
    // The attack post is gone as soon as the attack begins, while the stopper has to stay until
    // step 7 is passed.
    EXPECT_FALSE(first->enemySoldierAttack);
    EXPECT_TRUE(first->enemySoldierStopper);

    StepSeconds(3 + kSlack);
    ASSERT_EQ(first->popUpIndex, 7);
    // Sets by hand what the stopper does to soldiers who reach it, so the second release can be
    // seen.
    attackers[0]->insideTrench = attackers[1]->insideTrench = true;  // held by the stopper
    first->OnClick();
    Step(2);
    EXPECT_EQ(first->popUpIndex, 8);
    EXPECT_FALSE(first->enemySoldierStopper);
    EXPECT_FALSE(attackers[0]->insideTrench) << "released again";

    // Step 8 waits however long it takes.
    StepSeconds(30);
    EXPECT_EQ(first->popUpIndex, 8);
    // Each fallen attacker lowers the count by one, and step 8 ends only at zero. The third
    // soldier is still standing then, which must not hold the step up.
    scene->Destroy(attackers[0]->gameObject());
    Step(2);
    EXPECT_EQ(first->enemySoldiersAlive, 1);
    EXPECT_EQ(first->popUpIndex, 8);
    scene->Destroy(attackers[1]->gameObject());
    Step(2);
    EXPECT_EQ(first->popUpIndex, 9);
}

TEST_F(TutorialSteps, FirstTutorialKeepsTheTrenchControlsHiddenUntilItShowsThem) {
    GameObject* attack = Make("Attack");
    GameObject* lock = Make("Lock");
    BuildFirst();
    first->trenchAttackButton = attack;
    first->trenchLockUnlockButton = lock;
    Step();
    // The trench shows them as soon as soldiers arrive; the tutorial hides them again before the frame ends.
    attack->SetActive(true);
    lock->SetActive(true);
    // One frame is enough for the manager to undo what was switched on, whoever did it.
    Step();
    EXPECT_FALSE(attack->activeSelf());
    EXPECT_FALSE(lock->activeSelf());
    // Step 10 asks for the lock button, so from here both trench controls have to be visible.
    first->popUpIndex = 10;
    Step();
    EXPECT_TRUE(attack->activeSelf());
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_EQ(ShownPopUp(first->popUps), 10);
    // One past the last step, as the index stands when the tutorial has ended.
    first->popUpIndex = 19;
    Step();
    EXPECT_EQ(ShownPopUp(first->popUps), -1) << "after the last step every popup is hidden";
}

// The same bracket around each wait as for the first tutorial. Step 9 is the last, so its wait
// ends at index 10, for which there is no popup.
TEST_F(TutorialSteps, SecondTutorialStepsThatWaitAdvanceAfterTheirTime) {
    const WaitCase cases[] = {{0, 5}, {3, 3}, {5, 8}, {7, 5}, {9, 5}};
    for (const WaitCase& c : cases) {
        SetUp();
        BuildSecond();
        second->popUpIndex = c.step;
        Step();
        StepSeconds(c.seconds - kSlack);
        EXPECT_EQ(second->popUpIndex, c.step) << "step " << c.step;
        StepSeconds(2 * kSlack);
        EXPECT_EQ(second->popUpIndex, c.step + 1) << "step " << c.step;
        TearDown();
    }
}

TEST_F(TutorialSteps, SecondTutorialCountsUnitPressesFromTheBattleStart) {
    struct Case {
        int assaultPresses, riflemanPresses, stepAfter;
    };
    // Steps 1 and 2 need two presses each, of the assault and the rifleman button. The counts are
    // separate: a third assault press does not help step 2, and with 2 and 1 the tutorial stops
    // there.
    const Case cases[] = {
        {1, 0, 1},  // one press is not enough
        {3, 0, 2},  // three presses before step 1 pass it in the frame it is reached
        {2, 1, 2},
        {2, 2, 3},  // both done early: steps 1 and 2 pass in one frame and the wait of 3 starts
    };
    for (const Case& c : cases) {
        SetUp();
        BuildSecond();
        Step();
        for (int i = 0; i < c.assaultPresses; ++i) second->OnClickAssaultButton();
        for (int i = 0; i < c.riflemanPresses; ++i) second->OnClickRiflemanButton();
        // All presses fall into the 5 s wait of step 0. Just after it the tutorial must have
        // passed every step whose presses are already made, and no more.
        StepSeconds(5 + kSlack);
        EXPECT_EQ(second->popUpIndex, c.stepAfter)
            << c.assaultPresses << " assault, " << c.riflemanPresses << " rifleman presses";
        if (c.stepAfter == 3) {
            // The flag is set while a wait is running; here it shows that step 3 has begun its 3 s
            // and was not merely reached.
            EXPECT_TRUE(second->startRoutineOnlyOnce);
        }
        TearDown();
    }
}

TEST_F(TutorialSteps, SecondTutorialAttackMenuSteps) {
    BuildSecond();
    second->popUpIndex = 4;
    Step();
    EXPECT_EQ(second->Asks(), TutorialManager02::Ask::AttackMenuButton);
    second->OnClickAttackMenuButton();
    Step();
    ASSERT_EQ(second->popUpIndex, 5);
    // A menu press during the wait of step 5 is what step 8 later accepts.
    second->OnClickAttackMenuButton();
    StepSeconds(8 + kSlack);
    ASSERT_EQ(second->popUpIndex, 6);
    EXPECT_EQ(second->Asks(), TutorialManager02::Ask::AssaultCategoryButton);
    // The menu press made during step 5 must not pass this step, which wants the assault category.
    Step(20);
    EXPECT_EQ(second->popUpIndex, 6);
    second->OnClickAttackMenuAssaultIcon();
    Step();
    ASSERT_EQ(second->popUpIndex, 7);
    StepSeconds(5 + kSlack);
    Step();
    // Step 7 ends by time and step 8 passes at once on the remembered menu press, so the tutorial
    // stands at step 9, which has a 5 s wait of its own.
    EXPECT_EQ(second->popUpIndex, 9);
}

TEST_F(TutorialSteps, SecondTutorialHidesItsPopUpsBehindTheAnnouncementButGoesOn) {
    BuildSecond();
    gm->unlockedUnitButton->SetActive(true);
    Step();
    EXPECT_EQ(ShownPopUp(second->popUps), -1);
    // The announcement hides only the popups. The 5 s of step 0 run on behind it, so the tutorial
    // is at step 1 when the announcement goes and shows that popup straight away.
    StepSeconds(5 + kSlack);
    EXPECT_EQ(second->popUpIndex, 1);
    EXPECT_EQ(ShownPopUp(second->popUps), -1);
    gm->unlockedUnitButton->SetActive(false);
    Step();
    EXPECT_EQ(ShownPopUp(second->popUps), 1);
}

}  // namespace

namespace {
// Every step of both tutorials has its popup in the layout, which the loader accepts only with all five
// languages, and every hand the tutorial points with is there.
TEST_F(TutorialSteps, EveryStepHasItsPopUp) {
    struct Case {
        int tutorial, steps;
        // The steps at which a hand points to a control; the others are not checked for one.
        std::vector<int> hands;
    };
    const Case cases[] = {{1, TutorialObjects::kFirstSteps, {1, 3, 7, 10, 15, 18}},
                          {2, TutorialObjects::kSecondSteps, {4, 6}}};
    for (const Case& c : cases) {
        Screen screen =
            ui::BuildScreen(*scene, nullptr, "tutorial" + std::to_string(c.tutorial), ui::ScreenKit());
        EXPECT_TRUE(screen.ok()) << screen.file;
        for (int i = 0; i < c.steps; ++i)
            EXPECT_TRUE(screen.Find(TutorialObjects::PopUp + std::to_string(i)))
                << screen.file << " step " << i;
        // The popup numbered one past the last must be missing, so a step added to the layout
        // without raising the count is noticed too.
        EXPECT_FALSE(screen.Find(TutorialObjects::PopUp + std::to_string(c.steps))) << screen.file;
        for (int h : c.hands) EXPECT_TRUE(screen.Find(TutorialObjects::Hint + std::to_string(h))) << h;
    }
}
}  // namespace
