// The buy bar: button faces derived from the unit pictures, the buttons with their UnitID and handlers.
#include "scenes/BuyBar.h"

#include <algorithm>
#include <map>
#include <memory>

#include "battle/SoldierSpawner.h"
#include "battle/UnitID.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/ScreenKit.h"
#include "scenes/UiKit.h"
#include "scenes/UnitTemplates.h"

namespace {
constexpr float kCantAffordGrey = 0.6f;  // how much of the colour gives way to grey
constexpr Color kCantAffordTint{0.85f, 0.45f, 0.4f, 1};
constexpr float kLockedShade = 0.55f;

constexpr const char* kKindName[kUnitKindCount] = {"Rifleman",  "Assault", "Machinegunner", "Special", "Tank",
                                                   "Artillery", "Gas"};
constexpr const char* kOneShotName = "OneShotArtillery";
constexpr int kMaxSquad = 50;                 // soldiers per purchase; more is a typo in the level data
constexpr int kSentryBaseIdentification = 5;  // the sixth template of country 1's block

// The weights add up to 1, so the result runs from 0 to 1; the fourth byte, alpha, plays no part.
float Luma(const uint8_t* p) {
    return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
}
// Clamping comes first because converting a float outside the range of uint8_t is undefined.
// Adding 0.5 turns the truncating cast into rounding: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Works on a copy of the picture, since src belongs to the normal face and has to keep its
// colours. Recolouring changes red, green and blue and leaves alpha alone, so the outline of the
// picture stays as it was; the padlock is blended in afterwards and keeps its own colours.
std::shared_ptr<SpriteImage> Derive(const SpriteImage& src, BuyFace face) {
    auto img = std::make_shared<SpriteImage>(src);
    // Steps through four-byte pixels. Testing i + 3 rather than i keeps an empty buffer or an
    // incomplete last pixel from being read past its end.
    for (size_t i = 0; i + 3 < img->rgba.size(); i += 4) {
        uint8_t* p = &img->rgba[i];
        // Taken before the channel loop, which overwrites the bytes that the brightness is
        // computed from.
        float g = Luma(p);
        for (int c = 0; c < 3; ++c) {
            float v = p[c] / 255.0f;
            if (face == BuyFace::CantAfford) {
                const float tint[3] = {kCantAffordTint.r, kCantAffordTint.g, kCantAffordTint.b};
                // Moves the channel 60% of the way to grey, then multiplies by the tint. White (v
                // = 1, g = 1) becomes 217, 115, 102. In a pure red pixel g is 0.3, so red goes to
                // 1 - 0.7 * 0.6 = 0.58 and then 0.58 * 0.85 = 0.493.
                v = (v + (g - v) * kCantAffordGrey) * tint[c];
            } else {
                // The same value goes into the three channels, which removes the hue: white ends
                // at 0.55, byte 140.
                v = g * kLockedShade;
            }
            p[c] = Byte(v);
        }
    }
    if (face == BuyFace::Locked) {
        // The padlock sits in the middle of the picture, drawn over it.
        Sprite lockSprite = SpriteNamed("ui/icon/lock");
        // Without a padlock picture the locked face is still made, as the plain dark grey picture.
        if (const SpriteImage* lock = lockSprite ? lockSprite->image.get() : nullptr) {
            // Centres the padlock: 24 pixels on a picture 64 wide start at 20. A padlock larger
            // than the picture gives negative offsets, and the bounds test in the loop then cuts
            // off what sticks out.
            int ox = (img->w - lock->w) / 2, oy = (img->h - lock->h) / 2;
            for (int y = 0; y < lock->h; ++y)
                for (int x = 0; x < lock->w; ++x) {
                    int dx = ox + x, dy = oy + y;
                    if (dx < 0 || dy < 0 || dx >= img->w || dy >= img->h) continue;
                    const uint8_t* s = &lock->rgba[size_t((y * lock->w + x) * 4)];
                    uint8_t* d = &img->rgba[size_t((dy * img->w + dx) * 4)];
                    float a = s[3] / 255.0f;
                    // Ordinary alpha blending on the 0 to 255 scale; the division brings the sum
                    // back to the 0 to 1 that Byte expects.
                    for (int c = 0; c < 3; ++c) d[c] = Byte((s[c] * a + d[c] * (1 - a)) / 255.0f);
                    // Keeps the padlock visible where it lies over transparent parts of the
                    // picture.
                    d[3] = std::max(d[3], s[3]);
                }
        }
    }
    return img;
}

using SpawnerOperation = void (SoldierSpawner::*)();

// Turns the level data's operation into the spawner method that Handler will call. The return
// after the switch answers for a value outside the enumerators, which then acts as SpawnUnit.
SpawnerOperation OperationOf(SpawnOperation operation) {
    switch (operation) {
        case SpawnOperation::SpawnUnit:
            return &SoldierSpawner::SpawnUnit;
        case SpawnOperation::SpawnTankUnit:
            return &SoldierSpawner::SpawnTankUnit;
        case SpawnOperation::SpawnEliteUnit:
            return &SoldierSpawner::SpawnEliteUnit;
        case SpawnOperation::SpawnArtilleryStrike:
            return &SoldierSpawner::SpawnArtilleryStrike;
        case SpawnOperation::SpawnRussianArtilleryAttack:
            return &SoldierSpawner::SpawnRussianArtilleryAttack;
        case SpawnOperation::SpawnGasAttack:
            return &SoldierSpawner::SpawnGasAttack;
        case SpawnOperation::ActivateBuyUnitObject:
            return &SoldierSpawner::ActivateBuyUnitObject;
    }
    return &SoldierSpawner::SpawnUnit;
}

// Builds the click handler. The method is looked up once, when the bar is built; the button and
// the spawner are held through Ref and tested at each click, so a click does nothing if either is
// gone.
std::function<void()> Handler(UnitID* id, SoldierSpawner* spawner, SpawnOperation operation) {
    Ref<UnitID> idRef(id);
    Ref<SoldierSpawner> sp(spawner);
    SpawnerOperation op = OperationOf(operation);
    return [idRef, sp, op] {
        if (!idRef || !sp) return;
        // Has to come before the spawner's operation: that takes no arguments, so the button that
        // was clicked must have made itself known beforehand.
        idRef->AssignID();
        (sp.get()->*op)();
    };
}

// Gives the operation for the standard buttons; riflemen, assault troops and machinegunners share
// the default. StandardButtons replaces the result for soldiers and tanks in survival.
SpawnOperation DefaultOperation(int kind) {
    switch (kind) {
        case kTank:
            return SpawnOperation::SpawnTankUnit;
        case kSpecialUnit:
            return SpawnOperation::SpawnEliteUnit;
        case kArtillery:
            return SpawnOperation::SpawnArtilleryStrike;
        case kGas:
            return SpawnOperation::SpawnGasAttack;
        default:
            return SpawnOperation::SpawnUnit;
    }
}

// Translates a kind into its name in the unit table. Artillery and gas have no entry there and
// give nullptr, so callers must test the result before passing it to Units().Kind.
const char* UnitTableKind(int kind) {
    switch (kind) {
        case kRifleman:
            return "rifleman";
        case kAssault:
            return "assault";
        case kMachinegunner:
            return "machinegunner";
        // The special unit's squad and prices are read from the table's "sniper" entry.
        case kSpecialUnit:
            return "sniper";
        case kTank:
            return "tank";
        default:
            return nullptr;
    }
}

// The national campaign of each player country, in country order: its announcements are what open the
// country's units in survival.
constexpr CampaignId kNationalCampaign[kPlayerCountryCount] = {
    kCampaignBritish, kCampaignFrench, kCampaignRussian,  kCampaignRedArmy,
    kCampaignUSA,     kCampaignItaly,  kCampaignWhiteArmy};

// The player's country of the editor battlefield and of survival, read as their buttons read it.
int CountryOfScene(int sceneIndex) {
    const int c = sceneIndex == Scenes::EditorBattlefield ? CustomLevelManager::levelPlayerCountry
                                                          : PlayerPrefs::GetInt(UnitID::kChoosenCountryKey);
    // Callers index arrays of kPlayerCountryCount entries with the result, so a stored value
    // outside that range falls back to country 0.
    return c >= 0 && c < kPlayerCountryCount ? c : 0;
}

// Builds the bar in two steps: the constructor loads the screen and looks up the bar and its grid,
// and Build fills it with slots and buttons. It keeps a reference to the level, not a copy, so it
// must not outlive the LevelDesc it was given.
class BarBuilder {
public:
    BarBuilder(Scene& s, Transform* canvas, SoldierSpawner* spawner, const LevelDesc& level)
        : s_(s), spawner_(spawner), level_(level) {
        countryScene_ = level.sceneIndex == Scenes::EditorBattlefield || level.sceneIndex == Scenes::Survival;
        // The campaign's own army; in the editor battlefield and in survival the army of the player's
        // country, whose faces the buttons also hold for every other country.
        army_ = countryScene_ ? kPlayerArmyArt[size_t(CountryOfScene(level.sceneIndex))] : level.playerArmy;
        screen_ = ui::BuildScreen(s, canvas, "buy_bar", kit_);
        bar_ = screen_.Require(BuyBarObjects::Bar);
        grid_ = bar_ ? bar_->GetComponent<GridLayoutGroup>() : nullptr;
        if (bar_ && !grid_) {
            // Appended, not added: GCC 12 at -O1 takes `std::string(p) + "..."` for a write out of bounds.
            std::string message = BuyBarObjects::Bar;
            message += ": the bar lays its slots out in a grid";
            screen_.Error(message);
        }
    }

