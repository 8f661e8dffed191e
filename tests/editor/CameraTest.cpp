// The drag-to-scroll camera in each kind of scene, its limits, the edge zones that scroll it while a
// ghost is held against them, and the small components that travel with it or stop it.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "battle/GameManager.h"
#include "editor/CinematicModeBtn.h"
#include "editor/CloseWindowBtn.h"
#include "editor/FollowCamera.h"
#include "editor/MoveCameraLeft.h"
#include "editor/MoveCameraRight.h"
#include "platform/Time.h"

namespace {

constexpr int kCampaignBattle = 5;

class CameraBranches : public EditorFixture {};

// Dragging far to the left and far to the right stops at the limits of each branch: the camera's centre
// in the editor, the view's edges in survival and campaign battles.
TEST_F(CameraBranches, DraggingNeverLeavesTheLimits) {
    struct Case {
        int scene;
        bool viewEdges;
    } cases[] = {{Scenes::EditorBattlefield, false}, {Scenes::Survival, true}, {kCampaignBattle, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        controller->limitsBoundTheView = c.viewEdges;
        const float half = c.viewEdges ? cam->WorldWidth() / 2 : 0;
        // Eight swipes of a whole screen to the left carry the view 80 units right, past the limit.
        for (int i = 0; i < 8; ++i) Swipe({1200, 300}, {80, 300});
        EXPECT_FLOAT_EQ(CameraX(), 62.5f - half);
        for (int i = 0; i < 8; ++i) Swipe({80, 300}, {1200, 300});
        EXPECT_FLOAT_EQ(CameraX(), -1 + half);
    }
}

TEST_F(CameraBranches, TheViewFollowsTheFinger) {
    Open(Scenes::EditorBattlefield);
    controller->MoveTo(10);
    Swipe({900, 300}, {500, 300});  // 400 pixels of a 720-pixel-high screen showing 9 world units
    EXPECT_NEAR(CameraX(), 15, 1e-4);
}

// What holds the camera still: in the editor a held ghost (the edge zones scroll it then), in survival a
// dragged shop object or the pointer on the UI; a campaign battle knows neither.
TEST_F(CameraBranches, EachBranchHoldsStillForItsOwnReasons) {
    struct Case {
        const char* name;
        int scene;
        bool moves;
        void (*hold)(EditorFixture&, CameraController*);
    } cases[] = {
        {"editor, ghost held", Scenes::EditorBattlefield, false,
         [](EditorFixture&, CameraController* c) { c->customLevelManager->isBeingHeld = true; }},
        {"editor, free", Scenes::EditorBattlefield, true, [](EditorFixture&, CameraController*) {}},
        {"survival, shop drags", Scenes::Survival, false,
         [](EditorFixture&, CameraController* c) {
             c->gameManager = c->scene()->CreateObject("GameManager")->AddComponent<GameManager>();
             c->gameManager->isBeingDragged = true;
         }},
        {"survival, free", Scenes::Survival, true, [](EditorFixture&, CameraController*) {}},
        {"campaign, a ghost flag means nothing", kCampaignBattle, true,
         [](EditorFixture&, CameraController* c) {
             c->customLevelManager = c->scene()->CreateObject("M")->AddComponent<CustomLevelManager>();
             c->customLevelManager->isBeingHeld = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.scene);
        controller->MoveTo(10);
        if (manager) controller->customLevelManager = manager;
        c.hold(*this, controller);
        Swipe({900, 300}, {500, 300});
        EXPECT_EQ(CameraX() != 10, c.moves) << CameraX();
    }
}

TEST_F(CameraBranches, SurvivalHoldsStillWhileThePointerIsOnTheUIButACampaignDoesNotStartOnIt) {
    for (int index : {Scenes::Survival, kCampaignBattle}) {
        SCOPED_TRACE(index);
        Open(index);
        controller->MoveTo(10);
        GameObject* panel = Box("Panel", {640, 300}, {1280, 200});
        panel->AddComponent<Image>();
        Swipe({900, 300}, {500, 300});  // begins on the panel: neither moves
        EXPECT_EQ(CameraX(), 10);
        // Begins on the field and crosses the panel: survival stops while the pointer is on it.
        Press({900, 600});
        Input::PointerMoved({500, 600});
        Step();
        const float before = CameraX();
        Input::PointerMoved({300, 300});
        Step();
        Release({300, 300});
        EXPECT_NEAR(before, 15, 1e-4);
        if (index == Scenes::Survival)
            EXPECT_EQ(CameraX(), before);
        else
            EXPECT_NEAR(CameraX(), 17.5f, 1e-4);
    }
}

// A ghost held against an edge scrolls the view at 3.5 units a second until the limit; letting go of it
// stops the scroll.
TEST_F(CameraBranches, AGhostHeldAgainstAnEdgeScrollsTheView) {
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        Open(Scenes::EditorBattlefield);
        controller->MoveTo(20);
        GameObject* zone =
            scene->CreateObject(direction > 0 ? "MoveCameraRight" : "MoveCameraLeft", cam->transform());
        zone->AddComponent<Rigidbody2D>();
        zone->AddComponent<BoxCollider2D>()->size = {1, 9};
        CameraEdgeZone* edge = nullptr;
        if (direction > 0)
            edge = zone->AddComponent<MoveCameraRight>();
        else
            edge = zone->AddComponent<MoveCameraLeft>();
        // The ghost rides with the camera at the screen's edge, as a held one under a still finger does.
        GameObject* ghost = scene->CreateObject("Ghost", cam->transform());
        ghost->tag = Tags::ObjectToPlace;
        ghost->layer = Layers::ObjectToPlace;
        ghost->AddComponent<BoxCollider2D>()->size = {1, 1};
        ghost->transform()->SetLocalPosition({direction * (cam->WorldWidth() / 2 - 0.3f), 0, 10});
        manager->isBeingHeld = true;
        Step(3);
        const float start = CameraX();
        StepSeconds(2);
        EXPECT_NEAR(CameraX() - start, direction * 7, 0.1f);
        StepSeconds(20);
        EXPECT_FLOAT_EQ(CameraX(), direction > 0 ? 62.5f : -1);
        controller->MoveTo(20);
        manager->isBeingHeld = false;
        Step(2);
        EXPECT_FALSE(edge->moveCamera);
        EXPECT_FLOAT_EQ(CameraX(), 20);
    }
}

class SmallCameraParts : public EditorFixture {};

TEST_F(SmallCameraParts, FollowCameraStandsUnderTheCamera) {
    Open(Scenes::EditorBattlefield);
    controller->MoveTo(12);
    GameObject* g = Make("Backdrop", {3, 3, 5});
    g->AddComponent<FollowCamera>();
    Step();
    EXPECT_EQ(g->transform()->position(), (Vector3{12, 0, 0}));
}

TEST_F(SmallCameraParts, CinematicModeHidesAllButItselfAndShowsOnlyWhatItHid) {
    Open(kCampaignBattle);
    GameObject* bar = Box("Bar", {640, 60}, {1280, 100});
    GameObject* hidden = Box("AlreadyHidden", {100, 600}, {50, 50});
    hidden->SetActive(false);
    GameObject* corner = Box("Corner", {1200, 680}, {150, 60});
    GameObject* sibling = Box("Sibling", {1100, 680}, {50, 50}, corner->transform());
    GameObject* button = Box("Cinematic", {1220, 680}, {50, 50}, corner->transform());
    auto* image = button->AddComponent<Image>();
    auto* cine = button->AddComponent<CinematicModeBtn>();
    cine->_canvas = canvas;
    Sprite on = SpriteNamed("ui/icon/sound_on"), off = SpriteNamed("ui/icon/sound_off");
    cine->turnedOn = on;
    cine->turnedOff = off;
    cine->CinematicModeBtnClicked();
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(sibling->activeSelf());
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_EQ(image->sprite, off);
    cine->CinematicModeBtnClicked();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(sibling->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(image->sprite, on);
}

TEST_F(SmallCameraParts, AnOpenWindowStopsTheCamera) {
    Open(kCampaignBattle);
    GameObject* window = Box("Window", {640, 360}, {300, 300});
    window->SetActive(false);
    auto* btn = Make("WindowButton")->AddComponent<CloseWindowBtn>();
    btn->objectToSetInactive = window;
    btn->cameraController = controller;
    btn->OpenBtn();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(controller->enabled());
    btn->OpenBtn();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(controller->enabled());
    btn->OpenBtn();
    btn->CloseBtn();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(controller->enabled());
}

}  // namespace

namespace {

class EditorBattlefieldCamera : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAllScenes();
    }
};

// The editor battlefield's camera stops where its length says: 62.5 for the huge field (far end 66).
TEST_F(EditorBattlefieldCamera, StopsAtTheLimitOfTheLevelsLength) {
    const float maxX[] = {3, 16.5f, 28, 62.5f};
    for (int length = 0; length < 4; ++length) {
        SCOPED_TRACE(length);
        CustomLevelManager::levelLength = length;
        scene = SceneManager::LoadSceneImmediate(Scenes::EditorBattlefield);
        Step();
        auto* c = Camera::main()->GetComponent<CameraController>();
        EXPECT_FALSE(c->limitsBoundTheView);
        EXPECT_EQ(c->minX, -1);
        EXPECT_EQ(c->maxX, maxX[length]);
        c->MoveTo(1000);
        EXPECT_EQ(Camera::main()->transform()->position().x, maxX[length]);
    }
}

}  // namespace
