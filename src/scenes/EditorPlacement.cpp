// The editor's placeable objects as templates. Every placed object has the same shape, whatever it is:
//
//   root (SaveSystem with its index, CustomLevelObject: what it becomes at Play)
//     Picture    what the designer sees
//     Footprint  its box on the layer of placed objects, which a ghost may not touch
//     Handle     its box on the layer of handles, with ObjectToReposition, which picks it up again
//
// and its ghost is a root tagged and layered as a ghost, with the same box, a tinted picture and its own
// Yes and No buttons on a canvas that floats above it.
#include "scenes/EditorPlacement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "editor/CinematicModeBtn.h"
#include "editor/CloseWindowBtn.h"
#include "editor/CustomLevelManager.h"
#include "editor/CustomLevelObject.h"
#include "editor/CustomMenuButton.h"
#include "editor/DesignLevelButton.h"
#include "editor/MoveCameraLeft.h"
#include "editor/MoveCameraRight.h"
#include "editor/ObjectToPlace.h"
#include "editor/ObjectToReposition.h"
#include "editor/PlaceableObjects.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveSystem.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "scenes/BattleScene.h"
#include "scenes/BattleTrenches.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/EditorTemplates.h"
#include "scenes/FireSupportTemplates.h"
#include "scenes/ScreenKit.h"
#include "scenes/UnitTemplates.h"
#include "scenes/WorldAnchoredUI.h"
#include "units/AudioManager.h"