    // Makes one slot per button description and one main button in it. In the country scenes the
    // gas and artillery slots also get a hidden second button, which the main button's UnitID
    // refers to. The bar's width is set last, once the number of slots is known.
    void Build() {
        if (!grid_) return;
        std::vector<BuyButtonDesc> buttons = level_.buttons;
        // The standard set fills in only where the level lists no buttons of its own; a country
        // scene with its own list keeps that list.
        if (buttons.empty() && countryScene_) buttons = StandardButtons();
        int n = 0;
        for (const BuyButtonDesc& d : buttons) {
            // n counts the slot even when no button can be made in it, so the width worked out
            // below still has room for it.
            GameObject* slot = MakeSlot(n++);
            UnitID* id = slot ? MakeButton(slot, d) : nullptr;
            if (!id) continue;
            // The match goes by the button's object name, not by its kind, so a gas button that
            // the level data names differently gets no sentry.
            if (countryScene_ && id->gameObject()->name == NameWords::Gas) {
                BuyButtonDesc sentry;
                sentry.kind = kGas;
                sentry.name = NameWords::Sentry;
                sentry.unitIdentification = kSentryBaseIdentification;
                sentry.unitPrice = Units().Kind("sentry").PriceFor(0);
                // The sentry shares the gas button's starting state and unlock key, so the two
                // open together.
                sentry.includeUnit = d.includeUnit;
                sentry.unitNameSaved = d.unitNameSaved;
                sentry.operation = SpawnOperation::SpawnEliteUnit;
                // The override gives the sentry one picture for every country, taken from the army
                // at index 1 whatever country is played.
                if (UnitID* alt = MakeButton(slot, sentry, std::string(kPlayerArmyArt[1]) + "/sentry")) {
                    alt->gameObject()->SetActive(false);
                    id->SentryButton = alt->gameObject();
                }
            } else if (countryScene_ && id->gameObject()->name == NameWords::Artillery) {
                // A full copy of the artillery description, so price, unlock key and starting
                // state agree; just the name, the operation and the picture differ.
                BuyButtonDesc oneShot = d;
                oneShot.name = kOneShotName;
                oneShot.operation = SpawnOperation::SpawnRussianArtilleryAttack;
                if (UnitID* alt = MakeButton(slot, oneShot, "oneshot")) {
                    alt->gameObject()->SetActive(false);
                    id->OneShotArtilleryButton = alt->gameObject();
                }
            }
        }
        // One row of slots, as wide as they need.
        grid_->constraintCount = std::max(1, n);
        // Paddings, cells and the gaps between them. With paddings of 10, seven cells of 80 and a
        // spacing of 5 this is 20 + 560 + 6 * 5 = 610. The max keeps an empty bar from counting
        // minus one gap.
        ui::RectOf(bar_)->sizeDelta.x = grid_->paddingLeft + grid_->paddingRight +
                                        float(n) * grid_->cellSize.x +
                                        float(std::max(0, n - 1)) * grid_->spacing.x;
        grid_->Layout();
        bar_->SetActive(n > 0);
    }

private:
    // One description per unit kind, in kind order, with the kind number doubling as
    // unitIdentification. unitPrice is left at its default here; the prices by country come from
    // CountryPrices when MakeButton runs.
    std::vector<BuyButtonDesc> StandardButtons() const {
        std::vector<BuyButtonDesc> out;
        for (int k = 0; k < kUnitKindCount; ++k) {
            BuyButtonDesc d;
            d.kind = k;
            d.name = kKindName[k];
            d.unitIdentification = k;
            // Only the rifleman starts unlocked.
            d.includeUnit = k == kRifleman;
            if (const char* t = UnitTableKind(k)) d.amountOfUnitsToSpawn = Units().Kind(t).squad;
            d.operation = DefaultOperation(k);
            if (level_.sceneIndex == Scenes::Survival) {
                // Survival places the units it sells, and a unit opens there once its country's campaign
                // has announced it.
                if (k <= kTank) d.operation = SpawnOperation::ActivateBuyUnitObject;
                // Ties the button to the campaign of the player's country. The key is empty when
                // that campaign has no button of this kind with a key.
                d.unitNameSaved = SurvivalUnlockKey(CountryOfScene(level_.sceneIndex), k);
            }
            out.push_back(d);
        }
        return out;
    }

