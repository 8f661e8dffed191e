// Placing and moving objects on the editor battlefield: every placeable object's template and its round
// trip through a saved level, red and green by exact box overlap, trench ghosts on the trench line, tap
// versus scroll on a placed object, the ghost that Play removes, the build menu, and what Play makes of
// placed objects.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EditorFixture.h"
#include "battle/Trench.h"
#include "editor/CustomLevelTutorialManager.h"
#include "editor/CustomMenuButton.h"
#include "editor/DesignLevelButton.h"
#include "editor/LevelDataString.h"
#include "editor/ObjectToPlace.h"
#include "editor/ObjectToReposition.h"
#include "editor/PlaceableObjects.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveSystem.h"
#include "platform/Render.h"
#include "scenes/BattleScene.h"
#include "scenes/EditorPlacement.h"

namespace {

constexpr float kPixel = 1.0f / 30;  // world units of one pixel of the battlefield's art

// The editor battlefield as the game builds it, with its templates and build menu.
class EditorBattlefield : public SceneFixture {
protected:
    SaveLoadManager* saves = nullptr;
    CustomLevelManager* manager = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAllScenes();
        CustomLevelManager::levelLength = 3;  // room for every object
        scene = SceneManager::LoadSceneImmediate(Scenes::EditorBattlefield);
        Step();
        saves = scene->FindObjectOfType<SaveLoadManager>();
        manager = scene->FindObjectOfType<CustomLevelManager>();
        ASSERT_TRUE(saves && manager);
    }
    Camera* cam() const { return Camera::main(); }
    Vector2 ScreenOf(Vector3 world) const { return cam()->WorldToScreenPoint(world); }
    GameObject* Template(int index) const { return saves->placeableObjects[size_t(index)].get(); }
    // A placed object of the table, as Yes or a loaded level creates it; registered once it has started.
    GameObject* Place(int index, Vector3 at) {
        GameObject* g = Instantiate(Template(index), at, 0);
        Step();
        return g;
    }
    // The ghost an object button creates, as a player's tap on the button does.
    GameObject* Ghost(int index) {
        auto row = PlaceableAt(index);
        GameObject* button = scene->Find(PlacementObjects::ObjectButtonPrefix + std::string(row->name));
        button->GetComponent<CustomMenuButton>()->MenuButtonClicked();
        Step();
        return manager->currentSelectedObject.get();
    }
    void Press(Vector2 p) {
        Input::PointerPressed(p);
        Step();
    }
    void MoveTo(Vector2 p) {
        Input::PointerMoved(p);
        Step();
    }
    void Release(Vector2 p) {
        Input::PointerReleased(p);
        Step();
    }
    bool Placed(const GameObject* g) const { return ContainsRef(SaveLoadManager::objectsPlaced, g); }
};

TEST_F(EditorBattlefield, EveryTemplateCarriesItsOwnIndexAHandleAndAGhost) {
    std::set<std::string> ghostNames;
    for (const PlaceableObject& o : PlaceableObjectTable()) {
        SCOPED_TRACE(o.name);
        GameObject* t = Template(o.index);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->GetComponent<SaveSystem>());
        EXPECT_EQ(t->GetComponent<SaveSystem>()->saveManagerObjectID, o.index);
        ObjectToReposition* handle = nullptr;
        for (Transform* c : t->transform()->children())
            if (auto* h = c->gameObject()->GetComponent<ObjectToReposition>()) handle = h;
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->gameObject()->layer, Layers::ObjectToReposition);
        ASSERT_TRUE(handle->objectToSpawn);
        EXPECT_EQ(handle->objectToSpawn->GetComponent<ObjectToPlace>()->objectToSpawn.get(), t);
        ghostNames.insert(handle->objectToSpawn->name);
    }
    // The four trench looks carry the names their ghosts are known by, the snow one with its space.
    for (const char* n : {"TrenchCustomLevelNormalSelected", "TrenchCustomLevelSnowSelected ",
                          "TrenchCustomLevelSandSelected", "TrenchCustomLevelSwampSelected"})
        EXPECT_TRUE(ghostNames.count(n)) << n;
    for (int skipped = 81; skipped <= 84; ++skipped) EXPECT_FALSE(PlaceableAt(skipped));
}

