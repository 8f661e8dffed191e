// The survival shop: buying units on the marker (refused, stacked, frozen until the next wave), the
// defences with the trench's placement rule, and dragging them while the view holds still.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "battle/Trench.h"
#include "battle/UnitID.h"
#include "platform/Render.h"
#include "scenes/UnitTemplates.h"
#include "survival/DraggableObject.h"
#include "units/Movement.h"
#include "units/TankMovement.h"

namespace {

// Shop purchases are followed through the live scene: a test offers something, buys it through the
// component's own method and compares funds, sounds and scene objects with values noted before.
// Units bought are handed to the director, which holds them still in its lists until NextWave.
// Defences become separate placed objects, and the shop's own object is hidden and can be shown
// again. Placement and dragging are judged during a frame, so a step follows each change of
// position or input.
constexpr int kRifleman = 0;  // country 0's block: rifleman 0 ... tank 4
// Both numbers serve as the identifier given to the marker and as the index into the spawner's
// units.
constexpr int kTankId = 4;

class ShopTest : public ShopFixture {};

// The buy bar shows the marker with the unit's picture and its price per soldier, puts away a defence
// that was out, and spawns nothing until the marker is confirmed.
TEST_F(ShopTest, TheBuyBarShowsTheMarkerInsteadOfSpawningASquad) {
    OpenSurvival();
    // The trench is brought out first, so that its disappearance can be put down to the click.
    GameObject* trench = ShowDefence(SurvivalShopObjects::Trench)->gameObject();
    UnitID* rifleman = nullptr;
    for (UnitID* id : scene->FindObjectsOfType<UnitID>())
        if (id->gameObject()->name == "Rifleman") rifleman = id;
    ASSERT_TRUE(rifleman);
    const int funds = money->funds;
    // The real button is clicked here, where the other tests use ShowMarker, so the path from the
    // buy bar to the marker is covered as well.
    rifleman->GetComponent<Button>()->Click();
    Step();
    EXPECT_TRUE(parts.marker->activeSelf());
    EXPECT_FALSE(trench->activeSelf());
    const int squad = rifleman->amountOfUnitsToSpawn;
    // With a squad of one the share would equal the whole price and the division below would show
    // nothing.
    ASSERT_GT(squad, 1);
    EXPECT_EQ(parts.marker->GetComponent<SurvivalBuyUnit>()->priceTxt->text,
              std::to_string(rifleman->unitPrice));
    EXPECT_EQ(rifleman->moneyText->text, std::to_string(rifleman->unitPrice));
    const int squadPrice = Units().Kind("rifleman").PriceFor(0);
    // The division rounds up: a squad of 3 at 100 would give (100 + 2) / 3 = 34 a soldier. Bought
    // one by one, a squad thus never costs less than its full price.
    EXPECT_EQ(rifleman->unitPrice, (squadPrice + squad - 1) / squad)
        << "a soldier's share of the squad's price";
    EXPECT_EQ(parts.marker->GetComponent<SpriteRenderer>()->sprite,
              spawner->units[kRifleman]->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(money->funds, funds);
    EXPECT_EQ(Clones(spawner->units[kRifleman].get()), 0);
}

TEST_F(ShopTest, AMarkerTheFundsCannotCoverPlaysTheErrorAndShowsTheMessageForThreeSeconds) {
    OpenSurvival();
    money->funds = 40;
    SurvivalBuyUnit* buy = ShowMarker(kRifleman, 50);
    EXPECT_EQ(buy->priceTxt->text, "50");
    const Vector3 at = parts.marker->transform()->position();
    // Sounds are compared with counts taken just before the purchase, so earlier ones do not
    // matter.
    const int clicks = RecordingAudio::Count("click"), buys = RecordingAudio::Count("buy");
    const int spent = BattleStatistics::MoneySpent();
    buy->BuyUnit();
    Step();
    EXPECT_EQ(RecordingAudio::Count("click"), clicks + 1) << "the error sound";
    EXPECT_EQ(RecordingAudio::Count("buy"), buys);
    ASSERT_TRUE(buy->cantAffordTxt);
    EXPECT_TRUE(buy->cantAffordTxt->activeSelf());
    // Nothing else changes: funds, units, the marker's place, the director's lists, the money spent.
    EXPECT_EQ(money->funds, 40);
    EXPECT_EQ(Clones(spawner->units[kRifleman].get()), 0);
    EXPECT_EQ(parts.marker->transform()->position(), at);
    EXPECT_TRUE(director->unitMovement.empty());
    EXPECT_EQ(BattleStatistics::MoneySpent(), spent);
    // The two waits lie on either side of the limit: 2.85 s is short of three seconds, and 0.3 s
    // more makes 3.15.
    StepSeconds(2.85f);
    EXPECT_TRUE(buy->cantAffordTxt->activeSelf()) << "still up before three seconds";
    StepSeconds(0.3f);
    EXPECT_FALSE(buy->cantAffordTxt->activeSelf());
}

TEST_F(ShopTest, TwoPurchasesWithoutDraggingStandAFractionApartAndWaitForTheWave) {
    OpenSurvival();
    money->funds = 200;
    SurvivalBuyUnit* buy = ShowMarker(kRifleman, 30);
    const Vector3 at = parts.marker->transform()->position();
    // Both purchases happen in the same frame with no drag between them, so the marker itself must
    // make room for the second soldier.
    buy->BuyUnit();
    buy->BuyUnit();
    Step();
    EXPECT_EQ(money->funds, 140);
    EXPECT_EQ(money->fundsText->text, "140");
    std::vector<GameObject*> bought = ClonesOf(spawner->units[kRifleman].get());
    ASSERT_EQ(bought.size(), 2u);
    const Vector3 first = bought[0]->transform()->position(), second = bought[1]->transform()->position();
    EXPECT_FLOAT_EQ(first.x, at.x);
    EXPECT_FLOAT_EQ(first.y, at.y);
    EXPECT_FLOAT_EQ(second.x, first.x);
    // The marker moves up 0.3 after each purchase: the first soldier stands at its old height, the
    // second 0.3 above, and the marker ends 0.6 above.
    EXPECT_NEAR(second.y - first.y, 0.3f, 1e-5);
    EXPECT_NEAR(parts.marker->transform()->position().y, at.y + 0.6f, 1e-5);
    ASSERT_EQ(director->unitMovement.size(), 2u);
    // The soldiers stand still because their movement component is disabled. The director's list
    // is what remembers them for the wave.
    for (GameObject* g : bought) EXPECT_FALSE(g->GetComponent<Movement>()->enabled());
    StepSeconds(1);
    EXPECT_FLOAT_EQ(bought[0]->transform()->position().x, at.x) << "frozen until the wave";
}

TEST_F(ShopTest, ABoughtTankWaitsInTheTankListAndDrivesOffWithTheNextWave) {
    OpenSurvival();
    money->funds = 500;
    SurvivalBuyUnit* buy = ShowMarker(kTankId, 150);
    buy->BuyUnit();
    Step();
    std::vector<GameObject*> tanks = ClonesOf(spawner->units[kTankId].get());
    ASSERT_EQ(tanks.size(), 1u);
    EXPECT_EQ(tanks[0]->tag, Tags::PlayerTank);
    // Tanks move by another component than soldiers, so they wait in a list of their own and must
    // not turn up in this one.
    EXPECT_TRUE(director->unitMovement.empty());
    ASSERT_EQ(director->tankMovement.size(), 1u);
    EXPECT_EQ(director->tankMovement[0].get(), tanks[0]->GetComponent<TankMovement>());
    const float x = tanks[0]->transform()->position().x;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(tanks[0]->transform()->position().x, x);
    // Starting the wave sets the waiting tank moving and empties the list, so a later wave does
    // not handle it again.
    director->NextWave();
    StepSeconds(2);
    EXPECT_GT(tanks[0]->transform()->position().x, x + 0.1f);
    EXPECT_TRUE(director->tankMovement.empty());
    EXPECT_FALSE(parts.marker->activeSelf()) << "the wave puts the shop away";
}

TEST_F(ShopTest, ATrenchOnAPlacedObjectTurnsRedAndIsRefusedWhateverTheFunds) {
    OpenSurvival();
    // The funds are ample, so a refusal can only come from the placement.
    money->funds = 1000;
    SurvivalPlacableObject* trench = ShowDefence(SurvivalShopObjects::Trench);
    ASSERT_TRUE(trench);
    EXPECT_EQ(trench->priceTxt->text, std::to_string(trench->price));
    auto* picture = trench->spriteRenderer.get();
    const size_t trenches = scene->FindObjectsOfType<Trench>().size();
    // Onto the level's own trench.
    const float levelTrenchX = LevelForScene(Scenes::Survival).trenches.at(0).x;
    // Half a unit from the level's trench is close enough to overlap. The position is set directly
    // and the next frame judges it.
    trench->transform()->SetPosition({levelTrenchX + 0.5f, DraggableObject::kTrenchLineY, 0});
    Step();
    EXPECT_TRUE(trench->illegalPlacement);
    EXPECT_EQ(picture->color, (Color{1, 0, 0, 1}));
    const int clicks = RecordingAudio::Count("click");
    trench->BuyPlaceableObject();
    Step();
    EXPECT_EQ(RecordingAudio::Count("click"), clicks + 1);
    EXPECT_TRUE(trench->cantAffordTxt->activeSelf()) << "the same message as for missing funds";
    EXPECT_EQ(money->funds, 1000);
    // A refused trench stays out, so the player can drag it elsewhere and try again.
    EXPECT_TRUE(trench->gameObject()->activeSelf());
    EXPECT_EQ(scene->FindObjectsOfType<Trench>().size(), trenches);
    // Clear of it: white, and bought.
    trench->transform()->SetPosition({12, DraggableObject::kTrenchLineY, 0});
    Step();
    EXPECT_FALSE(trench->illegalPlacement);
    EXPECT_EQ(picture->color, (Color{1, 1, 1, 1}));
    trench->BuyPlaceableObject();
    Step();
    EXPECT_EQ(money->funds, 1000 - trench->price);
    EXPECT_FALSE(trench->gameObject()->activeSelf());
    // The purchase leaves a new trench in the scene and hides the shop's own. That is why the same
    // pointer can be shown and moved again below.
    EXPECT_EQ(scene->FindObjectsOfType<Trench>().size(), trenches + 1);
    // The bought trench is a placed object now: the next one may not cut into it.
    ShowDefence(SurvivalShopObjects::Trench);
    // Only 0.4 away from the trench just bought at 12, so the overlap is with that one and not
    // with the level's.
    trench->transform()->SetPosition({12.4f, DraggableObject::kTrenchLineY, 0});
    Step();
    EXPECT_TRUE(trench->illegalPlacement);
}

TEST_F(ShopTest, OtherDefencesAreNeverIllegalAndBecomeRealWherePut) {
    OpenSurvival();
    money->funds = 1000;
    struct Case {
        const char* name;
        // Null where no such check is made; the price and the hiding are still tested.
        const char* leaves;  // a component of what the purchase leaves
    } cases[] = {{SurvivalShopObjects::Sandbags, "Cover"},
                 {SurvivalShopObjects::Wire, "Entanglement"},
                 {SurvivalShopObjects::Bunker, nullptr},
                 {SurvivalShopObjects::Mines, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurvivalPlacableObject* d = ShowDefence(c.name);
        ASSERT_TRUE(d);
        const float x = LevelForScene(Scenes::Survival).trenches.at(0).x;
        // The x is that of the level's trench, the spot where a shop trench is refused.
        d->transform()->SetPosition({x, -0.5f, 0});  // on the level's trench: fine for anything else
        Step();
        EXPECT_FALSE(d->illegalPlacement);
        // Noted anew for each defence, since the funds shrink from one case to the next.
        const int before = money->funds;
        d->BuyPlaceableObject();
        Step();
        EXPECT_EQ(money->funds, before - d->price);
        EXPECT_FALSE(d->gameObject()->activeSelf());
        if (c.leaves) {
            EXPECT_NE(scene->Find(c.leaves), nullptr);
        }
    }
}

// An enemy foot soldier wades through the wire at a fraction of his pace and walks on at his own after.
TEST_F(ShopTest, WireSlowsAnEnemySoldierOnlyWhileHeIsInIt) {
    OpenSurvival();
    money->funds = 1000;
    SurvivalPlacableObject* wire = ShowDefence(SurvivalShopObjects::Wire);
    wire->transform()->SetPosition({6, -1, 0});
    Step();
    wire->BuyPlaceableObject();
    Step();
    ASSERT_FALSE(director->enemiesToSpawn.empty());
    // The soldier is taken from the director's own list of enemies, so he has the pace of a real
    // one. He starts at x 9 and walks left towards the wire at 6.
    GameObject* rifleman = director->enemiesToSpawn.back().riflemen.at(0).get();
    ASSERT_TRUE(rifleman);
    GameObject* soldier = scene->Instantiate(rifleman, {9, -0.8f, 0}, 0);
    Step();
    // Measures over a quarter second, counted positive to the left. Measuring moves him on, so
    // each call must start where the whole stretch lies on the same ground.
    auto pace = [&] {
        const float x0 = soldier->transform()->position().x;
        StepSeconds(0.25f);
        return (x0 - soldier->transform()->position().x) / 0.25f;
    };
    const float before = pace();
    // He must really be walking, or the loops below, which wait for him to pass a point, would
    // never end.
    ASSERT_GT(before, 0.1f);
    while (soldier->transform()->position().x > 6.2f) Step();
    const float inside = pace();
    // In the wire he keeps 0.35 of his pace. Both tolerances are a twentieth of the free pace: at
    // a pace of 1 the result may lie between 0.30 and 0.40.
    EXPECT_NEAR(inside, before * 0.35f, before * 0.05f);
    while (soldier->transform()->position().x > 4.5f) Step();
    // Past 4.5 he has left the wire and the full pace is back, so the slowing leaves no trace.
    EXPECT_NEAR(pace(), before, before * 0.05f);
}

TEST_F(ShopTest, ADraggedTrenchStaysOnTheTrenchLineWhateverTheFingersHeight) {
    OpenSurvival();
    SurvivalPlacableObject* trench = ShowDefence(SurvivalShopObjects::Trench);
    // The heights lie well below, near and well above the line, so the trench's y cannot match by
    // following the finger.
    for (float fingerY : {-3.5f, -0.7f, 0.4f, 2.5f}) {
        SCOPED_TRACE(fingerY);
        // Read again in each round, because the trench has moved 2 to the right in the one before.
        const Vector3 at = trench->transform()->position();
        const Vector2 from = ScreenOf({at.x, at.y, 0});
        const Vector2 to = ScreenOf({at.x + 2, fingerY, 0});
        Swipe(from, to);
        // The x goes to pixels and back, so a small difference is allowed. The height is set to
        // the line and must match it.
        EXPECT_NEAR(trench->transform()->position().x, at.x + 2, 1e-3);
        EXPECT_FLOAT_EQ(trench->transform()->position().y, DraggableObject::kTrenchLineY);
    }
}

// While a shop object is dragged the view holds still; a drag that starts on the field beside it
// scrolls the view and leaves the object where it stands.
TEST_F(ShopTest, DraggingAShopObjectHoldsTheViewWhileTouchingTheFieldScrollsIt) {
    OpenSurvival();
    cam->GetComponent<CameraController>()->MoveTo(10);
    GameObject* bags = ShowDefence(SurvivalShopObjects::Sandbags)->gameObject();
    const float camX = CameraX();
    const Vector3 at = bags->transform()->position();
    // Slightly above the object's position, so that the press lands on its picture.
    const Vector2 on = ScreenOf(at + Vector3{0, 0.2f, 0});
    // The gesture is written out instead of using Swipe because the flag has to be checked in each
    // frame of the drag.
    Input::PointerPressed(on);
    Step();
    for (int i = 1; i <= 10; ++i) {
        Input::PointerMoved(on + Vector2{-30.0f * float(i), 0});
        Step();
        EXPECT_TRUE(gm->isBeingDragged);
    }
    Input::PointerReleased(on + Vector2{-300, 0});
    Step();
    // Letting go must clear the flag. As long as it is set the view does not scroll.
    EXPECT_FALSE(gm->isBeingDragged);
    EXPECT_FLOAT_EQ(CameraX(), camX) << "the view held still";
    const Vector3 moved = bags->transform()->position();
    EXPECT_LT(moved.x, at.x - 2);
    // Beside it, on the field: the view scrolls, the object stays.
    const Vector2 beside = ScreenOf(moved + Vector3{3, 0.2f, 0});
    Swipe(beside, beside + Vector2{-300, 0});
    // Pulling the field 300 pixels to the left moves the camera to the right. The sandbags keep
    // their exact position in the world although they shift on the screen.
    EXPECT_GT(CameraX(), camX + 2);
    EXPECT_EQ(bags->transform()->position(), moved);
}

}  // namespace