    // A slot is the button's frame; the buttons that replace each other by country share one.
    GameObject* MakeSlot(int i) {
        Screen slot = screen_.Instantiate(s_, "BuySlot", bar_->transform(), kit_, "Slot" + std::to_string(i));
        return slot.roots.empty() ? nullptr : slot.roots.front();
    }

    // Instantiates the button template in the slot, adds Button and UnitID to it and fills in the
    // faces, prices and click handler. A non-empty artOverride replaces the army's picture for all
    // countries. Returns null when the template lacks the picture or the price label, before any
    // component is added.
    UnitID* MakeButton(GameObject* slot, const BuyButtonDesc& d, const std::string& artOverride = "") {
        // The kind indexes kKindName below, so a number outside the table is pulled to the nearest
        // valid one.
        const int kind = std::clamp(d.kind, 0, kUnitKindCount - 1);
        const std::string art = artOverride.empty() ? BuyFaceKind(army_, kind) : artOverride;
        const std::string name = d.name.empty() ? kKindName[kind] : d.name;

        // The button is the unit's picture; its face changes with the funds and the lock.
        Screen made = screen_.Instantiate(s_, "BuyButton", slot->transform(), kit_, name);
        Image* face = made.Require<Image>(name);
        Text* price = made.Require<Text>(BuyBarObjects::Price);
        if (!face || !price) return nullptr;
        GameObject* button = face->gameObject();

        auto* b = button->AddComponent<Button>();
        b->targetGraphic = face;
        auto* id = button->AddComponent<UnitID>();
        id->soldierSpawnerScript = spawner_;
        id->unitNameSaved = d.unitNameSaved;
        id->UnitIdentification = d.unitIdentification;
        // A squad of 80 in the level data becomes 50, and a negative one becomes 0.
        id->amountOfUnitsToSpawn = std::clamp(d.amountOfUnitsToSpawn, 0, kMaxSquad);
        id->unitPrice = d.unitPrice;
        id->includeUnit = d.includeUnit;
        id->moneyText = price;
        id->normalUnitSprite = BuyButtonFace(art, BuyFace::Normal);
        id->cantAffordUnitSprite = BuyButtonFace(art, BuyFace::CantAfford);
        id->lockedUnitSprite = BuyButtonFace(art, BuyFace::Locked);
        // Each country's button shows its own army's unit; fire support and the replacing buttons look the
        // same for all.
        for (int c = 0; c < kPlayerCountryCount; ++c) {
            // The two lists are filled in country order, so a country's number is its index in
            // both.
            const std::string countryArt =
                artOverride.empty() ? BuyFaceKind(kPlayerArmyArt[size_t(c)], kind) : art;
            id->creativeNormalUnitSprite.push_back(BuyButtonFace(countryArt, BuyFace::Normal));
            id->creativeCantAffordUnitSprite.push_back(BuyButtonFace(countryArt, BuyFace::CantAfford));
        }
        id->creativeAndSurvivalUnitPrice = CountryPrices(kind, name, d.unitPrice);
        // Survival places its units one at a time on the marker, so a squad's price is paid per soldier.
        if (level_.sceneIndex == Scenes::Survival && d.operation == SpawnOperation::ActivateBuyUnitObject &&
            d.amountOfUnitsToSpawn > 1)
            for (int& p : id->creativeAndSurvivalUnitPrice)
                p = (p + d.amountOfUnitsToSpawn - 1) / d.amountOfUnitsToSpawn;
        // The face shown from the start; a locked unit begins under its padlock.
        face->sprite = d.includeUnit ? id->normalUnitSprite : id->lockedUnitSprite;
        b->AddListener(Handler(id, spawner_, d.operation));
        return id;
    }

