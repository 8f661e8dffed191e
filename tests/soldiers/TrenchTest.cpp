// Player and forward trenches as a battle builds them: roster by soldier type, attack and category orders,
// the lock, both retreats, the enemy barrage and its shared cool-down, and the editor's restart.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "battle/GameManager.h"
#include "battle/Trench.h"
#include "battle/TrenchAttackBtnImages.h"
#include "battle/TrenchNoAttackButton.h"
#include "editor/CustomLevelManager.h"
#include "scenes/BattleTrenches.h"
#include "scenes/UiKit.h"
#include "units/EnemyShooting.h"
#include "units/Movement.h"
#include "units/Shooting.h"

namespace {

// Trench 1 (first) at x 0, trench 2 at x 12, a forward trench at x 24.
class TrenchTest : public SoldierFixture {
protected:
    // Stays null until Build has run, and a test that calls Build again gets a new one. The tests
    // reach battle-wide switches through it: enemyArtilleryActivated for the barrage and
    // restartButtonClicked for the editor's restart.
    GameManager* gm = nullptr;

    // levelPlayerCountry is static and one test below sets it to 2. Without this reset the value
    // would outlive the scene and reach whichever test runs next in the same process.
    void TearDown() override {
        CustomLevelManager::ResetLevelSettings();
        SoldierFixture::TearDown();
    }
    // The scene index goes both into the level description and to OpenWith, so that code asking
    // either one gets the same answer. The description is captured by value, and gm is filled from
    // inside the callback. The closing Step runs one frame before a test looks at anything. After
    // a repeated Build, fetch trenches and soldiers anew, as the loops below do.
    void Build(int sceneIndex = 2) {
        LevelDesc level;
        level.sceneIndex = sceneIndex;
        // The place in this list gives each trench the number in its object names, and forward
        // trenches count on in the same row. The third entry is therefore ForwardTrenchArea3, and
        // its buttons are TrenchAttackButton3 and TrenchLockButton3.
        level.trenches = {{0, TrenchOwner::Player}, {12, TrenchOwner::Player}, {24, TrenchOwner::Forward}};
        OpenWith(sceneIndex, [this, level](Scene& s) {
            gm = s.CreateObject("GameController")->AddComponent<GameManager>();
            GameObject* canvas = ui::MakeCanvas(s, "Canvas", 0);
            BuildTrenches(s, canvas->transform(), level);
        });
        Step();
    }
    // Works for numbers 1 and 2 only: the third trench has another object name and carries a
    // TrenchNoAttackButton, which Forward fetches.
    Trench* TrenchNo(int n) const {
        return scene->Find("PlayerTrenchArea" + std::to_string(n))->GetComponent<Trench>();
    }
    TrenchNoAttackButton* Forward() const {
        return scene->Find("ForwardTrenchArea3")->GetComponent<TrenchNoAttackButton>();
    }
    // A name that is not in the scene counts as inactive, just like a hidden button.
    // activeInHierarchy also takes in the parents, so a button inside a closed menu is inactive
    // even if it is switched on itself.
    bool Active(const std::string& name) const {
        GameObject* g = scene->Find(name);
        return g && g->activeInHierarchy();
    }
    // Refuses a hidden button, so a test cannot give an order that the player could not give at
    // that moment. The ASSERT macros return from this helper only: the calling test is marked as
    // failed but runs on.
    void Press(const std::string& name) {
        GameObject* g = scene->Find(name);
        ASSERT_NE(g, nullptr) << name;
        ASSERT_TRUE(g->activeInHierarchy()) << name;
        g->GetComponent<Button>()->Click();
    }
    // A soldier standing inside a trench's area whose left edge is at `left`, waiting there.
    GameObject* Inside(int kind, float x, float y = 0) {
        GameObject* s = Soldier(Side::Player, kind, {x, y, 0});
        // Without spread the soldier waits exactly where it was put. The tests rely on this when
        // they compare its x with the starting value, such as -1.0 or 11.0.
        s->GetComponent<Movement>()->trenchSpread = 0;
        return s;
    }
    // Reads the soldier's own flag, not the trench's roster. The two can differ: a locked forward
    // trench lists a soldier that does not wait in it.
    static bool Waits(GameObject* s) { return s->GetComponent<Movement>()->insideTrench; }
};

TEST_F(TrenchTest, CategoryCountsAndTheButtonsThatShow) {
    Build();
    // Five riflemen from (-0.5, -1.5) to (0.3, 0.5) and two machinegunners at x 0.5 make seven
    // soldiers in two categories. The other two categories stay empty, which is what the checks of
    // the open menu need.
    for (int i = 0; i < 5; ++i) Inside(kRifleman, -0.5f + 0.2f * i, -1.5f + 0.5f * i);
    for (int i = 0; i < 2; ++i) Inside(kMachinegunner, 0.5f, 0.5f * i);
    Step(3);
    Trench* t = TrenchNo(1);
    EXPECT_EQ(t->soldiersInTrench.size(), 7u);
    ASSERT_EQ(t->attackMenuSoldierTypeAmountTxt.size(), 4u);
    EXPECT_EQ(t->attackMenuSoldierTypeAmountTxt[kAttackRiflemen]->text, "5");
    EXPECT_EQ(t->attackMenuSoldierTypeAmountTxt[kAttackMachinegunners]->text, "2");
    EXPECT_EQ(t->attackMenuSoldierTypeAmountTxt[kAttackRiflemen]->gameObject()->name,
              "currentSoldierTypeAmount0");
    EXPECT_EQ(t->attackMenuSoldierTypeAmountTxt[0]->font, Fonts::Load(Trench::kLabelFontName));
    EXPECT_NE(t->attackMenuSoldierTypeAmountTxt[0]->font, nullptr);
    EXPECT_TRUE(Active("TrenchAttackButton1"));
    EXPECT_TRUE(Active("TrenchLockButton1"));
    EXPECT_FALSE(Active("TrenchAttackRiflemen1")) << "the menu is closed";
    // The same button opens and closes the menu. While it is open, only categories with somebody
    // in them show: riflemen and machinegunners here, but not assault or special.
    Press("TrenchAttackMenuButton1");
    Step();
    EXPECT_TRUE(Active("TrenchAttackRiflemen1"));
    EXPECT_TRUE(Active("TrenchAttackMachinegunners1"));
    EXPECT_FALSE(Active("TrenchAttackAssault1"));
    EXPECT_FALSE(Active("TrenchAttackSpecial1"));
    Press("TrenchAttackMenuButton1");
    Step();
    EXPECT_FALSE(Active("TrenchAttackRiflemen1"));
    EXPECT_FALSE(Active("TrenchAttackButton2")) << "an empty trench offers no orders";
}

TEST_F(TrenchTest, TheAttackOrderTakesSoldiersArrivingWithinTwoSeconds) {
    Build();
    std::vector<GameObject*> first;
    for (int i = 0; i < 3; ++i) first.push_back(Inside(kRifleman, -1.0f, -1.0f + i));
    Step(3);
    // Counted from this press, the fourth soldier arrives at 1 s and the fifth at 3 s. The order
    // stands for 2 s, during which couroutineCheck is true, so the fourth is sent on and the fifth
    // stays.
    Press("TrenchAttackButton1");
    EXPECT_TRUE(TrenchNo(1)->couroutineCheck);
    StepSeconds(1);
    GameObject* fourth = Inside(kRifleman, -1.0f, 0.5f);
    StepSeconds(2);
    EXPECT_FALSE(TrenchNo(1)->couroutineCheck) << "the order lasts 2 s";
    GameObject* fifth = Inside(kRifleman, -1.0f, -0.5f);
    StepSeconds(1);
    for (GameObject* s : first) EXPECT_GT(s->transform()->position().x, 1.5f);
    EXPECT_GT(fourth->transform()->position().x, 0.0f) << "arrived 1 s after the order";
    EXPECT_TRUE(Waits(fifth)) << "arrived 3 s after the order";
    EXPECT_FLOAT_EQ(fifth->transform()->position().x, -1.0f);
}

TEST_F(TrenchTest, ACategoryOrderSendsOnlyThoseThereWhenItIsGiven) {
    Build();
    std::vector<GameObject*> riflemen;
    // The five stand at y -1.8, -1.2, -0.6, 0 and 0.6, with the machinegunner among them at 0.2.
    // Being left behind is therefore a matter of category, not of place.
    for (int i = 0; i < 5; ++i) riflemen.push_back(Inside(kRifleman, -1.0f, -1.8f + 0.6f * i));
    GameObject* mg = Inside(kMachinegunner, -1.0f, 0.2f);
    Step(3);
    Press("TrenchAttackMenuButton1");
    Step();
    Press("TrenchAttackRiflemen1");
    StepSeconds(0.5f);
    // Half a second after the order would still be in time for the general attack order, which
    // lasts 2 s. A category order has no such window, so this rifleman must stay although his
    // category was the one sent.
    GameObject* late = Inside(kRifleman, -1.0f, -0.3f);
    StepSeconds(2);
    for (GameObject* s : riflemen) EXPECT_FALSE(Waits(s));
    EXPECT_TRUE(Waits(mg));
    EXPECT_TRUE(Waits(late)) << "arrived after the order";
    StepSeconds(3);  // the released have climbed out
    // The one left is the late rifleman. The category list drops the others only once they are out
    // of the trench area, hence the extra wait; being released is not enough.
    EXPECT_EQ(TrenchNo(1)->attackMenuSoldiersInTrench[kAttackRiflemen].size(), 1u);
}

// The lock holds whichever of the soldier and the trench hears of the contact first.
TEST_F(TrenchTest, TheLockWinsOverTheSoldiersOwnEntryInEitherOrder) {
    struct Case {
        bool trenchFirst, retreating;
    };
    // Four cases: who hears first, times whether the soldier is retreating. A locked player trench
    // lets an advancing soldier through but still takes in a retreating one, so insideTrench must
    // equal c.retreating whatever the order of the calls.
    for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        Build();
        Trench* t = TrenchNo(2);
        // Calls the lock directly because nobody is in this trench, and an empty trench shows no
        // buttons for Press to click.
        t->LockUnlockClicked();
        GameObject* s = Soldier(Side::Player, kRifleman, {40, 0, 0});  // far from every trench
        auto* legs = s->GetComponent<Movement>();
        legs->soldierRetreatFromTrench = c.retreating;
        Collider2D* area = t->GetComponent<Collider2D>();
        Collider2D* body = s->GetComponent<Collider2D>();
        // At x 40 physics reports no contact with a trench, so these two calls are the only ones
        // the pair gets. That fixes the order, which a real contact would leave to the physics
        // step.
        if (c.trenchFirst) {
            t->OnTriggerEnter2D(body);
            legs->OnTriggerEnter2D(area);
        } else {
            legs->OnTriggerEnter2D(area);
            t->OnTriggerEnter2D(body);
        }
        EXPECT_EQ(legs->insideTrench, c.retreating) << c.trenchFirst << c.retreating;
    }
}

