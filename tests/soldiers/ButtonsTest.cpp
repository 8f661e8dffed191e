// UnitID: identifiers offset by country, the gas/sentry and artillery/one-shot swaps, prices, locks and
// faces.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/UnitID.h"
#include "editor/CustomLevelManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Builds small bars of UnitID buttons by hand and checks what each makes of itself when the scene
// opens: its identifier, price, lock and whether another button takes its place. The country comes
// from CustomLevelManager in the editor scene and from the choosenCountry preference in Survival,
// so tests write these before they open the scene. Later frames only matter for the faces, which
// follow the funds in money. AssignID then passes a button's data on to spawner.
constexpr int kCampaignScene = 2;
// Each price is 30 plus the country's number, so the price a button ends up with tells which
// country it used.
const std::vector<int> kPrices = {30, 31, 32, 33, 34, 35, 36};  // one per player country

class ButtonsTest : public SoldierFixture {
protected:
    MoneyManager* money = nullptr;
    SoldierSpawner* spawner = nullptr;
    // Raw pointers into the scene opened last, keyed by the button's name.
    std::map<std::string, UnitID*> buttons;
    // The three pictures only need to differ from each other, so that a comparison tells which
    // face is shown.
    Sprite normal = SpriteNamed("ui/buy/rifleman");
    Sprite cantAfford = SpriteNamed("ui/buy/gas");
    Sprite locked = SpriteNamed("ui/icon/lock");

    struct Design {
        const char* name;
        int kind;
        bool include;
    };
    // The buttons of a bar: every named one with the sentry and one-shot buttons that may replace them.
    void Build(int sceneIndex, std::vector<Design> designs) {
        // Several tests call Build in a loop; without this, pointers into the previous scene would
        // stay in the map.
        buttons.clear();
        OpenWith(sceneIndex, [this, designs](Scene& s) {
            GameObject* controller = s.CreateObject("GameController");
            money = controller->AddComponent<MoneyManager>();
            money->fundsRate = 0;
            spawner = controller->AddComponent<SoldierSpawner>();
            for (const Design& sp : designs) buttons[sp.name] = Button(s, sp);
            // The link is made after the loop has created the buttons, so their order in the list
            // is free, and only when both exist, so a test may leave out either.
            if (buttons.count("Gas") && buttons.count("Sentry"))
                buttons["Gas"]->SentryButton = buttons["Sentry"]->gameObject();
            if (buttons.count("Artillery") && buttons.count("OneShotArtillery"))
                buttons["Artillery"]->OneShotArtilleryButton = buttons["OneShotArtillery"]->gameObject();
            // The replacements start hidden, so one that is visible later was switched on by the
            // swap.
            for (const char* alt : {"Sentry", "OneShotArtillery"})
                if (buttons.count(alt)) buttons[alt]->gameObject()->SetActive(false);
        });
    }
    UnitID* Button(Scene& s, const Design& sp) {
        GameObject* g = s.CreateUIObject(sp.name);
        g->AddComponent<Image>();
        // The leading colons are needed because inside this class Button names the helper method,
        // not the component.
        g->AddComponent<::Button>();
        auto* id = g->AddComponent<UnitID>();
        id->UnitIdentification = sp.kind;
        id->includeUnit = sp.include;
        // A design price outside the range 30 to 36 shows whether the country's price replaced it.
        id->unitPrice = 99;
        id->creativeAndSurvivalUnitPrice = kPrices;
        id->normalUnitSprite = normal;
        id->cantAffordUnitSprite = cantAfford;
        id->lockedUnitSprite = locked;
        // Each country gets the same picture, so tests can compare with normal whichever country
        // is set.
        id->creativeNormalUnitSprite.assign(kPlayerCountryCount, normal);
        id->creativeCantAffordUnitSprite.assign(kPlayerCountryCount, cantAfford);
        id->moneyText =
            s.CreateUIObject(std::string(sp.name) + "Price", g->transform())->AddComponent<Text>();
        return id;
    }
    static Sprite Face(UnitID* id) { return id->GetComponent<Image>()->sprite; }
};

