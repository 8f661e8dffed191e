// The survival shop's objects. Each one that can be dragged has the same shape:
//
//   root (DraggableObject, SurvivalBuyUnit or SurvivalPlacableObject; its box on layer ObjectToPlace)
//     Picture             what the player drags
//     ShopObjectCanvas    the price and the Buy and Cancel buttons, floating above it
//
// and a bought defence leaves a footprint on layer ObjectPlaced where it stands, which a trench may not
// cut into. Only one shop object is out at a time: each shows itself alone, so one drag at a time tells
// the camera to hold still.
#include "scenes/SurvivalShop.h"

#include <fstream>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "battle/SoldierSpawner.h"
#include "battle/UnitID.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/ContentErrors.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "scenes/BattleScene.h"
#include "scenes/BattleTrenches.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/FireSupportTemplates.h"
#include "scenes/ScreenKit.h"
#include "scenes/UnitTemplates.h"
#include "scenes/WorldAnchoredUI.h"
#include "survival/DraggableObject.h"
#include "survival/SurvivalBarbedWire.h"
#include "survival/SurvivalBuyUnit.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/SurvivalPlacableObject.h"
#include "units/AudioManager.h"

namespace {
using namespace BattlefieldLayout;
using Names = std::vector<SurvivalDefencePrice>;

constexpr int kShopOrder = 1650;              // shop objects draw over everything on the field
constexpr int kPlacedOrder = 1200;            // bought defences draw among the units
constexpr float kControlsAbove = 0.35f;       // world units between an object's box and its buttons
constexpr float kTrenchBandHeight = 6.0f;     // world units: a trench's box covers the whole walking band
constexpr float kTrenchBandCentreY = -0.5f;   // world y of that band's middle
constexpr float kTrenchControlsAbove = 1.0f;  // world units of the trench's controls above the ground line
constexpr Vector2 kMarkerBox{1.1f, 1.6f};     // world units: the marker's box around a soldier's figure
constexpr float kMarkerBoxLift = 0.55f;       // of the box's centre above the marker's position
constexpr float kSandbagStep = 0.3f;          // world units between the rows of a sandbag wall
constexpr int kSandbagRows = 4;
constexpr float kWireStep = 0.45f;  // world units between the coils of an entanglement
constexpr int kWireCoils = 3;
constexpr float kMineSpread = 0.7f;  // world units between the mines of a minefield, up the band
constexpr int kMines = 3;

// The shipped file's values, so that a damaged file still gives a shop worth using.
const Names kBuiltInPrices = {{SurvivalShopObjects::Trench, 120},
                              {SurvivalShopObjects::Sandbags, 45},
                              {SurvivalShopObjects::Wire, 35},
                              {SurvivalShopObjects::Bunker, 280},
                              {SurvivalShopObjects::Mines, 60}};
constexpr int kMostPrice = 100000;

Vector2 SpriteSize(Sprite sp) {
    if (!sp || !sp->image || sp->pixelsPerUnit <= 0) return {1, 1};
    return {float(sp->image->w) / sp->pixelsPerUnit, float(sp->image->h) / sp->pixelsPerUnit};
}

SpriteRenderer* AddPicture(Scene& s, Transform* parent, const std::string& name, const std::string& sprite,
                           Vector3 at, int order) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform()->SetPosition(at);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed(sprite);
    sr->sortingOrder = order;
    return sr;
}

BoxCollider2D* AddBox(GameObject* g, Vector2 offset, Vector2 size) {
    auto* c = g->AddComponent<BoxCollider2D>();
    c->offset = offset;
    c->size = size;
    c->isTrigger = true;
    return c;
}

// What a bought defence leaves behind on the layer a trench may not touch.
void AddFootprint(Scene& s, Transform* parent, Vector3 at, Vector2 offset, Vector2 size) {
    GameObject* g = s.CreateObject("Footprint", parent);
    g->transform()->SetPosition(at);
    g->layer = Layers::ObjectPlaced;
    AddBox(g, offset, size);
}

GameObject* NewTemplate(Scene& s, const std::string& name) {
    GameObject* g = s.CreateObject(name);
    g->MarkTemplate();
    g->SetActive(false);
    return g;
}

