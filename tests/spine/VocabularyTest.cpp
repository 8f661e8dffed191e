// The shared battlefield vocabulary: unit identifiers, name words and the campaign table.
#include <gtest/gtest.h>

#include "battle/Vocabulary.h"

namespace {

// These tests pin down pure lookups that turn a country, an object name or a scene number into an
// identifier, a category or a campaign row. They need no scene or fixture.
TEST(VocabularyTest, UnitIdentifiersOffsetByCountry) {
    // The blocks are not equally long: France's runs from 5 to 10, the others shown step by 5. An
    // identifier must therefore come from the offset table and not from country * 5. Red Army's
    // machinegunner is 16 + 2 = 18.
    const int offsets[kPlayerCountryCount] = {0, 5, 11, 16, 21, 26, 31};
    for (int c = 0; c < kPlayerCountryCount; ++c) EXPECT_EQ(UnitIdentifierOffset(c), offsets[c]) << c;
    EXPECT_EQ(UnitIdentifier(kMachinegunner, int(PlayerCountry::RedArmy)), 18);
    EXPECT_EQ(UnitIdentifier(kRifleman, int(PlayerCountry::France)), 5);
    EXPECT_EQ(UnitIdentifier(kRifleman, int(PlayerCountry::Russia)), 11);
}

TEST(VocabularyTest, DeathsAreSortedByTheFirstNameWord) {
    struct Case {
        const char* name;
        bool enemy;
        int category;
    };
    // Prefixes and the "(Clone)" suffix do not disturb the match. The enemy flag matters for
    // snipers: an enemy one counts as special, the player's gets -1, which means no category.
    const Case cases[] = {
        {"EnemyRifleman(Clone)", true, kStatRiflemen},
        {"AssaultRifleman", false, kStatRiflemen},  // the first word of the order wins
        {"Assault(Clone)", false, kStatAssault},
        {"Machinegunner", true, kStatMachinegunners},
        {"EnemySniper(Clone)", true, kStatSpecial},
        {"PlayerSniper(Clone)", false, -1},
        {"MortarTeam", false, kStatSpecial},
        {"Flamethrower", true, kStatSpecial},
        {"SpecialUnit", false, kStatSpecial},
        {"Horse", true, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(StatCategoryOfName(c.name, c.enemy), c.category) << c.name;
}

TEST(VocabularyTest, GasSparesVehiclesAndFlamethrowers) {
    for (const char* n : {"Tank", "EnemyCar", "PlayerFlamethrower(Clone)"})
        EXPECT_TRUE(IsGasImmuneName(n)) << n;
    for (const char* n : {"Rifleman", "Sentry"}) EXPECT_FALSE(IsGasImmuneName(n)) << n;
}

// Each campaign opens from the one before it, at a level inside that campaign, so every campaign can
// be reached by winning.
TEST(VocabularyTest, EveryCampaignCanBeReached) {
    for (size_t i = 0; i < kCampaigns.size(); ++i) {
        const CampaignInfo& c = kCampaigns[i];
        EXPECT_EQ(c.progressDefault, c.firstLevel) << c.name;
        // Addresses are compared, so the lookup must return the table's own row and c must stay a
        // reference.
        EXPECT_EQ(CampaignOfScene(c.firstLevel), &c) << c.name;
        EXPECT_EQ(CampaignOfScene(c.lastLevel), &c) << c.name;
        // A campaign without an unlock key has no rule to check. The first row must be such a one,
        // or i - 1 below would leave the table.
        if (!c.unlockKey) continue;
        const CampaignInfo& before = kCampaigns[i - 1];
        EXPECT_STREQ(c.unlockRuleKey, before.progressKey) << c.name;
        EXPECT_GE(c.unlockThreshold, before.firstLevel) << c.name;
        EXPECT_LT(c.unlockThreshold, before.lastLevel) << c.name;
    }
    // Scenes outside the campaigns give a null pointer, which callers have to expect.
    EXPECT_EQ(CampaignOfScene(Scenes::PreferenceBattle), nullptr);
    EXPECT_EQ(CampaignOfScene(Scenes::Survival), nullptr);
}

}  // namespace