TEST_F(ButtonsTest, EditorAndSurvivalOffsetTheIdentifierByCountry) {
    // Country 1 has six templates and the others five, so from country 2 on the offset is 5 * c +
    // 1: country 2 starts at 11 and country 6 at 31.
    const int offsets[kPlayerCountryCount] = {0, 5, 11, 16, 21, 26, 31};
    for (int index : {Scenes::EditorBattlefield, Scenes::Survival}) {
        for (int c = 0; c < kPlayerCountryCount; ++c) {
            CustomLevelManager::levelPlayerCountry = c;
            PlayerPrefs::SetInt("choosenCountry", c);
            Build(index, {{"Rifleman", kRifleman, true}, {"Machinegunner", kMachinegunner, true}});
            EXPECT_EQ(buttons["Rifleman"]->UnitIdentification, offsets[c])
                << "scene " << index << " country " << c;
            EXPECT_EQ(buttons["Machinegunner"]->UnitIdentification, kMachinegunner + offsets[c]);
            EXPECT_EQ(buttons["Rifleman"]->unitPrice, kPrices[size_t(c)]);
        }
    }
    // Identifier 4 and price 99 both survive, so neither the country offset nor the country price
    // applies in a campaign scene.
    Build(kCampaignScene, {{"Rifleman", 4, true}});
    EXPECT_EQ(buttons["Rifleman"]->UnitIdentification, 4) << "campaign buttons keep their design identifier";
    EXPECT_EQ(buttons["Rifleman"]->unitPrice, 99);
}

TEST_F(ButtonsTest, GasAndArtilleryButtonsAreSwappedByCountry) {
    struct Case {
        int scene, country;
        bool gas, sentry, artillery, oneShot;
    };
    const int E = Scenes::EditorBattlefield, S = Scenes::Survival;
    // The sentry replaces gas for country 1 in both scenes. The one-shot button is where the
    // scenes differ: country 6 gets it in the editor but keeps normal artillery in Survival, where
    // country 5 has it.
    const Case cases[] = {
        {S, 0, true, false, true, false}, {S, 1, false, true, true, false}, {S, 3, true, false, false, true},
        {S, 5, true, false, false, true}, {S, 6, true, false, true, false}, {E, 1, false, true, true, false},
        {E, 2, true, false, true, false}, {E, 3, true, false, false, true}, {E, 6, true, false, false, true},
    };
    for (const Case& c : cases) {
        // Both sources of the country are set, so the case holds whichever one its scene reads.
        CustomLevelManager::levelPlayerCountry = c.country;
        PlayerPrefs::SetInt("choosenCountry", c.country);
        Build(c.scene, {{"Gas", kGas, true},
                        {"Sentry", 5, true},
                        {"Artillery", kArtillery, true},
                        {"OneShotArtillery", kArtillery, true}});
        std::string label = "scene " + std::to_string(c.scene) + " country " + std::to_string(c.country);
        EXPECT_EQ(buttons["Gas"]->gameObject()->activeSelf(), c.gas) << label;
        EXPECT_EQ(buttons["Sentry"]->gameObject()->activeSelf(), c.sentry) << label;
        EXPECT_EQ(buttons["Artillery"]->gameObject()->activeSelf(), c.artillery) << label;
        EXPECT_EQ(buttons["OneShotArtillery"]->gameObject()->activeSelf(), c.oneShot) << label;
    }
    CustomLevelManager::levelPlayerCountry = 1;
    Build(Scenes::EditorBattlefield, {{"Gas", kGas, true}, {"Sentry", 5, true}});
    EXPECT_EQ(buttons["Sentry"]->unitPrice, 99) << "the sentry keeps its own price";
    // The sentry's own kind 5 plus the offset 5 of country 1.
    EXPECT_EQ(buttons["Sentry"]->UnitIdentification, 10) << "the sixth template of country 1";
}