    // Returns one price per country, in country order, or an empty list for the sentry. Fire
    // support costs the same for all countries and takes its price from the level.
    std::vector<int> CountryPrices(int kind, const std::string& name, int designPrice) const {
        std::vector<int> prices;
        // Must stay ahead of the kind tests: the sentry is described with kind kGas and would
        // otherwise be given the gas price.
        if (name == NameWords::Sentry) return prices;
        if (kind == kArtillery) return std::vector<int>(kPlayerCountryCount, level_.artilleryPrice);
        if (kind == kGas) return std::vector<int>(kPlayerCountryCount, level_.gasPrice);
        if (const char* t = UnitTableKind(kind)) {
            const UnitValues& v = Units().Kind(t);
            // A table entry without prices falls back to the price in the button's own
            // description, repeated for each country.
            for (int c = 0; c < kPlayerCountryCount; ++c)
                prices.push_back(v.prices.empty() ? designPrice : v.PriceFor(c));
        }
        return prices;
    }

    Scene& s_;
    SoldierSpawner* spawner_;
    const LevelDesc& level_;
    bool countryScene_ = false;
    std::string army_;
    ScreenBindings kit_ = ui::ScreenKit();
    Screen screen_;
    GameObject* bar_ = nullptr;
    GridLayoutGroup* grid_ = nullptr;
};
}  // namespace