TEST_F(TrenchTest, ALockedTrenchLetsArrivalsThroughUntilAnEnemyUnlocksIt) {
    Build();
    GameObject* holder = Inside(kRifleman, 11.0f, 0);
    Step(3);
    Trench* t = TrenchNo(2);
    Press("TrenchLockButton2");
    EXPECT_TRUE(t->trenchIsLocked);
    EXPECT_EQ(scene->Find("TrenchLockButton2")
                  ->transform()
                  ->children()[0]
                  ->gameObject()
                  ->GetComponent<Image>()
                  ->sprite,
              SpriteNamed("ui/icon/lock"));
    // Starts 3 units left of the trench and has 8 s to get beyond x 15. The holder was inside
    // before the lock was set and must not move: the lock concerns arrivals, not those already
    // waiting.
    GameObject* walker = Soldier(Side::Player, kRifleman, {9.0f, -1.0f, 0});
    StepSeconds(8);
    EXPECT_GT(walker->transform()->position().x, 15.0f) << "walked through";
    EXPECT_TRUE(Waits(holder));
    EXPECT_FLOAT_EQ(holder->transform()->position().x, 11.0f);
    GameObject* enemy = Soldier(Side::Enemy, kRifleman, {13.5f, 0.8f, 0});
    // The holder may shoot at this enemy. With so much health it survives long enough to touch the
    // trench, and that contact is what clears the lock and hides the lock button.
    enemy->GetComponent<Health>()->health = 1e6f;
    StepSeconds(2);
    EXPECT_FALSE(t->trenchIsLocked);
    EXPECT_FALSE(Active("TrenchLockButton2"));
}

