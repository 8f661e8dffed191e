// What each army fields: the army table of the unit data, and the templates built from it.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "platform/Render.h"
#include "units/HitFlash.h"

namespace {

// Parses one row that sets most fields and leaves bunker out, then rows with a single bad value
// each.
TEST(ArmyTableTest, TheWordsOfARowAreReadAndAnUnknownWordRefusesTheTable) {
    UnitTable table;
    std::string error;
    ASSERT_TRUE(
        ParseUnitTable(R"({"fielded": {"a": {"assault": "melee", "special": "mortar", "tank": "machinegun",
                                  "truck": false, "sentry": true, "_why": "notes are not read"}}})",
                       table, error))
        << error;
    const ArmyUnits& a = table.Fielded("a");
    EXPECT_EQ(a.assault, AssaultStyle::Melee);
    EXPECT_EQ(a.special, "mortar");
    EXPECT_EQ(a.tank, TankGun::Machinegun);
    EXPECT_FALSE(a.truck);
    EXPECT_TRUE(a.bunker) << "a field left out keeps its default";
    EXPECT_TRUE(a.sentry);
    // A lookup for an army without a row does not fail, so a misspelt army name silently gets the
    // default units.
    const ArmyUnits& unknown = table.Fielded("nobody");
    EXPECT_EQ(unknown.special, "sniper") << "an army the table lacks fields the defaults";
    EXPECT_FALSE(unknown.sentry);

    struct Case {
        std::string row, message;
    };
    const Case cases[] = {
        {R"("assault": "bayonet")", "army 'a': assault \"bayonet\" is not one of grenades, melee"},
        {R"("special": "cavalry")",
         "army 'a': special \"cavalry\" is not one of sniper, mortar, flamethrower, "
         "minelayer"},
        {R"("tank": 2)", "army 'a': tank 2 is not one of machinegun, cannon"},
    };
    // Each fragment is wrapped into a complete table, so the last one is parsed as {"fielded":
    // {"a": {"tank": 2}}}. That value has the wrong type rather than an unknown word, yet gets the
    // same kind of message.
    for (const Case& c : cases) {
        UnitTable refused;
        EXPECT_FALSE(ParseUnitTable(R"({"fielded": {"a": {)" + c.row + "}}}", refused, error)) << c.row;
        // Looks for the message anywhere in the error, so text around it may change but the army,
        // field, value and list of choices may not.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(refused.fielded.empty()) << "nothing of a refused table is kept";
    }
}

TEST(ArmyTableTest, EveryArmyHasARowAndOnlyFranceHasTheSentry) {
    for (const char* army : kPlayerArmyArt) {
        // Asks the map itself, because Fielded answers with defaults for an army that has no row
        // and would hide the gap.
        EXPECT_TRUE(Units().fielded.count(army)) << army;
        // The expected sentry owner is picked by its position in kPlayerArmyArt, so reordering
        // that array moves the expectation to another army.
        EXPECT_EQ(Units().Fielded(army).sentry, std::string(army) == kPlayerArmyArt[1]) << army;
    }
    for (const char* army : kEnemyArmyArt) EXPECT_TRUE(Units().fielded.count(army)) << army;
}

class ArmiesTest : public SoldierFixture {};

// Every army on either side gets the unit its row names for each foot kind, in its own uniform and with
// the name words that death accounting and gas immunity read.
TEST_F(ArmiesTest, EachArmysTemplatesAreTheUnitsItFields) {
    std::vector<std::string> armies(kPlayerArmyArt.begin(), kPlayerArmyArt.end());
    armies.insert(armies.end(), kEnemyArmyArt.begin(), kEnemyArmyArt.end());
    for (const std::string& army : armies)
        for (Side side : {Side::Player, Side::Enemy})
            for (int kind = kRifleman; kind <= kSpecialUnit; ++kind) {
                // The art depends on the side as well as the army: the same army can field a
                // different special unit as an enemy than as the player's own.
                const std::string art = UnitArtKind(army, kind, side);
                GameObject* t = Lib().Unit(side, army, kind);
                ASSERT_NE(t, nullptr) << army << " " << kind;
                const std::string label = t->name;
                EXPECT_EQ(t->name, UnitTemplateName(side, army, art));
                // The kind is worked out from the template's name alone, so a renamed template
                // must still contain the words that lead back to its kind.
                EXPECT_EQ(StatCategoryOfName(t->name, side == Side::Enemy), kind) << label;
                // Immunity must hold for flamethrower units and for no other, again judged by name
                // only.
                EXPECT_EQ(IsGasImmuneName(t->name), art == "flamethrower") << label;
                EXPECT_NE(t->GetComponent<HitFlash>(), nullptr) << label << " shows the hits it takes";
                Sprite look = t->GetComponent<SpriteRenderer>()->sprite;
                ASSERT_NE(look, nullptr) << label;
                // rfind with position 0 matches only at the start, so this is a prefix test: a
                // British sniper's sprite name must begin with "soldier/british/sniper/".
                EXPECT_EQ(look->name.rfind("soldier/" + army + "/" + art + "/", 0), 0u)
                    << label << ": " << look->name;
            }
    // The loop takes its expectations from UnitArtKind itself, so a wrong special in the table
    // would pass it. These literal values pin the table down.
    EXPECT_EQ(UnitArtKind("french", kSpecialUnit), "mortar");
    EXPECT_EQ(UnitArtKind("russian", kSpecialUnit), "flamethrower");
    EXPECT_EQ(UnitArtKind("british", kSpecialUnit), "sniper");
    EXPECT_EQ(UnitArtKind("british", kArtillery), "") << "fire support is no unit";
    // The Ottoman army lays mines against the player but carries flamethrowers in its own campaign.
    EXPECT_EQ(UnitArtKind("ottoman", kSpecialUnit, Side::Enemy), "minelayer");
    EXPECT_EQ(UnitArtKind("ottoman", kSpecialUnit, Side::Player), "flamethrower");
    EXPECT_EQ(Lib().Unit(Side::Player, "ottoman", kSpecialUnit)->name, "OttomanFlamethrower");
    // A kind that is no unit has no template, and the lookup gives null; callers have to check for
    // it.
    EXPECT_EQ(Lib().Unit(Side::Player, "british", kGas), nullptr);
    GameObject* sentry = Lib().Sentry("french");
    ASSERT_NE(sentry, nullptr);
    EXPECT_NE(sentry->GetComponent<HitFlash>(), nullptr);
}

}  // namespace