// Every placeable object saved and loaded again comes back as the same object at the same rounded place.
TEST_F(EditorBattlefield, EveryPlaceableObjectRoundTripsThroughASavedLevel) {
    std::vector<PlacedObject> expected;
    float x = -0.497f;
    for (const PlaceableObject& o : PlaceableObjectTable()) {
        const float y = IsTrenchKind(o.kind) ? -0.2f : -1.125f + 0.0371f * float(o.index);
        Place(o.index, {x, y, 0});
        expected.push_back({o.index, *level_data::ParseCoordinate(level_data::FormatCoordinate(x)),
                            *level_data::ParseCoordinate(level_data::FormatCoordinate(y))});
        x += 1.8613f;
    }
    ASSERT_EQ(SaveLoadManager::objectsPlaced.size(), PlaceableObjectTable().size());
    saves->SaveLevel("Save02", "Every object");
    saves->LoadLevel("Save02");
    Step(2);
    EXPECT_EQ(SaveLoadManager::PlacedObjects(), expected);
    // The copies are the real placed objects again: they can be picked up.
    for (auto& ref : SaveLoadManager::objectsPlaced) EXPECT_TRUE(ref->activeInHierarchy());
}

// The worked example of a saved level: an enemy trench on the trench line and a mine.
TEST_F(EditorBattlefield, TheHillSixtyLevelOpensWithBothItsObjects) {
    PlayerPrefs::SetString("Save03", "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2#12,20,1.12");
    saves->LoadLevel("Save03");
    Step(2);
    EXPECT_EQ(SaveLoadManager::PlacedObjects(),
              (std::vector<PlacedObject>{{5, 12.35f, -0.2f}, {12, 20, 1.12f}}));
    EXPECT_TRUE(scene->Find("EnemyTrenchCustomLevel(Clone)"));
    EXPECT_TRUE(scene->Find("LandmineCustomLevel(Clone)"));
    saves->LoadLevelOnline("0*1*250*1*1*1*0*0*1*0*0*1*2*1*#5,12.35,-0.2#12,20,1.12");
    Step(2);
    EXPECT_EQ(SaveLoadManager::PlacedObjects().size(), 2u);
}

// A ghost beside a placed box: touching edges and a pixel of overlap are red and Yes does nothing; a
// pixel clear is green and Yes places it.
TEST_F(EditorBattlefield, AGhostIsRedWhereItsBoxTouchesAPlacedObject) {
    struct Case {
        const char* name;
        Vector2 at;  // the ghost's centre; its box is 2 x 1, the placed box spans x 3 to 5 and y -1 to 1
        bool legal;
    } cases[] = {
        {"touching the left edge", {2, 0}, false},        {"one pixel into it", {2 + kPixel, 0}, false},
        {"one pixel clear", {2 - kPixel, 0}, true},       {"touching the top", {4, 1.5f}, false},
        {"one pixel above it", {4, 1.5f + kPixel}, true}, {"far away", {-5, 0}, true},
    };
    GameObject* wall = Make("PlacedWall", {4, 0, 0});
    wall->layer = Layers::ObjectPlaced;
    wall->AddComponent<BoxCollider2D>()->size = {2, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ghost = Ghost(12);
        ASSERT_TRUE(ghost);
        auto* box = ghost->GetComponent<BoxCollider2D>();
        box->size = {2, 1};
        box->offset = {0, 0};
        ghost->transform()->SetPosition({c.at.x, c.at.y, 0});
        Step(2);
        auto* place = ghost->GetComponent<ObjectToPlace>();
        EXPECT_EQ(place->illegalPlacement, !c.legal);
        EXPECT_EQ(place->spriteRenderer->color, c.legal ? (Color{0, 1, 0, 1}) : (Color{1, 0, 0, 1}));
        const size_t before = SaveLoadManager::objectsPlaced.size();
        place->yesButton->Click();
        Step(2);
        EXPECT_EQ(SaveLoadManager::objectsPlaced.size(), before + (c.legal ? 1 : 0));
        EXPECT_EQ(bool(manager->currentSelectedObject), !c.legal);
        if (c.legal) {
            // The new object's own box now stands there; clear it away for the next case.
            Destroy(SaveLoadManager::objectsPlaced.back().get());
            SaveLoadManager::objectsPlaced.pop_back();
        } else {
            place->noButton->Click();
        }
        Step();
        EXPECT_FALSE(manager->currentSelectedObject);
    }
}