TEST_F(TrenchTest, OnlyTheFirstTrenchHasNoRetreat) {
    Build();
    // Both trenches need a soldier, since an empty one shows no orders at all. Only then does the
    // hidden button of trench 1 come from isFirstTrench.
    Inside(kRifleman, -1.0f);
    Inside(kRifleman, 11.0f);
    Step(3);
    EXPECT_TRUE(TrenchNo(1)->isFirstTrench);
    EXPECT_FALSE(TrenchNo(2)->isFirstTrench);
    EXPECT_FALSE(Active("TrenchRetreatButton1"));
    EXPECT_TRUE(Active("TrenchRetreatButton2"));
}

TEST_F(TrenchTest, ASoldierInAnyTrenchSeesOneUnitFurtherUntilItLeaves) {
    // Each start lies 3 units left of a trench, at x 0, 12 and 24, so the soldier walks in by
    // itself. The forward trench must give the same extra unit of sight as the other two.
    for (float x : {-3.0f, 9.0f, 21.0f}) {
        Build();
        GameObject* s = Soldier(Side::Player, kRifleman, {x, 0, 0});
        auto* gun = s->GetComponent<Shooting>();
        Step();
        const float open = gun->shootDist;
        StepSeconds(3);
        ASSERT_TRUE(Waits(s)) << x;
        EXPECT_FLOAT_EQ(gun->shootDist, open + 1) << x;
        // Clearing the flag by hand sends the soldier on without any order. The 6 s must be enough
        // to leave the area, yet too short to reach the next trench 12 units on, where the extra
        // unit would be added again.
        s->GetComponent<Movement>()->insideTrench = false;
        StepSeconds(6);
        EXPECT_FLOAT_EQ(gun->shootDist, open) << x;
    }
}