// A small stack of a sprite, rows from the root up, as a sandbag wall or a wire entanglement is drawn;
// returns the first row and the box the stack covers.
SpriteRenderer* Stack(Scene& s, Transform* root, const std::string& sprite, int rows, float step, int order,
                      Vector2& boxOffset, Vector2& boxSize) {
    const Vector3 at = root->position();
    SpriteRenderer* first = nullptr;
    Vector2 size{1, 1};
    for (int i = 0; i < rows; ++i) {
        // Every other row sits a little aside, so it reads as stacked things rather than one block.
        const float aside = (i % 2) * step * 0.4f;
        SpriteRenderer* sr = AddPicture(s, root, "Picture", sprite, {at.x + aside, at.y + float(i) * step, 0},
                                        order + rows - i);
        if (!first) first = sr, size = SpriteSize(sr->sprite);
    }
    const float pivotY = first && first->sprite ? first->sprite->pivotY : 0.5f;
    const float height = float(rows - 1) * step + size.y;
    boxSize = {size.x + step * 0.4f, height};
    boxOffset = {step * 0.2f, height / 2 - pivotY * size.y};
    return first;
}

// The shop's controls over an object: its price and its Buy and Cancel buttons.
struct Controls {
    Text* price = nullptr;
    Button* buy = nullptr;
    Button* cancel = nullptr;
};
// above: from the root's position to the point the controls float over.
Controls BuildControls(Scene& s, GameObject* root, Vector3 above) {
    Screen screen = ui::BuildScreen(s, root->transform(), "survival_shop_object", ui::ScreenKit());
    if (GameObject* group = screen.Require("ShopObjectControls")) {
        auto* follow = group->AddComponent<WorldAnchoredUI>();
        follow->target = root->transform();
        follow->offset = above;
    }
    return {screen.Require<Text>(SurvivalShopObjects::Price),
            screen.Require<Button>(SurvivalShopObjects::Buy),
            screen.Require<Button>(SurvivalShopObjects::Cancel)};
}

GameObject* ShopRoot(Scene& s, const std::string& name, float y) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition({0, y, 0});
    g->layer = Layers::ObjectToPlace;
    g->tag = Tags::ObjectToPlace;
    return g;
}

struct Sounds {
    AudioSource* confirm = nullptr;
    AudioSource* error = nullptr;
};
Sounds BuildSounds(Scene& s) {
    GameObject* g = s.CreateObject("SurvivalShopSounds");
    Sounds out;
    out.confirm = g->AddComponent<AudioSource>();
    out.confirm->clip = ClipNamed("buy");
    // The game's short interface click, as the refusal: a refused purchase costs nothing and needs no
    // more than a tick to say so.
    out.error = g->AddComponent<AudioSource>();
    out.error->clip = ClipNamed("click");
    return out;
}

GameObject* BuildMarker(Scene& s, SoldierSpawner* spawner, const Sounds& sounds, GameObject* cantAfford) {
    GameObject* root = ShopRoot(s, SurvivalShopObjects::Marker, 0);
    auto* sr = root->AddComponent<SpriteRenderer>();
    sr->sortingOrder = kShopOrder;
    sr->color = {1, 1, 1, 0.85f};
    const Vector2 offset{0, kMarkerBoxLift};
    auto* box = AddBox(root, offset, kMarkerBox);
    auto* drag = root->AddComponent<DraggableObject>();
    drag->dragCollider = box;
    auto* buy = root->AddComponent<SurvivalBuyUnit>();
    buy->soldierSpawner = spawner;
    buy->buyItemConfirmationSound = sounds.confirm;
    buy->buyItemErrorSound = sounds.error;
    buy->cantAffordTxt = cantAfford;
    Controls c = BuildControls(s, root, {0, offset.y + kMarkerBox.y / 2 + kControlsAbove, 0});
    buy->priceTxt = c.price;
    Ref<SurvivalBuyUnit> ref(buy);
    if (c.buy)
        c.buy->AddListener([ref] {
            if (ref) ref->BuyUnit();
        });
    if (c.cancel)
        c.cancel->AddListener([ref] {
            if (ref) ref->CancelUnit();
        });
    if (spawner) spawner->buyUnitObject = root;
    root->SetActive(false);
    return root;
}