// Searches the levels of the country's national campaign and returns the first key found on a
// button of this kind, in the order of AllLevels. A country outside the table gives an empty key
// instead of reading past the array.
std::string SurvivalUnlockKey(int country, int kind) {
    if (country < 0 || country >= kPlayerCountryCount) return "";
    const CampaignInfo& campaign = kCampaigns[size_t(kNationalCampaign[country])];
    for (const LevelDesc& d : AllLevels()) {
        // Both ends of the campaign's range belong to it.
        if (d.sceneIndex < campaign.firstLevel || d.sceneIndex > campaign.lastLevel) continue;
        for (const BuyButtonDesc& b : d.buttons)
            if (b.kind == kind && !b.unitNameSaved.empty()) return b.unitNameSaved;
    }
    return "";
}

// The result is the part of the sprite name that BuyButtonFace puts after "ui/buy/". Fire support
// ignores the army.
std::string BuyFaceKind(const std::string& army, int kind) {
    switch (kind) {
        case kArtillery:
            return "artillery";
        case kGas:
            return "gas";
        case kAssault:
            // The assault picture follows how the army's assault troops fight, so two armies can
            // show different kinds of picture for the same button.
            return army + (Units().Fielded(army).assault == AssaultStyle::Melee ? "/melee" : "/grenades");
        default: {
            const std::string unit = UnitArtKind(army, kind, Side::Player);
            // A kind for which the army has no art name borrows its rifleman.
            return army + "/" + (unit.empty() ? "rifleman" : unit);
        }
    }
}

// Returns the normal picture as it is and makes the other faces on first request, keeping them
// under the picture's name plus a suffix. Later requests, also from another bar, get the same
// sprite back.
Sprite BuyButtonFace(const std::string& faceKind, BuyFace face) {
    const std::string name = "ui/buy/" + faceKind;
    Sprite base = SpriteNamed(name);
    // A missing picture, or one without pixels, is handed back unchanged, since there is nothing
    // to derive from.
    if (!base || face == BuyFace::Normal || !base->image) return base;
    // Derived pictures live as long as the art they come from: for the whole run.
    static std::map<std::string, std::unique_ptr<SpriteData>> derived;
    const std::string key = name + (face == BuyFace::Locked ? "/locked" : "/cantafford");
    auto it = derived.find(key);
    // The map owns the data through unique_ptr, so the pointers given out stay valid while further
    // entries are added.
    if (it != derived.end()) return it->second.get();
    // Copying the whole SpriteData carries over pivot and scale, so the face can change without
    // the button's picture shifting; just the name and the pixels are replaced.
    auto def = std::make_unique<SpriteData>(*base);
    def->name = key;
    def->image = Derive(*base->image, face);
    // Taken before the move below, which leaves def empty.
    Sprite out = def.get();
    derived.emplace(key, std::move(def));
    return out;
}

// The builder lives just for this statement, while level is certain to exist; what stays behind
// are the scene's objects and the click handlers.
void BuildBuyBar(Scene& scene, Transform* canvas, SoldierSpawner* spawner, const LevelDesc& level) {
    BarBuilder(scene, canvas, spawner, level).Build();
}