// Trench 1 crowds first and draws the barrage; trench 2 crowds 20 s later and must wait for the
// battlefield's cool-down.
TEST_F(TrenchTest, OneBarrageForTheWholeBattlefieldPerCoolDown) {
    Build();
    gm->enemyArtilleryActivated = true;
    GameObject* shell = TemplateNamed("Shell");
    for (int n : {1, 2}) {
        // The shells are replaced by a template whose copies stay in the scene. CountNamed can
        // therefore add them up over the whole test: four after one barrage, eight after two.
        TrenchNo(n)->artilleryStrikeLaunch = shell;
        TrenchNo(n)->playerSoldiersInTrenchBeforeEnemyAttack = 8;
    }
    // Seven is one below the threshold of 8 set above. The eighth soldier, added after the first
    // check, starts the barrage, and the times that follow count from his arrival.
    for (int i = 0; i < 7; ++i) Inside(kRifleman, -1.0f, -1.8f + 0.4f * i);
    StepSeconds(3);
    EXPECT_EQ(CountNamed("Shell(Clone)"), 0) << "seven draw nothing";
    Inside(kRifleman, -1.0f, 0.9f);
    StepSeconds(1.5f);
    EXPECT_EQ(CountNamed("Shell(Clone)"), 0) << "the first shell falls 2 s after the barrage starts";
    // This makes 8.5 s since the eighth soldier, enough for all four shells. Each must lie within
    // 2 units of the trench in x and between 0.75 below and 1 above its centre.
    StepSeconds(7);
    EXPECT_EQ(CountNamed("Shell(Clone)"), 4);
    for (auto& o : scene->objects()) {
        if (o->name != "Shell(Clone)") continue;
        Vector3 p = o->transform()->position(), at = TrenchNo(1)->transform()->position();
        EXPECT_LE(std::abs(p.x - at.x), 2.0f);
        EXPECT_GE(p.y - at.y, -0.75f);
        EXPECT_LE(p.y - at.y, 1.0f);
    }
    Inside(kRifleman, -1.2f, 0.1f);  // a ninth, some 10 s after the eighth
    StepSeconds(9);
    EXPECT_EQ(CountNamed("Shell(Clone)"), 4);
    // The first trench empties; the second crowds in the cool-down.
    for (auto& s : TrenchNo(1)->soldiersInTrench) scene->Destroy(s.get());
    // Trench 1 had nine soldiers, still above the threshold. Had they stayed, it could have drawn
    // the second barrage itself, and the last check would have nothing to find at trench 2.
    for (int i = 0; i < 8; ++i) Inside(kRifleman, 11.0f, -1.8f + 0.35f * i);
    Step(400, 0.25f);  // to some 120 s after the first barrage
    EXPECT_EQ(CountNamed("Shell(Clone)"), 4) << "no trench draws a barrage in the cool-down";
    // The 400 steps were 100 s, and these 56 add 14 s, so the clock ends near 131 s after the
    // eighth soldier. Within that stretch the cool-down must run out and four more shells must
    // come down.
    Step(56, 0.25f);
    EXPECT_EQ(CountNamed("Shell(Clone)"), 8) << "once it has passed, the crowded second trench does";
    // Shells fall within 2 units of their trench, so those for trench 1 lie between -2 and 2 and
    // those for trench 2 between 10 and 14. Six is halfway, and one shell beyond it ends the test
    // as passed.
    for (auto& o : scene->objects())
        if (o->name == "Shell(Clone)" && o->transform()->position().x > 6) return;
    ADD_FAILURE() << "no shell fell on the second trench";
}