struct Defence {
    GameObject* root = nullptr;
    std::string picture;  // for its button
    int price = 0;
};

class ShopBuilder {
public:
    ShopBuilder(Scene& s, const LevelDesc& L, Transform* hud, GameObject* cantAfford, const Sounds& sounds)
        : s_(s),
          L_(L),
          hud_(hud),
          cantAfford_(cantAfford),
          sounds_(sounds),
          lib_(s, s.FindObjectOfType<AudioManager>()) {}

    Defence Build(const SurvivalDefencePrice& p) {
        if (p.name == SurvivalShopObjects::Trench) return Trench(p.price);
        if (p.name == SurvivalShopObjects::Sandbags)
            return Wall(p, "sandbags", kSandbagRows, kSandbagStep, false);
        if (p.name == SurvivalShopObjects::Wire) return Wall(p, "wire", kWireCoils, kWireStep, true);
        if (p.name == SurvivalShopObjects::Bunker) return Bunker(p.price);
        if (p.name == SurvivalShopObjects::Mines) return Mines(p.price);
        return {};
    }

private:
    SurvivalPlacableObject* Placeable(GameObject* root, int price, SpriteRenderer* tinted, Vector2 offset,
                                      Vector2 size, float controlsAbove = -1) {
        auto* box = AddBox(root, offset, size);
        auto* drag = root->AddComponent<DraggableObject>();
        drag->dragCollider = box;
        auto* p = root->AddComponent<SurvivalPlacableObject>();
        p->price = price;
        p->spriteRenderer = tinted;
        p->buyItemConfirmationSound = sounds_.confirm;
        p->buyItemErrorSound = sounds_.error;
        p->cantAffordTxt = cantAfford_;
        // Over the box, or where the caller says when the box reaches far above what the player sees.
        const float y = controlsAbove >= 0 ? controlsAbove : offset.y + size.y / 2 + kControlsAbove;
        Controls c = BuildControls(s_, root, {offset.x, y, 0});
        p->priceTxt = c.price;
        Ref<SurvivalPlacableObject> ref(p);
        if (c.buy)
            c.buy->AddListener([ref] {
                if (ref) ref->BuyPlaceableObject();
            });
        Ref<GameObject> self(root);
        if (c.cancel)
            c.cancel->AddListener([self] {
                if (self) self->SetActive(false);
            });
        root->SetActive(false);
        return p;
    }

    // A bought trench is a player trench with every control, built by the battle's own trench builder.
    Defence Trench(int price) {
        GameObject* root = ShopRoot(s_, SurvivalShopObjects::Trench, DraggableObject::kTrenchLineY);
        SpriteRenderer* pic = BuildTrenchPicture(s_, root->transform(), "Picture", 0, L_.mapType, false);
        const Vector2 size{TrenchDrawnWidth(L_.mapType) * kTrenchCutShare, kTrenchBandHeight};
        const Vector2 offset{0, kTrenchBandCentreY - DraggableObject::kTrenchLineY};
        // The trench's box covers the whole walking band; its controls float over its parapet.
        const float controls = kGroundY + kTrenchControlsAbove - DraggableObject::kTrenchLineY;
        SurvivalPlacableObject* p = Placeable(root, price, pic, offset, size, controls);
        TrenchDesc t;
        t.owner = TrenchOwner::Player;
        LevelDesc level = L_;
        level.trenches.clear();
        auto count = std::make_shared<int>(int(L_.trenches.size()));
        Ref<GameObject> shell(BuildEnemyShellTemplate(s_));
        Ref<Transform> hud(hud_);
        p->buildOnPurchase = [t, level, count, shell, hud, offset, size](Scene& s, Vector3 at) mutable {
            t.x = at.x;
            BuildTrench(s, hud.get(), level, t, ++*count, false, shell.get());
            AddFootprint(s, nullptr, {at.x, DraggableObject::kTrenchLineY, 0}, offset, size);
        };
        return {root, std::string("trench/") + TerrainName(), price};
    }