namespace {
using namespace BattlefieldLayout;

constexpr float kObjectStartY = -0.5f;       // world y a ghost of anything but a trench first appears at
constexpr float kTrenchBandHeight = 6.0f;    // world units: a trench's box covers the whole walking band
constexpr float kTrenchBandCentreY = -0.5f;  // world y of that band's middle
constexpr float kGhostButtonsAbove = 0.45f;  // world units between a ghost's box and its Yes and No
constexpr float kEdgeZoneWidth = 1.2f;       // world units at each side of the view
constexpr float kBaseScale = 1.35f;          // a base is drawn this much larger than a bunker
constexpr int kPictureOrder = 1200;          // placed pictures draw among the units
constexpr int kGhostOrder = 1650;            // ghosts over everything on the field
constexpr Color kGhostTint{0, 1, 0, 1};

constexpr const char* kTerrain[] = {"mud", "grass", "snow", "desert"};

// Makes an object that serves as a pattern for copies: marked as a template and inactive, so it
// does not take part in the scene itself.
GameObject* NewTemplate(Scene& s, const std::string& name, Vector3 at) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(at);
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

const std::string& ArmyOf(const LevelDesc& L, Side side) {
    return side == Side::Enemy ? L.enemyArmy : L.playerArmy;
}

// The picture a placeable object is known by, on its button and as its ghost.
std::string PictureOf(const PlaceableObject& o, const LevelDesc& L) {
    const std::string& army = ArmyOf(L, o.side);
    switch (o.kind) {
        case PlaceableKind::PlayerTrench:
        case PlaceableKind::ForwardTrench:
        case PlaceableKind::EnemyTrench:
            // The look is used directly as an index, so the order of kTerrain has to follow the
            // values of the look enumeration.
            return std::string("trench/") + kTerrain[int(o.look)];
        case PlaceableKind::Bunker:
        case PlaceableKind::Base:
            return "bunker/" + army;
        case PlaceableKind::Wire:
            return "wire";
        case PlaceableKind::Sandbags:
            return "sandbags";
        case PlaceableKind::Landmine:
            return "fire/mine";
        case PlaceableKind::Unit:
            // A tank has a picture of its own; foot units are shown by the first frame of their
            // idle animation.
            if (o.unitKind == kTank) return "tank/" + army;
            return "soldier/" + army + "/" + UnitArtKind(army, o.unitKind) + "/idle/0";
        case PlaceableKind::Truck:
            return "truck/" + army;
        case PlaceableKind::Flamethrower:
            return "soldier/" + army + "/flamethrower/idle/0";
        case PlaceableKind::Mortar:
            return "soldier/" + army + "/mortar/idle/0";
        case PlaceableKind::Sentry:
            return "soldier/" + army + "/sentry/idle/0";
        case PlaceableKind::ArtilleryStrike:
        case PlaceableKind::HeavyStrike:
            return "target";
        case PlaceableKind::GasCloud:
            return "gassymbol";
        case PlaceableKind::Flare:
            return "fire/flare";
    }
    return "target";
}

// The English name on the object's button.
std::string LabelOf(const PlaceableObject& o) {
    switch (o.kind) {
        case PlaceableKind::PlayerTrench:
            return std::string("Trench (") + kTerrain[int(o.look)] + ")";
        case PlaceableKind::ForwardTrench:
            return "Forward trench";
        case PlaceableKind::EnemyTrench:
            return "Enemy trench";
        case PlaceableKind::Bunker:
            return o.side == Side::Enemy ? "Enemy bunker" : "Bunker";
        case PlaceableKind::Base:
            return o.side == Side::Enemy ? "Enemy base" : "Base";
        case PlaceableKind::Wire:
            return "Barbed wire";
        case PlaceableKind::Sandbags:
            return "Sandbags";
        case PlaceableKind::Landmine:
            return o.side == Side::Enemy ? "Enemy mine" : "Mine";
        case PlaceableKind::Unit: {
            const char* kinds[] = {"Rifleman", "Assault", "Machine gun", "Special", "Tank"};
            // A kind outside 0 to 4 takes the nearest label, so the array is not read past its
            // ends.
            return kinds[std::clamp(o.unitKind, 0, 4)];
        }
        case PlaceableKind::Truck:
            return "Truck";
        case PlaceableKind::Flamethrower:
            return "Flamethrower";
        case PlaceableKind::Mortar:
            return "Mortar";
        case PlaceableKind::Sentry:
            return "Sentry";
        case PlaceableKind::ArtilleryStrike:
            return "Artillery";
        case PlaceableKind::HeavyStrike:
            return "Heavy strike";
        case PlaceableKind::GasCloud:
            return "Gas";
        case PlaceableKind::Flare:
            return "Flare";
    }
    return "";
}

// A collider's rectangle relative to its object. BoxOf works it out once, and the placed object's
// footprint and handle, the ghost and the height of the ghost's buttons all use the same one.
struct Box {
    Vector2 offset;  // from the root's position
    Vector2 size;
};

// A trench's box covers its cut over the whole walking band, so nothing stands inside a trench; anything
// else's box is its picture's.
Box BoxOf(const PlaceableObject& o, Sprite sp, float rootY) {
    if (IsTrenchKind(o.kind)) {
        float w = TrenchDrawnWidth(o.look) * kTrenchCutShare;
        // Subtracting rootY cancels the root's own height, so the box spans world y -3.5 to 2.5
        // wherever the trench line lies.
        return {{0, kTrenchBandCentreY - rootY}, {w, kTrenchBandHeight}};
    }
    // Without a usable picture the object still gets a box of one unit, standing on the root, so
    // that it can be picked up and blocks ghosts. The scale test also prevents a division by zero
    // just below.
    if (!sp || !sp->image || sp->pixelsPerUnit <= 0) return {{0, 0.5f}, {1, 1}};
    float w = float(sp->image->w) / sp->pixelsPerUnit, h = float(sp->image->h) / sp->pixelsPerUnit;
    // The base's picture is scaled by the same factor, here for the box and in Picture and the
    // ghost for the drawing; change them together, or box and picture no longer match.
    if (o.kind == PlaceableKind::Base) w *= kBaseScale, h *= kBaseScale;
    // The offset runs from the pivot to the picture's middle. A picture of 120 by 60 pixels at 100
    // per unit is 1.2 by 0.6; with pivotY 0 the middle lies 0.3 above the root, and with 0.5 it
    // lies on the root.
    return {{(0.5f - sp->pivotX) * w, (0.5f - sp->pivotY) * h}, {w, h}};
}

BoxCollider2D* AddBox(GameObject* g, const Box& b) {
    auto* c = g->AddComponent<BoxCollider2D>();
    c->offset = b.offset;
    c->size = b.size;
    // As a trigger the box reports overlaps without pushing anything.
    c->isTrigger = true;
    return c;
}

// The design picture of a placed object, under its root.
GameObject* Picture(Scene& s, GameObject* root, const PlaceableObject& o, const LevelDesc& L, Sprite sp) {
    const Vector3 at = root->transform()->position();
    if (IsTrenchKind(o.kind)) {
        // The trench picture is handed just the x position, because its height comes from the
        // trench builder and not from the root.
        SpriteRenderer* tr = BuildTrenchPicture(s, root->transform(), "Picture", at.x, o.look,
                                                o.kind == PlaceableKind::EnemyTrench);
        return tr->gameObject();
    }
    GameObject* g = s.CreateObject("Picture", root->transform());
    g->transform()->SetPosition(at);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = sp;
    sr->sortingOrder = kPictureOrder;
    // Objects of the enemy's side are mirrored; the ghost does the same, so a piece does not turn
    // round when it is placed.
    sr->flipX = o.side == Side::Enemy;
    if (o.kind == PlaceableKind::Base) g->transform()->SetLocalScale({kBaseScale, kBaseScale, 1});
    (void)L;
    return g;
}

// What the battle brings in at the object's place when Play is pressed, for the kinds that are a copy
// of a battle template.
GameObject* BattleTemplate(Scene& s, UnitTemplates& lib, const PlaceableObject& o, const LevelDesc& L,
                           AudioManager* audio) {
    const std::string& army = ArmyOf(L, o.side);
    switch (o.kind) {
        // The editor's own bunker, whose gun waits for Play, and base, which fights with a tank's guns and
        // is never removed when its hit points run out.
        case PlaceableKind::Bunker:
            return EditorTemplates::Bunker(s, lib, o.side, army);
        case PlaceableKind::Base:
            return EditorTemplates::Base(s, lib, o.side, army);
        case PlaceableKind::Landmine:
            // The template receives the side opposite to the mine's owner: an enemy mine is built
            // with Side::Player.
            return BuildLandmineTemplate(s, o.side == Side::Enemy ? Side::Player : Side::Enemy, audio);
        case PlaceableKind::Unit:
            return lib.Unit(o.side, army, o.unitKind);
        case PlaceableKind::Truck:
            return lib.Truck(o.side, army);
        case PlaceableKind::Flamethrower:
            return lib.Flamethrower(o.side, army);
        case PlaceableKind::Mortar:
            return lib.Mortar(o.side, army);
        case PlaceableKind::Sentry:
            // The sentry template depends on the army alone; unlike the other weapons it is not
            // told the side.
            return lib.Sentry(army);
        case PlaceableKind::ArtilleryStrike:
            return BuildArtilleryShellTemplate(s, audio);
        case PlaceableKind::HeavyStrike:
            return BuildHeavyStrikeTemplate(s, audio);
        case PlaceableKind::GasCloud:
            return BuildGasCloudTemplate(s);
        case PlaceableKind::Flare:
            return BuildFlareTemplate(s, audio);
        default:
            // Reached by wire and sandbags, for which objectAtPlay stays null. Trenches do not
            // come here, since BuildPlaceable gives them buildAtPlay instead.
            return nullptr;
    }
}

// Trenches become real at Play through the battle's own trench builder. The player trench nearest the
// player's end is the first one, which offers no retreat.
std::function<void(Scene&, Vector3)> TrenchAtPlay(const PlaceableObject& o, const LevelDesc& L,
                                                  Ref<GameObject> shell, std::shared_ptr<int> count) {
    // Returns the function that builds the trench at Play. It runs long after this one has
    // returned, so the description and the level are copied into it, and the shell and the counter
    // are held by reference types that are valid to copy.
    TrenchDesc t;
    t.owner = o.kind == PlaceableKind::PlayerTrench    ? TrenchOwner::Player
              : o.kind == PlaceableKind::ForwardTrench ? TrenchOwner::Forward
                                                       : TrenchOwner::Enemy;
    LevelDesc level = L;
    // The copy gives the trench builder the level's other settings without the trenches the level
    // itself lists.
    level.trenches.clear();
    return [t, level, shell, count](Scene& s, Vector3 at) mutable {
        // The position is known only at Play, from where the designer put the object; writing it
        // into the captured description is why the lambda is mutable.
        t.x = at.x;
        // Only a player trench can be the first one; the search below then looks for another
        // player trench further left.
        bool first = t.owner == TrenchOwner::Player;
        for (const auto& ref : SaveLoadManager::objectsPlaced) {
            // Entries whose object is gone, that carry no SaveSystem or whose index is not in the
            // table are passed over.
            GameObject* g = ref.get();
            auto* id = g ? g->GetComponent<SaveSystem>() : nullptr;
            auto row = id ? PlaceableAt(id->saveManagerObjectID) : std::nullopt;
            // With player trenches at x = -6 and x = -2, the one at -2 finds the other and is not
            // first, while the one at -6 stays first. The comparison is strict, so a trench does
            // not rule itself out.
            if (row && row->kind == PlaceableKind::PlayerTrench && g->transform()->position().x < at.x)
                first = false;
        }
        GameObject* canvas = s.Find(BattleObjects::Canvas);
        // The counter is shared by the trenches of all kinds and raised before use, so they are
        // numbered 1, 2, 3 in the order in which they are built.
        BuildTrench(s, canvas ? canvas->transform() : nullptr, level, t, ++*count, first, shell.get());
    };
}

// Loads the Yes and No buttons as children of the ghost and hands them to its ObjectToPlace. Being
// children of the template, they come along with it rather than being shared through one common
// panel.
void BuildGhostButtons(Scene& s, GameObject* ghost, ObjectToPlace* place, const Box& box) {
    Screen buttons = ui::BuildScreen(s, ghost->transform(), "editor_ghost", ui::ScreenKit());
    GameObject* group = buttons.Require("GhostButtons");
    if (group) {
        auto* follow = group->AddComponent<WorldAnchoredUI>();
        follow->target = ghost->transform();
        // Measured from the ghost's root: box middle plus half its height plus the gap. A box 0.6
        // high whose middle is 0.3 up puts the buttons at 0.3 + 0.3 + 0.45 = 1.05.
        follow->offset = {box.offset.x, box.offset.y + box.size.y / 2 + kGhostButtonsAbove, 0};
    }
    place->yesButton = buttons.Require<Button>(PlacementObjects::GhostYes);
    place->noButton = buttons.Require<Button>(PlacementObjects::GhostNo);
}

// The two templates of one table row. The build menu hands out the ghost, while the save manager's
// list holds the real object.
struct Built {
    GameObject* real = nullptr;
    GameObject* ghost = nullptr;
};

// Builds both templates of one row and links them in a circle: the ghost's objectToSpawn is the
// real object, and the handle's objectToSpawn is the ghost. That lets a piece go from ghost to
// placed object and back to ghost when it is picked up again.
Built BuildPlaceable(Scene& s, UnitTemplates& lib, const PlaceableObject& o, const LevelDesc& L,
                     AudioManager* audio, Ref<GameObject> shell, const std::shared_ptr<int>& trenchCount) {
    const bool trench = IsTrenchKind(o.kind);
    // Both templates start at the same height, and the box is worked out for it, so real object
    // and ghost have to keep using this one value.
    const float rootY = trench ? ObjectToPlace::kTrenchLineY : kObjectStartY;
    Sprite sp = SpriteNamed(PictureOf(o, L));
    const Box box = BoxOf(o, sp, rootY);

    GameObject* real = NewTemplate(s, std::string(o.name), {0, rootY, 0});
    // The index identifies the kind of object: TrenchAtPlay looks it up in the table, and it is
    // also the object's position in the save manager's list.
    real->AddComponent<SaveSystem>()->saveManagerObjectID = o.index;
    auto* life = real->AddComponent<CustomLevelObject>();
    life->designPicture = Picture(s, real, o, L, sp);
    // Exactly one of the two is set here: trenches are built by a function, and other kinds use a
    // template, which may be null.
    if (trench)
        life->buildAtPlay = TrenchAtPlay(o, L, shell, trenchCount);
    else
        life->objectAtPlay = BattleTemplate(s, lib, o, L, audio);
    // Footprint and handle have the same box but are separate objects because a layer belongs to
    // an object, and asking "is this place taken" must not find the same thing as "what can be
    // picked up".
    GameObject* footprint = s.CreateObject("Footprint", real->transform());
    footprint->layer = Layers::ObjectPlaced;
    AddBox(footprint, box);
    GameObject* handle = s.CreateObject("Handle", real->transform());
    handle->layer = Layers::ObjectToReposition;
    auto* reposition = handle->AddComponent<ObjectToReposition>();
    reposition->dragCollider = AddBox(handle, box);

    GameObject* ghost = NewTemplate(s, GhostName(o), {0, rootY, 0});
    ghost->tag = Tags::ObjectToPlace;
    ghost->layer = Layers::ObjectToPlace;
    AddBox(ghost, box);
    GameObject* pic = s.CreateObject("GhostPicture", ghost->transform());
    // A trench's root lies on the trench line while its picture belongs on the ground, so the two
    // heights differ; for other kinds the picture sits on the root.
    pic->transform()->SetPosition({0, trench ? kGroundY : rootY, 0});
    if (o.kind == PlaceableKind::Base) pic->transform()->SetLocalScale({kBaseScale, kBaseScale, 1});
    auto* sr = pic->AddComponent<SpriteRenderer>();
    sr->sprite = sp;
    sr->sortingOrder = kGhostOrder;
    sr->color = kGhostTint;
    // An enemy trench is mirrored by its kind, whatever its side field says, as in Picture.
    sr->flipX = o.side == Side::Enemy || o.kind == PlaceableKind::EnemyTrench;
    auto* place = ghost->AddComponent<ObjectToPlace>();
    place->objectToSpawn = real;
    place->spriteRenderer = sr;
    place->lockedToTrenchLine = trench;
    BuildGhostButtons(s, ghost, place, box);
    // Comes last because the ghost has to exist first; it closes the circle between the two
    // templates.
    reposition->objectToSpawn = ghost;
    return {real, ghost};
}

// Puts a thin trigger strip for each screen side under the camera, so that the strips travel with
// it. Without a camera there is nothing to scroll and no strips are made.
void BuildEdgeZones(Scene& s, CameraController* camera) {
    if (!camera) return;
    auto* cam = camera->GetComponent<Camera>();
    // Strips reach the full height of the view; 9 units stand in when the controller's object has
    // no Camera.
    const float h = cam ? cam->WorldHeight() : 9;
    for (int side : {-1, 1}) {
        GameObject* g = s.CreateObject(side < 0 ? "MoveCameraLeft" : "MoveCameraRight", camera->transform());
        // Undoes the camera's depth so that the strip lies in the plane of the field: a camera at
        // z = -10 gives a local z of 10.
        g->transform()->SetLocalPosition({0, 0, -camera->transform()->position().z});
        g->AddComponent<Rigidbody2D>();
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {kEdgeZoneWidth, h};
        box->isTrigger = true;
        // Both sides share this base type, so the camera fields are filled in once, after the
        // branch has chosen the component.
        CameraEdgeZone* zone = nullptr;
        if (side < 0)
            zone = g->AddComponent<MoveCameraLeft>();
        else
            zone = g->AddComponent<MoveCameraRight>();
        zone->Camera = camera->gameObject();
        zone->cameraController = camera;
    }
}

// Ghosts meet only the edge zones (on the default layer); placed objects' boxes and handles meet nothing:
// they are asked about, never touched.
void SetUpPlacementLayers(Scene& s) {
    PhysicsScene& p = s.physics();
    // Goes through the 32 layer numbers. Ghosts skip the default layer, which keeps their contact
    // with the edge zones, and are cut off from the rest, including other ghosts.
    for (int layer = 0; layer < 32; ++layer) {
        p.IgnoreLayerCollision(Layers::ObjectPlaced, layer);
        p.IgnoreLayerCollision(Layers::ObjectToReposition, layer);
        if (layer != Layers::Default) p.IgnoreLayerCollision(Layers::ObjectToPlace, layer);
    }
}

void BuildBuildMenu(Scene& s, Transform* parent, const LevelDesc& L, const std::vector<Built>& built,
                    CustomLevelManager* manager, CameraController* camera) {
    // The click handlers must be bound before the screen is built, but the components they call
    // are created afterwards. They therefore capture these shared holders, which are filled in
    // further down, and test them at each click.
    auto categories = std::make_shared<std::vector<Ref<DesignLevelButton>>>();
    auto window = std::make_shared<Ref<CloseWindowBtn>>();
    ScreenBindings b = ui::ScreenKit();
    b.On("ButtonClicked", std::function<void(int)>([categories](int i) {
             // The number comes from the screen's description, so it is checked against the list
             // before use, as is the entry itself.
             if (i >= 0 && i < int(categories->size()) && (*categories)[size_t(i)])
                 (*categories)[size_t(i)]->ButtonClicked(i);
         }));
    b.On("BuildMenuButtonClicked", [window] {
        if (*window) (*window)->OpenBtn();
    });
    Screen menu = ui::BuildScreen(s, parent, "editor_build_menu", b);
    GameObject* panel = menu.Require(PlacementObjects::BuildMenu);
    if (GameObject* button = menu.Require(PlacementObjects::BuildMenuButton)) {
        auto* w = button->AddComponent<CloseWindowBtn>();
        w->objectToSetInactive = panel;
        w->cameraController = camera;
        *window = w;
    }
    if (manager) manager->buildMenu = panel;

    // The order must follow the category numbers: the position here becomes the buttonID and is
    // later indexed by the category of a placeable object.
    const char* names[kPlaceableCategoryCount] = {"CategoryTrenches", "CategoryDefences",
                                                  "CategoryPlayerUnits", "CategoryEnemyUnits",
                                                  "CategoryFireSupport"};
    RefList<DesignLevelButton> all;
    for (int c = 0; c < kPlaceableCategoryCount; ++c) {
        GameObject* g = menu.Require(names[c]);
        DesignLevelButton* d = g ? g->AddComponent<DesignLevelButton>() : nullptr;
        if (d) d->buttonID = c;
        // Also stores a null when a category button is missing, so that the later ones keep their
        // positions.
        categories->push_back(d);
        all.push_back(d);
    }
    // A second pass, because the list of all category buttons is complete only after the first.
    for (auto& d : *categories)
        if (d) d->buttons = all;

    GameObject* grid = menu.Require("BuildMenuObjects");
    const auto table = PlaceableObjectTable();
    // Row i of the table belongs to entry i of built, since BuildEditorPlacement adds them in
    // table order; stopping at the shorter of the two keeps both indexes valid.
    for (size_t i = 0; i < table.size() && i < built.size(); ++i) {
        const PlaceableObject& o = table[i];
        ScreenBindings item = ui::ScreenKit();
        item.AddValue("picture", PictureOf(o, L)).AddValue("label", LabelOf(o));
        // The copy is named after its object, and the Require call below finds it by exactly that
        // name, so the two expressions must stay the same.
        Screen copy = menu.Instantiate(s, "ObjectButton", grid ? grid->transform() : nullptr, item,
                                       PlacementObjects::ObjectButtonPrefix + std::string(o.name));
        GameObject* g = copy.Require(PlacementObjects::ObjectButtonPrefix + std::string(o.name));
        if (!g) continue;
        auto* spawner = g->AddComponent<CustomMenuButton>();
        // A click brings up the ghost, not the real object, so the designer can position it and
        // then confirm or cancel.
        spawner->objectToSpawn = built[i].ghost;
        spawner->customLevelManager = manager;
        spawner->cameraController = camera;
        // The listener holds a Ref and tests it, so that a click after the component is gone does
        // nothing.
        Ref<CustomMenuButton> ref(spawner);
        if (auto* button = g->GetComponent<Button>())
            button->AddListener([ref] {
                if (ref) ref->MenuButtonClicked();
            });
        // Lists the object's button under its category; a category whose own button is missing is
        // skipped, and the object button still exists.
        if (auto& d = (*categories)[size_t(o.category)]) d->menuButtons.push_back(g);
    }
}
// The battle screen's cinematic-mode button: it hides everything else on the screen for watching the
// battle, and brings it back.
void BuildCinematicButton(Scene& s, Transform* hud) {
    if (!hud) return;
    // The same holder as in the build menu: the handler is bound first and finds its component
    // once the last line of this function has stored it.
    auto button = std::make_shared<Ref<CinematicModeBtn>>();
    ScreenBindings b = ui::ScreenKit();
    b.On("CinematicModeBtnClicked", [button] {
        if (*button) (*button)->CinematicModeBtnClicked();
    });
    Screen screen = ui::BuildScreen(s, hud, "editor_cinematic", b);
    GameObject* g = screen.Require(PlacementObjects::CinematicModeButton);
    if (!g) return;
    auto* c = g->AddComponent<CinematicModeBtn>();
    c->_canvas = hud->gameObject();
    c->turnedOn = SpriteNamed("ui/icon/menu_close");
    c->turnedOff = SpriteNamed("ui/icon/menu_open");
    // The icon is optional; without a child of that name _image is left unset.
    if (Transform* icon = g->transform()->Find("Icon")) c->_image = icon->gameObject()->GetComponent<Image>();
    *button = c;
}
}  // namespace