// The enemy's shell hurts every soldier it lands on once, whichever side, and nobody who comes later.
TEST_F(TrenchTest, AShellHitsTheSoldiersUnderItOnce) {
    Build();
    GameObject* shell = scene->Find("EnemyArtilleryShell");
    ASSERT_NE(shell, nullptr);
    GameObject* near = Inside(kRifleman, 5.0f, 0);
    GameObject* enemy = Soldier(Side::Enemy, kRifleman, {5.4f, 0.3f, 0});
    GameObject* far = Inside(kRifleman, 5.0f, -1.9f);
    // Far more than one shell takes, so everyone survives and the loss can be read off. A second
    // hit would leave 780 instead of 890.
    for (GameObject* g : {near, enemy, far}) g->GetComponent<Health>()->health = 1000;
    // Nobody shoots: the rifles are out of the way for this.
    for (GameObject* g : {near, enemy, far}) {
        // Player soldiers carry Shooting and enemies EnemyShooting, so each lookup finds nothing
        // on the other side's soldiers and has to be checked for null.
        if (auto* gun = g->GetComponent<Shooting>()) gun->SetEnabled(false);
        if (auto* gun = g->GetComponent<EnemyShooting>()) gun->SetEnabled(false);
    }
    Step(2);
    scene->Instantiate(shell, {5.2f, 0.2f, 0}, 0);
    Step(3);
    // Placed in the middle of the blast, but three frames after the shell. Full health at the end
    // shows that the shell deals its damage on landing and not for as long as it lies there.
    GameObject* late = Inside(kRifleman, 5.2f, 0.1f);
    late->GetComponent<Shooting>()->SetEnabled(false);
    late->GetComponent<Health>()->health = 1000;
    Step(3);
    EXPECT_FLOAT_EQ(near->GetComponent<Health>()->health, 1000 - 110);
    EXPECT_FLOAT_EQ(enemy->GetComponent<Health>()->health, 1000 - 110);
    EXPECT_FLOAT_EQ(far->GetComponent<Health>()->health, 1000) << "1.9 units lower, out of the blast";
    EXPECT_FLOAT_EQ(late->GetComponent<Health>()->health, 1000);
}

