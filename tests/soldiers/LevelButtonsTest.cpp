// Every shipped level's buy bar: each button buys the unit its face shows, in its army's own uniform, and
// a level that announces a new unit announces the one its button buys.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/UnitID.h"
#include "editor/CustomLevelManager.h"
#include "platform/Render.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleTrenches.h"
#include "scenes/BattleUnits.h"
#include "scenes/BuyBar.h"
#include "scenes/LevelDesc.h"
#include "scenes/UiKit.h"

namespace {

// What an announcement's opening words name: the unit kind and, for a special unit, its art kind.
struct Announced {
    // Stays -1 when the text opens with none of the known phrases, which the campaign test reports
    // as an announcement that names no unit.
    int kind = -1;
    std::string special;
};
Announced AnnouncedUnit(const std::string& text) {
    struct Opening {
        const char* words;
        int kind;
        const char* special;
    };
    const Opening openings[] = {
        {"Riflemen join", kRifleman, ""},
        {"Assault troops join", kAssault, ""},
        {"Machine gunners join", kMachinegunner, ""},
        {"Snipers join", kSpecialUnit, "sniper"},
        {"Mortar teams join", kSpecialUnit, "mortar"},
        {"Flamethrower troops join", kSpecialUnit, "flamethrower"},
        {"Mine layers join", kSpecialUnit, "minelayer"},
        {"Tanks join", kTank, ""},
        {"Artillery joins", kArtillery, ""},
        {"Gas joins", kGas, ""},
    };
    // Only a match at the very start counts. A text beginning "Snipers join" gives kSpecialUnit
    // with "sniper", and the same words later in a sentence are ignored.
    for (const Opening& o : openings)
        if (text.rfind(o.words, 0) == 0) return {o.kind, o.special};
    return {};
}

// The word a unit's announcement key ends with, the key survival reads to offer the unit.
std::string KeyWord(int kind, const std::string& special) {
    switch (kind) {
        case kAssault:
            return "Assault";
        case kMachinegunner:
            return "Machinegunner";
        case kSpecialUnit: {
            // The art kind becomes a key word by raising its first letter, so "minelayer" gives
            // "Minelayer". It must not be empty, and AnnouncedUnit fills it for each special unit
            // it knows.
            std::string w = special;
            w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
            return w;
        }
        case kTank:
            return "Tank";
        case kArtillery:
            return "Artillery";
        case kGas:
            return "Gas";
        default:
            return "Rifleman";
    }
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The length is compared first because the subtraction is unsigned and would wrap round for a
    // string shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Build makes a battle scene from a level description, ButtonNamed finds a button in it, and
// CheckButton follows that button from its face to the template it would buy. The two tests run
// this over the campaign levels and over each country in the editor and survival scenes. The names
// of sprites and templates serve as evidence, so the tests depend on how the art is named.
class LevelButtonsTest : public SoldierFixture {
protected:
    // Both pointers belong to the scene of the latest Build and are replaced by the next one, so
    // nothing read through them may be kept across levels.
    MoneyManager* money = nullptr;
    SoldierSpawner* spawner = nullptr;

    void Build(const LevelDesc& level) {
        OpenWith(level.sceneIndex, [this, level](Scene& s) {
            GameObject* controller = s.CreateObject("GameController");
            money = controller->AddComponent<MoneyManager>();
            money->fundsRate = 0;
            GameObject* canvas = ui::MakeCanvas(s, "Canvas", 0);
            BuildBattleUnits(s, controller, canvas->transform(), level);
            // The spawner is not added here: BuildBattleUnits puts it on the controller, so it can
            // be fetched only after that call.
            spawner = controller->GetComponent<SoldierSpawner>();
        });
        Step();
    }

    // The button's face is its army's picture of the unit, and the template it buys is that unit.
    void CheckButton(const std::string& where, const std::string& army, const BuyButtonDesc& d, UnitID* id) {
        const std::string label = where + " " + d.name;
        const std::string face = "ui/buy/" + BuyFaceKind(army, d.kind);
        Sprite shown = id->GetComponent<Image>()->sprite;
        ASSERT_NE(shown, nullptr) << label;
        // rfind at position 0 tests for a prefix, so a sprite name may go on after the expected
        // face.
        EXPECT_EQ(shown->name.rfind(face, 0), 0u) << label << " shows " << shown->name;
        // Kinds above kTank are artillery and gas. They are fire support with no soldier template,
        // so the check ends with the face.
        if (d.kind > kTank) return;
        const std::string art = UnitArtKind(army, d.kind, Side::Player);
        // The index is checked at both ends before it is used on the template list. A failing
        // ASSERT leaves only this helper, and the calling test goes on with its next check.
        ASSERT_GE(id->UnitIdentification, 0) << label;
        ASSERT_LT(size_t(id->UnitIdentification), spawner->units.size()) << label;
        GameObject* bought = spawner->units[size_t(id->UnitIdentification)].get();
        ASSERT_NE(bought, nullptr) << label;
        EXPECT_EQ(bought->name, UnitTemplateName(Side::Player, army, art)) << label;
        Sprite look = bought->GetComponent<SpriteRenderer>()->sprite;
        ASSERT_NE(look, nullptr) << label;
        // A soldier's path ends in a slash so that one art kind cannot match another whose name
        // merely begins the same way. Tank pictures have no such folder below the army.
        const std::string drawn = d.kind == kTank ? "tank/" + army : "soldier/" + army + "/" + art + "/";
        EXPECT_EQ(look->name.rfind(drawn, 0), 0u) << label << ": " << look->name;
    }

    UnitID* ButtonNamed(const std::string& name) {
        // Inactive buttons are searched too, which the sentry check needs: it must find the button
        // even for countries where it is hidden. The first match wins, and null means there is
        // none.
        for (UnitID* id : scene->FindObjectsOfType<UnitID>(true))
            if (id->gameObject()->name == name) return id;
        return nullptr;
    }
};

TEST_F(LevelButtonsTest, EveryCampaignLevelsButtonsBuyWhatTheirFacesAndAnnouncementShow) {
    int levels = 0, announcements = 0;
    for (const LevelDesc& level : AllLevels()) {
        // These two scenes carry every country's units instead of one army's, so they have a test
        // of their own below.
        if (level.sceneIndex == Scenes::EditorBattlefield || level.sceneIndex == Scenes::Survival) continue;
        ++levels;
        Build(level);
        const std::string where = "scene " + std::to_string(level.sceneIndex);
        for (const BuyButtonDesc& d : level.buttons) {
            UnitID* id = ButtonNamed(d.name);
            ASSERT_NE(id, nullptr) << where << " " << d.name;
            CheckButton(where, level.playerArmy, d, id);
        }
        // The first trench's attack menu shows the same men as the buy bar.
        for (int c = 0; c < kAttackMenuCategoryCount; ++c) {
            // The trailing 1 picks the menu of the first trench.
            GameObject* button = scene->Find(std::string(TrenchObjects::Category[c]) + "1");
            ASSERT_NE(button, nullptr) << where << " " << TrenchObjects::Category[c];
            // A framed button carries its face as the first picture inside the frame.
            Image* face = nullptr;
            // The assignment inside the condition is intended: the loop stops at the first child
            // with an Image and keeps it. If no child has one, face stays null and the button's
            // own Image is used.
            for (Transform* child : button->transform()->children())
                if ((face = child->gameObject()->GetComponent<Image>())) break;
            if (!face) face = button->GetComponent<Image>();
            ASSERT_TRUE(face && face->sprite) << where;
            EXPECT_EQ(face->sprite->name, "ui/buy/" + BuyFaceKind(level.playerArmy, c)) << where;
        }
        if (!level.unlockNewUnit) continue;
        ++announcements;
        const Announced named = AnnouncedUnit(level.unlockedUnitText);
        ASSERT_GE(named.kind, 0) << where << ": the announcement names no unit: " << level.unlockedUnitText;
        const BuyButtonDesc* announced = nullptr;
        // There is no break, so if several buttons shared the kind, the last one would be taken.
        for (const BuyButtonDesc& d : level.buttons)
            if (d.kind == named.kind) announced = &d;
        ASSERT_NE(announced, nullptr) << where << " announces a unit none of its buttons buys";
        EXPECT_TRUE(announced->includeUnit) << where << ": the announced unit is for sale";
        // Special units share one kind, so the kind alone cannot tell snipers from mortars. The
        // army's art kind has to agree with the word in the text.
        if (named.kind == kSpecialUnit) {
            EXPECT_EQ(UnitArtKind(level.playerArmy, kSpecialUnit, Side::Player), named.special)
                << where << ": " << level.unlockedUnitText;
        }
        if (named.kind == kAssault) {
            // What the announcement says of their weapons is what they carry.
            const std::string& text = level.unlockedUnitText;
            const AssaultStyle style = Units().Fielded(level.playerArmy).assault;
            // Checked only if the text mentions the weapon; an announcement that says nothing of
            // it passes with either style.
            if (text.find("grenade") != std::string::npos) {
                EXPECT_EQ(style, AssaultStyle::Grenades) << where;
            }
            if (text.find("cold steel") != std::string::npos) {
                EXPECT_EQ(style, AssaultStyle::Melee) << where;
            }
        }
        // The key the announcement writes is the one survival reads to offer this very unit.
        EXPECT_TRUE(EndsWith(level.unitUnlockedName, KeyWord(named.kind, named.special)))
            << where << ": " << level.unitUnlockedName;
        // A button may carry no saved name. If it has one, it must be the full key the
        // announcement writes, not just share its ending.
        if (!announced->unitNameSaved.empty()) {
            EXPECT_EQ(announced->unitNameSaved, level.unitUnlockedName) << where;
        }
        // The picture of the announcement is the army's own unit, or the fire support itself.
        const std::string& picture = level.unlockedUnitSprite;
        const std::string art = UnitArtKind(level.playerArmy, named.kind, Side::Player);
        // Three sources for the picture: a buy-bar face for fire support, the army's tank, and
        // otherwise any sprite from the folder of that army's art kind.
        if (named.kind >= kArtillery)
            EXPECT_EQ(picture, "ui/buy/" + BuyFaceKind(level.playerArmy, named.kind)) << where;
        else if (named.kind == kTank)
            EXPECT_EQ(picture, "tank/" + level.playerArmy) << where;
        else
            EXPECT_EQ(picture.rfind("soldier/" + level.playerArmy + "/" + art + "/", 0), 0u)
                << where << ": " << picture;

        // And pressing it brings that unit onto the field.
        UnitID* id = ButtonNamed(announced->name);
        // Artillery and gas have no template, so this gives null and the purchase is left out for
        // them.
        GameObject* bought =
            announced->kind <= kTank ? spawner->units[size_t(id->UnitIdentification)].get() : nullptr;
        if (!bought) continue;
        // Enough funds that the price cannot be what stops the purchase.
        money->funds = 100000;
        id->GetComponent<Button>()->Click();
        // Counted straight after the click with no Step, so the whole group must appear within the
        // click itself.
        EXPECT_EQ(CountNamed(bought->name + "(Clone)"), announced->amountOfUnitsToSpawn) << where;
    }
    // Lower bounds guard against an empty run: if the level list shrank or announcements were no
    // longer flagged, the loop would otherwise pass without checking anything.
    EXPECT_GT(levels, 200);
    EXPECT_GT(announcements, 40);
}

// The editor battlefield and survival hold every country's faces and units: each country's buttons show
// and buy its own army's men.
TEST_F(LevelButtonsTest, EditorAndSurvivalButtonsShowAndBuyTheCountrysOwnUnits) {
    // One entry for each of the seven kinds from kRifleman to kGas. This is static state, so it is
    // set before any Build.
    CustomLevelManager::unitsAndFireSupportInclude = {1, 1, 1, 1, 1, 1, 1};
    for (int index : {Scenes::EditorBattlefield, Scenes::Survival})
        for (int c = 0; c < kPlayerCountryCount; ++c) {
            // The country is written both to the static setting and to the saved preference, so
            // both scenes start from the same choice.
            CustomLevelManager::levelPlayerCountry = c;
            PlayerPrefs::SetInt(UnitID::kChoosenCountryKey, c);
            Build(LevelForScene(index));
            const std::string army = kPlayerArmyArt[size_t(c)];
            const std::string where = "scene " + std::to_string(index) + " country " + std::to_string(c);
            for (int kind = kRifleman; kind <= kGas; ++kind) {
                // Only kind and name are filled in, the two fields CheckButton reads. The list of
                // names follows the numeric order of the kinds, so kTank picks "Tank".
                BuyButtonDesc d;
                d.kind = kind;
                d.name = std::vector<std::string>{"Rifleman",  "Assault", "Machinegunner", "Special", "Tank",
                                                  "Artillery", "Gas"}[size_t(kind)];
                UnitID* id = ButtonNamed(d.name);
                ASSERT_NE(id, nullptr) << where << " " << d.name;
                // The size is asserted first because the loop below indexes one picture per
                // country, and each must be that country's own face whichever country is chosen
                // now.
                ASSERT_EQ(id->creativeNormalUnitSprite.size(), size_t(kPlayerCountryCount));
                for (int other = 0; other < kPlayerCountryCount; ++other)
                    EXPECT_EQ(id->creativeNormalUnitSprite[size_t(other)]->name,
                              "ui/buy/" + BuyFaceKind(kPlayerArmyArt[size_t(other)], kind))
                        << where << " " << d.name;
                CheckButton(where, army, d, id);
            }
            UnitID* sentry = ButtonNamed(NameWords::Sentry);
            ASSERT_NE(sentry, nullptr) << where;
            // The sentry is offered to country 1 alone. For the others the button exists but is
            // switched off, and its picture stays the French one throughout.
            EXPECT_EQ(sentry->gameObject()->activeSelf(), c == 1) << where;
            EXPECT_EQ(sentry->normalUnitSprite->name, "ui/buy/french/sentry");
        }
}

}  // namespace