// Dragged, a trench ghost keeps to the trench line whatever the finger's height; anything else follows
// the finger both ways.
TEST_F(EditorBattlefield, TrenchGhostsStayOnTheTrenchLineWhileDragged) {
    for (const PlaceableObject& o : PlaceableObjectTable()) {
        if (o.index > 8) break;  // the trenches and a few others
        SCOPED_TRACE(o.name);
        GameObject* ghost = Ghost(o.index);
        ASSERT_TRUE(ghost);
        const Vector3 start = ghost->transform()->position();
        // Grab it by a point inside its box, then drag up and to the right.
        auto* box = ghost->GetComponent<BoxCollider2D>();
        const Vector3 grip{start.x + box->offset.x, start.y + box->offset.y, 0};
        Press(ScreenOf(grip));
        EXPECT_TRUE(manager->isBeingHeld);
        for (float dy : {1.5f, -2.0f, 2.2f}) {
            MoveTo(ScreenOf({grip.x + 1, grip.y + dy, 0}));
            const Vector3 at = ghost->transform()->position();
            EXPECT_NEAR(at.x, start.x + 1, 1e-3);
            if (IsTrenchKind(o.kind))
                EXPECT_FLOAT_EQ(at.y, -0.2f);
            else
                EXPECT_NEAR(at.y, start.y + dy, 1e-3);
        }
        Release(ScreenOf({grip.x + 1, grip.y, 0}));
        EXPECT_FALSE(manager->isBeingHeld);
        ghost->GetComponent<ObjectToPlace>()->noButton->Click();
        Step();
    }
    // The four trench looks are known by their exact names: without its space the snow one is not.
    EXPECT_TRUE(ObjectToPlace::IsTrenchGhostName("TrenchCustomLevelSnowSelected (Clone)"));
    EXPECT_FALSE(ObjectToPlace::IsTrenchGhostName("TrenchCustomLevelSnowSelected(Clone)"));
    EXPECT_TRUE(ObjectToPlace::IsTrenchGhostName("TrenchCustomLevelSwampSelected(Clone)"));
}