TEST_F(TrenchTest, ForwardTrenchCountsOnlyRiflemenAndItsLockReleasesEveryone) {
    Build();
    // Put together by hand with the tag, layer, body and collider of a player's unit, so it does
    // touch the trench. The roster must stay empty all the same, and with it the attack button
    // stays hidden.
    GameObject* mortar = Make("PlayerMortarTeam", {23, 0, 0});
    mortar->tag = Tags::PlayerMortar;
    mortar->layer = Layers::Player;
    mortar->AddComponent<Rigidbody2D>();
    mortar->AddComponent<BoxCollider2D>()->size = {0.5f, 2};
    Step(3);
    EXPECT_TRUE(Forward()->soldiersInTrench.empty());
    EXPECT_FALSE(Active("TrenchAttackButton3"));
    GameObject* holder = Inside(kRifleman, 23.0f);
    Step(3);
    EXPECT_TRUE(Active("TrenchAttackButton3"));
    Press("TrenchLockButton3");
    GameObject* back = Soldier(Side::Player, kRifleman, {27.5f, 0.3f, 0});
    back->GetComponent<Movement>()->soldierRetreatFromTrench = true;
    StepSeconds(2);
    // Asserted first because insideTrench would also be false for a soldier that never arrived.
    // The forward trench differs here from a player trench, whose lock still keeps those who
    // retreat.
    ASSERT_TRUE(ContainsRef(Forward()->soldiersInTrench, back));
    EXPECT_FALSE(Waits(back)) << "a locked forward trench keeps nobody, retreating or not";
    Press("TrenchAttackButton3");
    StepSeconds(3);
    EXPECT_FALSE(Waits(holder));
}