    // Sandbags give the soldiers who reach them a trench's cover; wire slows the enemy's foot soldiers.
    Defence Wall(const SurvivalDefencePrice& d, const std::string& sprite, int rows, float step, bool wire) {
        GameObject* root = ShopRoot(s_, d.name, kTrenchBandCentreY);
        Vector2 offset, size;
        SpriteRenderer* pic = Stack(s_, root->transform(), sprite, rows, step, kShopOrder, offset, size);

        GameObject* real = NewTemplate(s_, d.name + "Placed");
        real->transform()->SetPosition({0, kTrenchBandCentreY, 0});
        Vector2 o2, s2;
        Stack(s_, real->transform(), sprite, rows, step, kPlacedOrder, o2, s2);
        GameObject* area = s_.CreateObject(wire ? "Entanglement" : "Cover", real->transform());
        area->transform()->SetPosition({0, kTrenchBandCentreY, 0});
        AddBox(area, offset, size);
        if (wire)
            area->AddComponent<SurvivalBarbedWire>();
        else
            area->tag = Tags::TrenchPlayer;
        AddFootprint(s_, real->transform(), {0, kTrenchBandCentreY, 0}, offset, size);

        SurvivalPlacableObject* p = Placeable(root, d.price, pic, offset, size);
        p->objectToSpawn = real;
        return {root, sprite, d.price};
    }

    // The player's machine-gun nest, of the army the player fights with; none for an army without one.
    Defence Bunker(int price) {
        GameObject* real = lib_.Bunker(Side::Player, L_.playerArmy);
        if (!real) return {};
        const std::string picture = "bunker/" + L_.playerArmy;
        GameObject* root = ShopRoot(s_, SurvivalShopObjects::Bunker, kTrenchBandCentreY);
        SpriteRenderer* pic =
            AddPicture(s_, root->transform(), "Picture", picture, {0, kTrenchBandCentreY, 0}, kShopOrder);
        const Vector2 size = SpriteSize(pic->sprite);
        const float pivotY = pic->sprite ? pic->sprite->pivotY : 0.5f;
        const Vector2 offset{0, (0.5f - pivotY) * size.y};
        SurvivalPlacableObject* p = Placeable(root, price, pic, offset, size);
        p->objectToSpawn = real;
        p->buildOnPurchase = [offset, size](Scene& s, Vector3 at) {
            AddFootprint(s, nullptr, at, offset, size);
        };
        return {root, picture, price};
    }

    // A few mines across the band, set off by the enemy.
    Defence Mines(int price) {
        Ref<GameObject> mine(BuildLandmineTemplate(s_, Side::Enemy, s_.FindObjectOfType<AudioManager>()));
        GameObject* root = ShopRoot(s_, SurvivalShopObjects::Mines, kTrenchBandCentreY);
        SpriteRenderer* first = nullptr;
        for (int i = 0; i < kMines; ++i) {
            SpriteRenderer* sr =
                AddPicture(s_, root->transform(), "Picture", "fire/mine",
                           {0, kTrenchBandCentreY + float(i - kMines / 2) * kMineSpread, 0}, kShopOrder);
            if (!first) first = sr;
        }
        const Vector2 size{0.9f, float(kMines) * kMineSpread};
        SurvivalPlacableObject* p = Placeable(root, price, first, {0, 0}, size);
        p->buildOnPurchase = [mine](Scene& s, Vector3 at) {
            if (!mine) return;
            for (int i = 0; i < kMines; ++i)
                s.Instantiate(mine.get(), {at.x, at.y + float(i - kMines / 2) * kMineSpread, 0}, 0);
        };
        return {root, "fire/mine", price};
    }

    std::string TerrainName() const {
        constexpr const char* kTerrain[] = {"mud", "grass", "snow", "desert"};
        const int m = int(L_.mapType);
        return kTerrain[m >= 0 && m < 4 ? m : 0];
    }

    Scene& s_;
    const LevelDesc& L_;
    Transform* hud_;
    GameObject* cantAfford_;
    Sounds sounds_;
    UnitTemplates lib_;
};

// Shop objects are asked about, never touched: their boxes meet nothing.
void SetUpShopLayers(Scene& s) {
    PhysicsScene& p = s.physics();
    for (int layer = 0; layer < 32; ++layer) {
        p.IgnoreLayerCollision(Layers::ObjectPlaced, layer);
        p.IgnoreLayerCollision(Layers::ObjectToPlace, layer);
    }
}