// A tap on a placed object picks it up; a swipe that scrolls the view 0.05 or more and ends on it does
// not, nor does a tap while the pause menu is open or after Play.
TEST_F(EditorBattlefield, ATapPicksAPlacedObjectUpAndAScrollDoesNot) {
    struct Case {
        const char* name;
        float swipe;  // pixels the finger moves between press and release
        void (*before)(CustomLevelManager&);
        bool picked;
    } cases[] = {
        {"a tap", 0, [](CustomLevelManager&) {}, true},
        {"a finger that trembles", 4, [](CustomLevelManager&) {}, true},
        {"a scroll of 0.1", 8, [](CustomLevelManager&) {}, false},
        {"a long scroll", 120, [](CustomLevelManager&) {}, false},
        {"the pause menu open", 0, [](CustomLevelManager& m) { m.pauseMenuButtonClicked = true; }, false},
        {"after Play", 0, [](CustomLevelManager& m) { m.playButtonClickedRepositionCheck = true; }, false},
        // The tap belongs to the dialog over the object (a save slot, say), not to the object.
        {"a dialog over it", 0, [](CustomLevelManager& m) { m.scene()->Find("SaveDialog")->SetActive(true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->pauseMenuButtonClicked = manager->playButtonClickedRepositionCheck = false;
        scene->Find("SaveDialog")->SetActive(false);
        cam()->GetComponent<CameraController>()->MoveTo(10);
        Step();
        Ref<GameObject> bunker = Place(6, {10, -0.5f, 0});
        ASSERT_TRUE(Placed(bunker.get()));
        c.before(*manager);
        const Vector2 p = ScreenOf({10, 0, 0});
        Press(p);
        if (c.swipe > 0) MoveTo(p - Vector2{c.swipe, 0});
        Release(p - Vector2{c.swipe, 0});
        const float travel = std::fabs(cam()->transform()->position().x - 10);
        EXPECT_EQ(travel >= ObjectToReposition::kTapTravel, c.swipe > 6) << travel;
        Step();
        EXPECT_EQ(!bunker, c.picked);
        EXPECT_EQ(bool(manager->currentSelectedObject), c.picked);
        if (c.picked) {
            EXPECT_EQ(SaveLoadManager::objectsPlaced.size(), 0u);
            GameObject* ghost = manager->currentSelectedObject.get();
            EXPECT_EQ(ghost->name, "PlayerBunkerCustomLevelSelected(Clone)");
            EXPECT_EQ(ghost->transform()->position(), (Vector3{10, -0.5f, 0}));
            ghost->GetComponent<ObjectToPlace>()->noButton->Click();
        } else {
            RemoveRef(SaveLoadManager::objectsPlaced, bunker.get());
            Destroy(bunker.get());
        }
        Step();
    }
}

// While a ghost is on screen the handles are hidden, so nothing else can be picked up; Play removes the
// ghost and leaves the placed objects, whose handles show again.
TEST_F(EditorBattlefield, PlayRemovesAGhostStillOnScreen) {
    GameObject* trench = Place(0, {4, -0.2f, 0});
    GameObject* handle = trench->transform()->Find("Handle")->gameObject();
    GameObject* ghost = Ghost(7);
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(handle->activeSelf());
    manager->playButtonClickedObjectPlaceCheck = true;
    Step(2);
    EXPECT_FALSE(manager->currentSelectedObject.get() && manager->currentSelectedObject->activeInHierarchy());
    EXPECT_FALSE(scene->Find("EnemyBunkerCustomLevelSelected(Clone)"));
    EXPECT_TRUE(trench && Placed(trench));
    EXPECT_TRUE(handle->activeSelf());
}

// The build menu: one category open at a time; an object button closes the menu and puts its ghost in the
// middle of the view, in place of the ghost there was.
TEST_F(EditorBattlefield, TheBuildMenuOpensOneCategoryAndReplacesTheGhost) {
    auto category = [&](const char* name) { return scene->Find(name)->GetComponent<DesignLevelButton>(); };
    auto* trenches = category("CategoryTrenches");
    auto* units = category("CategoryPlayerUnits");
    manager->buildMenu->SetActive(true);
    trenches->ButtonClicked(0);
    EXPECT_TRUE(trenches->buttonClicked);
    auto shown = [&](const char* name) { return scene->Find(name)->activeInHierarchy(); };
    EXPECT_TRUE(shown("ObjectButtonTrenchCustomLevelNormal"));
    units->ButtonClicked(2);
    EXPECT_FALSE(trenches->buttonClicked);
    EXPECT_FALSE(shown("ObjectButtonTrenchCustomLevelNormal"));
    EXPECT_TRUE(shown("ObjectButtonPlayerTankCustomLevel"));
    units->ButtonClicked(2);
    EXPECT_FALSE(shown("ObjectButtonPlayerTankCustomLevel"));

    cam()->GetComponent<CameraController>()->MoveTo(20);
    Step();
    GameObject* placed = Place(10, {14, -1, 0});
    GameObject* handle = placed->transform()->Find("Handle")->gameObject();
    Ref<GameObject> first = Ghost(14);
    EXPECT_FALSE(manager->buildMenu->activeSelf());
    EXPECT_FALSE(handle->activeSelf());
    Ref<GameObject> second = Ghost(27);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "EnemyTankCustomLevelSelected(Clone)");
    EXPECT_FLOAT_EQ(second->transform()->position().x, 20);
    // The handles stay hidden under the new ghost, and come back when it goes.
    EXPECT_FALSE(handle->activeSelf());
    second->GetComponent<ObjectToPlace>()->noButton->Click();
    Step();
    EXPECT_TRUE(handle->activeSelf());
}

// At Play a placed unit becomes a real one of the level's army, a placed trench a trench with its
// controls; a bunker's picture gives way to the bunker.
TEST_F(EditorBattlefield, PlayMakesPlacedObjectsReal) {
    Place(0, {-3, -0.2f, 0});
    Place(23, {12, -0.8f, 0});
    GameObject* bunker = Place(7, {16, -0.5f, 0});
    EXPECT_FALSE(scene->Find("EnemyGermanRifleman(Clone)"));
    manager->playButtonClickedOnlyBunkerCheck = true;
    Step(2);
    GameObject* rifleman = scene->Find("EnemyGermanRifleman(Clone)");
    ASSERT_TRUE(rifleman);
    EXPECT_LT(rifleman->transform()->position().x, 12);  // already on its way
    EXPECT_TRUE(scene->Find("PlayerTrenchArea1"));
    EXPECT_TRUE(scene->Find("TrenchAttackButton1"));
    EXPECT_TRUE(scene->FindObjectOfType<Trench>()->isFirstTrench);
    EXPECT_FALSE(bunker->transform()->Find("Picture")->gameObject()->activeSelf());
    EXPECT_TRUE(scene->Find("EnemyGermanBunker(Clone)") || scene->Find("EnemyBunker(Clone)"));
    // Play does not take them off the list the temporary slot is written from.
    EXPECT_EQ(SaveLoadManager::objectsPlaced.size(), 3u);
}

}  // namespace

namespace {

// The editor's tour waits for an object button, a drag and a Yes (fitting or not): the build menu and
// the ghost tell it of each.
TEST_F(EditorBattlefield, TheTourHearsOfTheObjectButtonTheDragAndTheYes) {
    // The editor battlefield's own tour; only its flags are looked at here.
    auto* tour = scene->FindObjectOfType<CustomLevelTutorialManager>();
    ASSERT_TRUE(tour);
    tour->SetEnabled(false);
    GameObject* button =
        scene->Find(PlacementObjects::ObjectButtonPrefix + std::string("LandmineCustomLevel"));
    button->GetComponent<CustomMenuButton>()->customLevelTutorialManager = tour;
    GameObject* ghost = Ghost(12);
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(tour->clickedPlaceObjectButton);
    EXPECT_FALSE(tour->objectHasBeenDragged);
    auto* box = ghost->GetComponent<BoxCollider2D>();
    const Vector3 at = ghost->transform()->position();
    Press(ScreenOf({at.x + box->offset.x, at.y + box->offset.y, 0}));
    Release(ScreenOf({at.x + box->offset.x, at.y + box->offset.y, 0}));
    EXPECT_TRUE(tour->objectHasBeenDragged);
    // Over a placed object the Yes places nothing, and the tour hears of it all the same.
    Place(7, at);
    Step();
    ghost->GetComponent<ObjectToPlace>()->yesButton->Click();
    Step();
    EXPECT_TRUE(tour->objectHasBeenPlaced);
    EXPECT_TRUE(manager->currentSelectedObject);
}

}  // namespace

namespace {

// The battle screen's cinematic-mode button hides the rest of the screen and brings it back.
TEST_F(EditorBattlefield, CinematicModeHidesTheBattleScreen) {
    GameObject* funds = scene->Find("FundsPanel");
    GameObject* button = scene->Find(PlacementObjects::CinematicModeButton);
    ASSERT_TRUE(funds && button);
    // The battle screen shows from Play on.
    scene->Find(BattleObjects::Canvas)->SetActive(true);
    ASSERT_TRUE(funds->activeInHierarchy() && button->activeInHierarchy());
    button->GetComponent<Button>()->Click();
    EXPECT_FALSE(funds->activeSelf());
    EXPECT_TRUE(button->activeSelf());
    button->GetComponent<Button>()->Click();
    EXPECT_TRUE(funds->activeSelf());
}

}  // namespace