TEST_F(ButtonsTest, EditorIncludeFlagsLockOrPriceTheButtons) {
    CustomLevelManager::levelPlayerCountry = 2;
    // Both buttons are designed as not included, so the rifleman can only become available through
    // the leading 1 here.
    CustomLevelManager::unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
    Build(Scenes::EditorBattlefield,
          {{"Rifleman", kRifleman, false}, {"Machinegunner", kMachinegunner, false}});
    UnitID* rifle = buttons["Rifleman"];
    EXPECT_TRUE(rifle->includeUnit);
    EXPECT_EQ(rifle->UnitIdentification, 11);
    // The price for country 2 is the third in kPrices.
    EXPECT_EQ(rifle->moneyText->text, "32");
    UnitID* mg = buttons["Machinegunner"];
    EXPECT_FALSE(mg->includeUnit);
    EXPECT_EQ(mg->moneyText->text, "");
    EXPECT_EQ(Face(mg), locked);
    EXPECT_FALSE(mg->GetComponent<::Button>()->interactable);
    // The faces are refreshed as frames run, and that refresh must not paint over the lock.
    Step(2);
    EXPECT_EQ(Face(mg), locked) << "a locked button keeps its locked face";
}

TEST_F(ButtonsTest, SurvivalUnitsAreAvailableOnceAnnounced) {
    PlayerPrefs::SetInt("choosenCountry", 0);
    PlayerPrefs::SetInt("machinegunnerUnlocked", 1);
    // The scene is put together here instead of through Build because unitNameSaved has to be set
    // before the buttons start up.
    OpenWith(Scenes::Survival, [this](Scene& s) {
        money = s.CreateObject("GameController")->AddComponent<MoneyManager>();
        buttons["Rifleman"] = Button(s, {"Rifleman", kRifleman, false});
        // This test never sets that preference, so the rifleman stays locked while the
        // machinegunner's key is at 1.
        buttons["Rifleman"]->unitNameSaved = "assaultUnlocked";
        buttons["Machinegunner"] = Button(s, {"Machinegunner", kMachinegunner, false});
        buttons["Machinegunner"]->unitNameSaved = "machinegunnerUnlocked";
    });
    EXPECT_FALSE(buttons["Rifleman"]->includeUnit) << "keeps its design value";
    EXPECT_EQ(Face(buttons["Rifleman"]), locked);
    EXPECT_TRUE(buttons["Machinegunner"]->includeUnit);
    EXPECT_EQ(buttons["Machinegunner"]->moneyText->text, "30");
}

TEST_F(ButtonsTest, TheFaceFollowsTheFundsEveryFrame) {
    Build(kCampaignScene, {{"Rifleman", kRifleman, true}, {"Assault", kAssault, false}});
    UnitID* rifle = buttons["Rifleman"];
    // Changed after the scene has opened, so the cases below hold only if the button compares the
    // funds with its current price.
    rifle->unitPrice = 30;
    struct Case {
        int funds;
        Sprite face;
    };
    // Funds equal to the price are enough: 29 is too little and 30 is not. The amounts go up and
    // down so the face has to change both ways.
    for (const Case c : {Case{29, cantAfford}, Case{30, normal}, Case{5, cantAfford}, Case{500, normal}}) {
        money->funds = c.funds;
        Step();
        EXPECT_EQ(Face(rifle), c.face) << c.funds;
        EXPECT_EQ(Face(buttons["Assault"]), locked) << c.funds;
    }
}

TEST_F(ButtonsTest, AssignIDHandsTheButtonsDataToTheSpawner) {
    // The identifier 3 does not match the button's name on purpose of the check: what arrives in
    // the spawner must be the button's field.
    Build(kCampaignScene, {{"Machinegunner", 3, true}});
    UnitID* id = buttons["Machinegunner"];
    id->amountOfUnitsToSpawn = 2;
    // The button was given no reference to the spawner, so AssignID has to reach it by its own
    // means.
    id->AssignID();
    EXPECT_EQ(spawner->unitIdentification, 3);
    EXPECT_EQ(spawner->amountOfUnitsToSpawn, 2);
    EXPECT_EQ(spawner->unitPrice, 99);
    EXPECT_TRUE(spawner->includeUnit);
}

}  // namespace
