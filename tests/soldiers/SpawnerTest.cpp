// SoldierSpawner: buying at the price, arming and cancelling fire support with refunds, and the aiming
// routines.
#include <gtest/gtest.h>

#include <set>

#include "SoldierFixture.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "platform/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/GameStatistics.h"
#include "survival/SurvivalBuyUnit.h"

namespace {

// Default scene for Build; the survival test passes its own index instead.
constexpr int kCampaignScene = 2;
const Vector2 kAimScreen{800, 420};  // a point on the battlefield, in screen pixels

// Fixture for a spawner in a small scene of plain templates. A test calls Build, sets the funds
// and the unit, calls a Spawn method and counts the clones; fire support also needs a Tap and some
// stepped time. The three pointers belong to the scene, and every Build replaces them, so none may
// be kept across a second Build.
class SpawnerTest : public SoldierFixture {
protected:
    MoneyManager* money = nullptr;
    SoldierSpawner* spawner = nullptr;
    GameObject* marker = nullptr;

    void Build(int sceneIndex = kCampaignScene) {
        // Everything is wired inside the builder, before the scene wakes up, so the spawner
        // already has its templates, hints and marker when it starts.
        OpenWith(sceneIndex, [this](Scene& s) {
            GameObject* cam = s.CreateObject("Main Camera");
            cam->AddComponent<Camera>()->orthographicSize = 5;
            cam->transform()->SetPosition({0, 0, -10});
            GameObject* controller = s.CreateObject("GameController");
            money = controller->AddComponent<MoneyManager>();
            money->fundsRate = 0;  // no income during a test
            spawner = controller->AddComponent<SoldierSpawner>();
            // A single entry makes 0 the one valid unitIdentification; the test of a missing unit
            // relies on 7 being out of range.
            spawner->units = {Template(s, "Squaddie")};
            spawner->artilleryStrikeLaunch = Template(s, "Shell");
            spawner->artilleryStrikeLaunchRussian = Template(s, "HeavyStrike");
            spawner->gasParticleEffect = Template(s, "GasCloud");
            spawner->artilleryTargetSprite = Template(s, "Target");
            spawner->gasSymbolSprite = Template(s, "GasSymbol");
            spawner->ClickToSpawnArtilleryHint = Hidden(s, "ArtilleryHint");
            spawner->ClickToSpawnGasHint = Hidden(s, "GasHint");
            spawner->artilleryPrice = 100;
            spawner->gasPrice = 150;
            marker = s.CreateObject("BuyMarker");
            marker->AddComponent<SpriteRenderer>();
            Text* price = s.CreateUIObject("PriceText")->AddComponent<Text>();
            marker->AddComponent<SurvivalBuyUnit>()->priceTxt = price;
            spawner->buyUnitObject = marker;
        });
    }
    // The template itself is inactive and Clones counts active objects only, so the tests rely on
    // Instantiate handing out active copies. With nothing but a sprite on it, a clone never moves
    // or removes itself, and counts and positions stay as spawned.
    static GameObject* Template(Scene& s, const std::string& name) {
        GameObject* g = s.CreateObject(name);
        g->AddComponent<SpriteRenderer>()->sprite = SpriteNamed("target");
        g->MarkTemplate();
        g->SetActive(false);
        return g;
    }
    // Starts inactive, so a hint found active later must have been shown by the spawner.
    static GameObject* Hidden(Scene& s, const std::string& name) {
        GameObject* g = s.CreateObject(name);
        g->SetActive(false);
        return g;
    }
    // The Spawn methods take no arguments: they read the chosen unit, its price, the squad size
    // and its availability from these fields, so this has to come before the call.
    void Assign(int price, int amount = 3, bool include = true) {
        spawner->unitIdentification = 0;
        spawner->unitPrice = price;
        spawner->amountOfUnitsToSpawn = amount;
        spawner->includeUnit = include;
    }
    // Matches the "(Clone)" suffix, which leaves out the template of the same name.
    std::vector<GameObject*> Clones(const std::string& name) const {
        std::vector<GameObject*> out;
        for (auto& o : scene->objects())
            if (o->IsAlive() && o->activeInHierarchy() && o->name == name + "(Clone)") out.push_back(o.get());
        return out;
    }
    // A press and release on the battlefield, each in its own frame, as a tap arrives.
    void Tap(Vector2 screen) {
        Input::BeginFrame();
        Input::PointerPressed(screen);
        Engine::Frame(Engine::kHeadlessFrameTime);
        Input::BeginFrame();
        Input::PointerReleased(screen);
        Engine::Frame(Engine::kHeadlessFrameTime);
    }
    // Expected positions go through the same camera as the tap, so they hold whatever the screen
    // size or camera setting.
    Vector3 World(Vector2 screen) const { return Camera::main()->ScreenToWorldPoint(screen); }
};

// The price is for the whole squad, not for each soldier: with 30 to pay, 29 buys nothing, 30 buys
// three men and leaves 0, and 31 leaves 1.
TEST_F(SpawnerTest, BuysASquadAtExactlyThePriceAndNothingOneShort) {
    struct Case {
        int funds;
        size_t soldiers;
        int fundsAfter;
    };
    for (const Case c : {Case{29, 0, 29}, Case{30, 3, 0}, Case{31, 3, 1}}) {
        Build();
        // The counter outlives the scene, so without a reset the 30 spent in one case would be
        // added to the next.
        BattleStatistics::ResetProcessCounters();
        money->funds = c.funds;
        Assign(30);
        spawner->SpawnUnit();
        EXPECT_EQ(money->funds, c.fundsAfter) << c.funds;
        EXPECT_EQ(BattleStatistics::MoneySpent(), c.soldiers ? 30 : 0) << c.funds;
        auto squad = Clones("Squaddie");
        ASSERT_EQ(squad.size(), c.soldiers) << c.funds;
        std::set<float> heights;
        for (GameObject* g : squad) {
            Vector3 p = g->transform()->position();
            EXPECT_FLOAT_EQ(p.x, -7);
            EXPECT_GE(p.y, -1.9f);
            EXPECT_LE(p.y, 0.9f);
            heights.insert(p.y);
        }
        // A set drops equal values, so its size matches the squad only if no two soldiers share a
        // height. With no soldiers both sides are 0.
        EXPECT_EQ(heights.size(), c.soldiers) << "each soldier draws its own height";
    }
}

// Two calls of 20 units each give 40 draws, enough to show a unit outside -1 to 0. Infantry uses
// the wider band from -1.9 to 0.9.
TEST_F(SpawnerTest, VehiclesAndSpecialUnitsComeInTheLowerBand) {
    Build();
    money->funds = 1000;
    Assign(10, 20);
    spawner->SpawnTankUnit();
    spawner->SpawnEliteUnit();
    auto units = Clones("Squaddie");
    ASSERT_EQ(units.size(), 40u);
    for (GameObject* g : units) {
        EXPECT_GE(g->transform()->position().y, -1.0f);
        EXPECT_LE(g->transform()->position().y, 0.0f);
    }
}

// The funds of 100 cover the price of 30, so money is never the reason for refusal. First a valid
// unit is marked unavailable, then an available one has an index outside the array, and neither
// may cost anything.
TEST_F(SpawnerTest, AUnitThatIsNotAvailableOrNotMadeHereIsNotBought) {
    Build();
    money->funds = 100;
    Assign(30, 3, false);
    spawner->SpawnUnit();
    spawner->unitIdentification = 7;  // beyond the units array
    spawner->includeUnit = true;
    spawner->SpawnUnit();
    EXPECT_EQ(money->funds, 100);
    EXPECT_TRUE(Clones("Squaddie").empty());
}

// Each operation is a switch: the first call pays and arms, the second disarms and refunds. For
// gas the funds go 250, 100, 250. Both kinds of artillery share the price, the paid flag and the
// hint, and differ in the aim flag, which is why the table holds pointers to members.
TEST_F(SpawnerTest, ArmingAndCancellingFireSupportRefundsMoneySpent) {
    struct Case {
        const char* name;
        void (*op)(SoldierSpawner&);
        int price;
        bool SoldierSpawner::*paid;
        bool SoldierSpawner::*aim;
        const char* hint;
    };
    const Case cases[] = {
        {"artillery", [](SoldierSpawner& s) { s.SpawnArtilleryStrike(); }, 100, &SoldierSpawner::clicked,
         &SoldierSpawner::clickedOnSpawnArtillery, "ArtilleryHint"},
        {"one-shot", [](SoldierSpawner& s) { s.SpawnRussianArtilleryAttack(); }, 100,
         &SoldierSpawner::clicked, &SoldierSpawner::clickedOnSpawnArtilleryRussian, "ArtilleryHint"},
        {"gas", [](SoldierSpawner& s) { s.SpawnGasAttack(); }, 150, &SoldierSpawner::gasClicked,
         &SoldierSpawner::clickedOnSpawnGasAttack, "GasHint"},
    };
    for (const Case& c : cases) {
        Build();
        BattleStatistics::ResetProcessCounters();
        // Clears the stored values, so the lifetime total checked after the refund starts at 0.
        PlayerPrefs::DeleteAll();
        money->funds = 250;
        spawner->includeUnit = true;
        c.op(*spawner);
        EXPECT_EQ(money->funds, 250 - c.price) << c.name;
        EXPECT_EQ(BattleStatistics::MoneySpent(), c.price) << c.name;
        EXPECT_TRUE(spawner->*c.paid) << c.name;
        EXPECT_TRUE(spawner->*c.aim) << c.name;
        EXPECT_TRUE(scene->Find(c.hint)->activeSelf()) << c.name;

        c.op(*spawner);
        EXPECT_EQ(money->funds, 250) << c.name;
        EXPECT_EQ(BattleStatistics::MoneySpent(), 0) << c.name;
        EXPECT_EQ(GameStatistics::GetMoneySpent(), 0) << c.name << ": the lifetime total follows the refund";
        EXPECT_FALSE(spawner->*c.paid) << c.name;
        EXPECT_FALSE(spawner->*c.aim) << c.name;
        EXPECT_FALSE(scene->Find(c.hint)->activeSelf()) << c.name;
    }
}

// Tests the two refusals apart: 99 is one short of the artillery price with the unit available,
// then 500 is plenty for gas with the unit locked.
TEST_F(SpawnerTest, FireSupportWithTooLittleMoneyOrLockedDoesNothing) {
    Build();
    money->funds = 99;
    spawner->includeUnit = true;
    spawner->SpawnArtilleryStrike();
    EXPECT_EQ(money->funds, 99);
    EXPECT_FALSE(spawner->clicked);
    money->funds = 500;
    spawner->includeUnit = false;
    spawner->SpawnGasAttack();
    EXPECT_EQ(money->funds, 500);
    EXPECT_FALSE(spawner->gasClicked);
}

// Counted from the press, the target appears at 0.1 s and the shells at 2.1, 4.1, 6.1, 8.1 and
// 10.1 s. Each is checked 0.05 s before and after it is due.
TEST_F(SpawnerTest, ArtilleryAimsAfterTheGraceAndSendsFiveShellsTwoSecondsApart) {
    Build();
    money->funds = 100;
    spawner->includeUnit = true;
    spawner->SpawnArtilleryStrike();
    Step();
    EXPECT_TRUE(Clones("Target").empty()) << "the press that armed does not aim";
    Tap(kAimScreen);
    // Tap runs two frames, the press in the first, so the press happened one frame before the
    // present time.
    const float pressed = Time::time() - Engine::kHeadlessFrameTime;
    // Steps only what is left up to a time after the press, so rounding to whole frames does not
    // add up over the shells. The times must be given in rising order.
    auto at = [&](float t) { StepSeconds(pressed + t - Time::time()); };
    // Only one frame has passed since the press, well inside the grace of 0.1 s.
    EXPECT_TRUE(Clones("Target").empty());
    at(0.13f);
    auto target = Clones("Target");
    ASSERT_EQ(target.size(), 1u);
    const Vector3 T = World(kAimScreen);
    EXPECT_NEAR(target[0]->transform()->position().x, T.x, 1e-4);
    EXPECT_NEAR(target[0]->transform()->position().y, T.y, 1e-4);
    EXPECT_FALSE(spawner->clicked);
    EXPECT_FALSE(scene->Find("ArtilleryHint")->activeSelf());
    for (int k = 1; k <= 5; ++k) {
        at(0.1f + 2.0f * float(k) - 0.05f);
        EXPECT_EQ(Clones("Shell").size(), size_t(k - 1)) << "before shell " << k;
        at(0.1f + 2.0f * float(k) + 0.05f);
        EXPECT_EQ(Clones("Shell").size(), size_t(k)) << "after shell " << k;
    }
    // The shells scatter around the aimed point, by up to 2 to either side, 0.75 down and 1 up.
    for (GameObject* shell : Clones("Shell")) {
        Vector3 p = shell->transform()->position();
        EXPECT_GE(p.x, T.x - 2);
        EXPECT_LE(p.x, T.x + 2);
        EXPECT_GE(p.y, T.y - 0.75f);
        EXPECT_LE(p.y, T.y + 1);
    }
    // A sixth shell would be due at 12.1 s, so a count of five at 14 s shows that the salvo has
    // ended.
    at(14);
    EXPECT_EQ(Clones("Shell").size(), 5u);
}

// The order matters: the press must run a frame first, so that the aiming routine is already
// waiting when the second call cancels it. The 3 s reach past 2.1 s, when the first shell would
// have fallen, and the price of 100 is back.
TEST_F(SpawnerTest, ASecondPressOnTheButtonWithinTheGraceCancelsTheStrike) {
    Build();
    money->funds = 100;
    spawner->includeUnit = true;
    spawner->SpawnArtilleryStrike();
    Input::BeginFrame();
    Input::PointerPressed(kAimScreen);
    Engine::Frame(Engine::kHeadlessFrameTime);  // the press on the button starts the aiming routine
    spawner->SpawnArtilleryStrike();            // and its click cancels within 0.1 s
    StepSeconds(3);
    EXPECT_TRUE(Clones("Target").empty());
    EXPECT_TRUE(Clones("Shell").empty());
    EXPECT_EQ(money->funds, 100);
}

// Both strikes send a single object to the aimed x without scatter. The one-shot is due 3.8 s
// after the press and the gas 2.1 s, each checked 0.06 s before and after.
TEST_F(SpawnerTest, OneShotStrikeAndGasKeepTheirTimings) {
    struct Case {
        const char* name;
        void (*op)(SoldierSpawner&);
        const char* marker;
        const char* strike;
        float strikeAt;  // seconds after the press
    };
    const Case cases[] = {
        {"one-shot", [](SoldierSpawner& s) { s.SpawnRussianArtilleryAttack(); }, "Target", "HeavyStrike",
         0.1f + 2.3f + 1.4f},
        {"gas", [](SoldierSpawner& s) { s.SpawnGasAttack(); }, "GasSymbol", "GasCloud", 0.1f + 2.0f},
    };
    for (const Case& c : cases) {
        Build();
        money->funds = 500;
        spawner->includeUnit = true;
        c.op(*spawner);
        Tap(kAimScreen);
        const float pressed = Time::time() - Engine::kHeadlessFrameTime;
        auto at = [&](float t) { StepSeconds(pressed + t - Time::time()); };
        at(0.13f);
        EXPECT_EQ(Clones(c.marker).size(), 1u) << c.name;
        at(c.strikeAt - 0.06f);
        EXPECT_TRUE(Clones(c.strike).empty()) << c.name;
        at(c.strikeAt + 0.06f);
        auto strike = Clones(c.strike);
        ASSERT_EQ(strike.size(), 1u) << c.name;
        EXPECT_NEAR(strike[0]->transform()->position().x, World(kAimScreen).x, 1e-4) << c.name;
    }
}

// Build leaves the marker active, so finding it hidden shows that the spawner did it. The picture
// comes from the template of unit 0 and the text is the bare price, 45 becoming "45".
TEST_F(SpawnerTest, SurvivalPurchaseShowsTheMarkerWithTheUnitsPictureAndPrice) {
    Build(Scenes::Survival);
    EXPECT_FALSE(marker->activeSelf()) << "hidden when the spawner is created";
    Assign(45);
    spawner->ActivateBuyUnitObject();
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->GetComponent<SpriteRenderer>()->sprite, SpriteNamed("target"));
    EXPECT_EQ(marker->GetComponent<SurvivalBuyUnit>()->priceTxt->text, "45");
}

}  // namespace