// Sets up object placement for the editor. Collision layers and the objects that others refer to
// come first, then the templates for each table row, and then the edge zones and menus, which need
// the finished templates. A manager or camera that the scene lacks is passed on as null, and the
// build steps allow for that.
void BuildEditorPlacement(Scene& s, UnitTemplates& lib, const LevelDesc& L, Transform* hud) {
    SetUpPlacementLayers(s);
    AudioManager* audio = s.FindObjectOfType<AudioManager>();
    auto* manager = s.FindObjectOfType<CustomLevelManager>();
    auto* camera = s.FindObjectOfType<CameraController>();
    if (manager) manager->cameraController = camera;
    SaveLoadManager* saves = s.FindObjectOfType<SaveLoadManager>();
    // The scene's own save manager is used when there is one; otherwise one is made, because the
    // template list below needs a place to live.
    if (!saves) saves = s.CreateObject(PlacementObjects::SaveLoadManager)->AddComponent<SaveLoadManager>();

    Ref<GameObject> shell = BuildEnemyShellTemplate(s);
    // One counter for the whole editor scene, shared by the trench functions, so that no two
    // trenches built at Play get the same number.
    auto trenchCount = std::make_shared<int>(0);
    std::vector<Built> built;
    // Sized by the table's index limit rather than its number of rows: an index that no row uses
    // stays null instead of shifting those after it.
    saves->placeableObjects.assign(size_t(PlaceableIndexEnd()), nullptr);
    for (const PlaceableObject& o : PlaceableObjectTable()) {
        built.push_back(BuildPlaceable(s, lib, o, L, audio, shell, trenchCount));
        // Stored by the object's own index, not by its row, so that reordering the table does not
        // change which object an index means.
        saves->placeableObjects[size_t(o.index)] = built.back().real;
    }
    BuildEdgeZones(s, camera);
    GameObject* design = s.Find(PlacementObjects::DesignCanvas);
    // The menu goes on the design canvas and falls back to the battle display when the scene has
    // none.
    BuildBuildMenu(s, design ? design->transform() : hud, L, built, manager, camera);
    BuildCinematicButton(s, hud);
}