void Hide(const std::vector<Ref<GameObject>>& objects) {
    for (const auto& g : objects)
        if (g) g->SetActive(false);
}
}  // namespace

std::vector<SurvivalDefencePrice> SurvivalDefencePrices() {
    const std::string path = DataDirectory() + "/survival_shop.json";
    std::ifstream in(path);
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    auto defences = j.is_object() ? j.find("defences") : j.end();
    if (j.is_discarded() || defences == j.end() || !defences->is_object()) {
        ContentErrors::Report(
            path + ": needs \"defences\", a price per shop defence; the shop keeps its own prices");
        return kBuiltInPrices;
    }
    Names out = kBuiltInPrices;
    for (SurvivalDefencePrice& p : out) {
        auto v = defences->find(p.name);
        if (v == defences->end()) continue;
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > kMostPrice) {
            ContentErrors::Report(path + ": " + p.name + ": the price is no whole number from 0 to " +
                                  std::to_string(kMostPrice));
            continue;
        }
        p.price = int(v->get<long long>());
    }
    return out;
}

SurvivalShopParts BuildSurvivalShop(Scene& s, const LevelDesc& L, Transform* hud, Transform* shopPanel) {
    SurvivalShopParts parts;
    SetUpShopLayers(s);
    // The level's own trenches stand where a bought trench may not go.
    for (const TrenchDesc& t : L.trenches)
        AddFootprint(s, nullptr, {t.x, DraggableObject::kTrenchLineY, 0},
                     {0, kTrenchBandCentreY - DraggableObject::kTrenchLineY},
                     {TrenchDrawnWidth(L.mapType) * kTrenchCutShare, kTrenchBandHeight});

    ScreenBindings kit = ui::ScreenKit();
    Screen shop = ui::BuildScreen(s, shopPanel ? shopPanel : hud, "survival_shop", kit);
    parts.panel = shop.Require(SurvivalShopObjects::Panel);
    GameObject* cantAfford = shop.Require(SurvivalShopObjects::CantAfford);
    const Sounds sounds = BuildSounds(s);

    auto* spawner = s.FindObjectOfType<SoldierSpawner>();
    parts.marker = BuildMarker(s, spawner, sounds, cantAfford);
    parts.objectsToBuy.push_back(parts.marker);

    ShopBuilder builder(s, L, hud, cantAfford, sounds);
    auto everything = std::make_shared<std::vector<Ref<GameObject>>>();
    everything->emplace_back(parts.marker);
    std::vector<Defence> defences;
    for (const SurvivalDefencePrice& p : SurvivalDefencePrices()) {
        Defence d = builder.Build(p);
        if (!d.root) continue;
        defences.push_back(d);
        parts.objectsToBuy.push_back(d.root);
        everything->emplace_back(d.root);
    }

    GameObject* items = shop.Require("SurvivalShopItems");
    for (const Defence& d : defences) {
        ScreenBindings item = ui::ScreenKit();
        item.AddValue("picture", d.picture).AddValue("price", std::to_string(d.price));
        const std::string name = SurvivalShopObjects::ItemPrefix + d.root->name;
        Screen copy = shop.Instantiate(s, "ShopItem", items ? items->transform() : nullptr, item, name);
        auto* button = copy.Require<Button>(name);
        if (!button) continue;
        Ref<GameObject> show(d.root);
        button->AddListener([everything, show] {
            Hide(*everything);
            if (show) show->SetActive(true);
        });
    }
    // A wave puts the shop's objects away.
    if (auto* director = s.FindObjectOfType<SurvivalEnemyGameHandler>())
        for (GameObject* g : parts.objectsToBuy) director->objectsToBuy.emplace_back(g);
    // The buy bar's units come out on the marker: whatever defence was out goes back.
    for (UnitID* id : s.FindObjectsOfType<UnitID>(true))
        if (auto* button = id->GetComponent<Button>()) {
            auto others =
                std::make_shared<std::vector<Ref<GameObject>>>(everything->begin() + 1, everything->end());
            button->AddListener([others] { Hide(*others); });
        }
    return parts;
}