TEST_F(TrenchTest, SoldiersOutInTheOpenCanBeCalledBack) {
    Build();
    GameObject* s = Inside(kRifleman, 11.0f, -0.4f);
    Step(3);
    EXPECT_FALSE(Active("TrenchRetreatFromBattlefieldButton2"));
    // Sent forward, the soldier climbs out past the front edge. The trench then lists it in
    // soldiersInBattlefield and its own flag is set, and that list is what brings up the button to
    // call it back.
    Press("TrenchAttackButton2");
    StepSeconds(5);
    Trench* t = TrenchNo(2);
    ASSERT_TRUE(ContainsRef(t->soldiersInBattlefield, s));
    EXPECT_TRUE(s->GetComponent<Movement>()->soldierInBattlefield);
    EXPECT_TRUE(Active("TrenchRetreatFromBattlefieldButton2"));
    Press("TrenchRetreatFromBattlefieldButton2");
    // No Step lies between the click and this check: the click itself must turn the soldier round.
    EXPECT_TRUE(s->GetComponent<Movement>()->soldierRetreatFromTrench);
    StepSeconds(5);
    // Back in its trench, facing the enemy, off the list and the button gone.
    auto* legs = s->GetComponent<Movement>();
    EXPECT_FALSE(legs->soldierRetreatFromTrench);
    EXPECT_TRUE(legs->insideTrench);
    EXPECT_FALSE(s->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_TRUE(t->soldiersInBattlefield.empty());
    EXPECT_FALSE(legs->soldierInBattlefield);
    EXPECT_FALSE(Active("TrenchRetreatFromBattlefieldButton2"));
    // Standing still for another second shows that the soldier has really settled in the trench
    // and does not set off again.
    const float x = s->transform()->position().x;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(s->transform()->position().x, x);
}

// A soldier who attacked from trench 1 reaches trench 2: it leaves trench 1's list whichever of it and
// trench 2 hears of the contact first.
TEST_F(TrenchTest, ArrivingAtTheNextTrenchLeavesTheAttackingTrenchsListInEitherOrder) {
    for (bool trenchFirst : {true, false}) {
        Build();
        GameObject* s = Soldier(Side::Player, kRifleman, {40, 0, 0});
        auto* legs = s->GetComponent<Movement>();
        // These three settings belong together: the soldier's trench, its flag and the trench's
        // list describe one attack from trench 1. Trench 2 can only find the list to clear through
        // legs->Trench, which the contact itself changes, so the order of the two calls matters.
        legs->Trench = TrenchNo(1)->gameObject();
        legs->soldierInBattlefield = true;
        TrenchNo(1)->soldiersInBattlefield.emplace_back(s);
        Collider2D* area = TrenchNo(2)->GetComponent<Collider2D>();
        Collider2D* body = s->GetComponent<Collider2D>();
        if (trenchFirst) {
            TrenchNo(2)->OnTriggerEnter2D(body);
            legs->OnTriggerEnter2D(area);
        } else {
            legs->OnTriggerEnter2D(area);
            TrenchNo(2)->OnTriggerEnter2D(body);
        }
        EXPECT_TRUE(TrenchNo(1)->soldiersInBattlefield.empty()) << trenchFirst;
        EXPECT_FALSE(legs->soldierInBattlefield);
        EXPECT_EQ(legs->Trench.get(), TrenchNo(2)->gameObject());
    }
}

TEST_F(TrenchTest, ARetreatEndsInTheTrenchBehind) {
    for (int sceneIndex : {2, Scenes::EditorBattlefield}) {
        Build(sceneIndex);
        GameObject* s = Inside(kRifleman, 11.0f, 0.3f);
        Step(3);
        Press("TrenchRetreatButton2");
        StepSeconds(3);
        EXPECT_TRUE(s->GetComponent<Movement>()->soldierRetreatFromTrench);
        EXPECT_TRUE(TrenchNo(1)->soldiersInBattlefield.empty())
            << "walking back past a front edge lists nobody";
        StepSeconds(12);
        auto* legs = s->GetComponent<Movement>();
        EXPECT_FALSE(legs->soldierRetreatFromTrench) << sceneIndex;
        EXPECT_FALSE(s->GetComponent<SpriteRenderer>()->flipX) << sceneIndex;
        // The same retreat ends in two ways. In both scenes the soldier stops retreating and faces
        // forward again, but only outside the editor battlefield is it held and listed by trench
        // 1.
        if (sceneIndex == Scenes::EditorBattlefield) {
            EXPECT_FALSE(legs->insideTrench) << "in the editor battlefield it advances again";
        } else {
            EXPECT_TRUE(legs->insideTrench);
            EXPECT_TRUE(ContainsRef(TrenchNo(1)->soldiersInTrench, s));
            EXPECT_LT(s->transform()->position().x, 2.0f);
        }
    }
}

TEST_F(TrenchTest, TheEditorRestartEmptiesAndUnlocksTheTrench) {
    Build(Scenes::EditorBattlefield);
    Inside(kRifleman, -1.0f);
    Step(3);
    Trench* t = TrenchNo(1);
    t->LockUnlockClicked();
    ASSERT_EQ(t->soldiersInTrench.size(), 1u);
    // The click is imitated by raising the flag on the GameManager. One frame later the trench
    // must have dropped its roster, its category lists and its lock, and the lock button goes
    // because the trench is empty.
    gm->restartButtonClicked = true;
    Step();
    EXPECT_TRUE(t->soldiersInTrench.empty());
    EXPECT_TRUE(t->attackMenuSoldiersInTrench[kAttackRiflemen].empty());
    EXPECT_FALSE(t->trenchIsLocked);
    EXPECT_FALSE(Active("TrenchLockButton1"));
}

TEST_F(TrenchTest, CategoryFacesFollowThePlayersCountryInTheEditorBattlefield) {
    CustomLevelManager::levelPlayerCountry = 2;
    Build(Scenes::EditorBattlefield);
    auto* faces = scene->Find("PlayerTrenchArea1")->GetComponent<TrenchAttackBtnImages>();
    ASSERT_NE(faces, nullptr);
    // Four faces per country lie one after the other, so a face is found at country * 4 +
    // category. For country 2 that means slots 8 to 11.
    ASSERT_EQ(faces->trenchAttackBtnSprites.size(), size_t(4 * kPlayerCountryCount));
    // Distinct stand-ins per slot show which one each button took.
    for (size_t i = 0; i < faces->trenchAttackBtnSprites.size(); ++i)
        faces->trenchAttackBtnSprites[i] = SpriteNamed(i == 8    ? "ui/icon/star"
                                                       : i == 11 ? "ui/icon/coin"
                                                                 : "ui/icon/like");
    // Start already ran when the scene was built, with the real pictures. It has to run again for
    // the buttons to take the sprites just put in.
    faces->Start();
    auto face = [&](int c) {
        return faces->attackBtns[size_t(c)]
            ->transform()
            ->children()[0]
            ->gameObject()
            ->GetComponent<Image>()
            ->sprite;
    };
    // Category 0 takes slot 2 * 4 + 0 = 8, the star, and category 3 takes slot 11, the coin. With
    // another country both would show the same picture as category 1, so a wrong offset cannot
    // pass.
    EXPECT_EQ(face(0), SpriteNamed("ui/icon/star"));
    EXPECT_EQ(face(1), SpriteNamed("ui/icon/like"));
    EXPECT_EQ(face(3), SpriteNamed("ui/icon/coin"));
}

}  // namespace
