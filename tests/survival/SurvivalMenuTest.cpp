// The survival menu's country buttons, the survival points it shows, and the survival buy buttons that
// open as the campaigns announce their units.
#include <gtest/gtest.h>

#include "battle/GameManager.h"
#include "battle/UnitID.h"
#include "battle/Vocabulary.h"
#include "platform/ContentErrors.h"
#include "scenes/BuyBar.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SurvivalMenu.h"
#include "spine/SpineFixture.h"
#include "survival/SurvivalCoinManager.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/SurvivalSelectCountryBtn.h"

namespace {

// The same number is used as the stored levelAt, as the scene index given to Open and as the level
// given to WinTrigger, so the test that uses it needs scene indices and level numbers to agree. A
// win moves levelAt from 3 to 4.
constexpr int kAssaultAnnouncingLevel = 3;  // the British level that announces assault troops

class SurvivalMenuTest : public SpineFixture {
protected:
    // The base fixture comes first, then the levels and scenes are set up afresh, because Open
    // loads by index and needs the scenes registered beforehand.
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    void Open(int index) {
        scene = SceneManager::LoadSceneImmediate(index);
        Step();
    }
    // The button is found by its object name, the shared prefix followed by the country number. A
    // missing object and a missing component both come back as null.
    SurvivalSelectCountryBtn* Country(int c) {
        GameObject* g = scene->Find(SurvivalMenuObjects::CountryButtonPrefix + std::to_string(c));
        return g ? g->GetComponent<SurvivalSelectCountryBtn>() : nullptr;
    }
    UnitID* BuyButton(const std::string& name) {
        // The match is on the name of the game object that carries the UnitID, not on a field of
        // the component. The first match wins, and null means there is no such button.
        for (UnitID* id : scene->FindObjectsOfType<UnitID>(true))
            if (id->gameObject()->name == name) return id;
        return nullptr;
    }
};

TEST_F(SurvivalMenuTest, EachCountryShowsItsBestWaveOutOfFifty) {
    // Scores and points are stored before the scene opens, since the labels are read straight
    // after loading. Countries without a stored score are expected to show 0.
    PlayerPrefs::SetInt("HighscoreSurvival2", 17);
    PlayerPrefs::SetInt("HighscoreSurvival6", 50);
    PlayerPrefs::SetInt("survivalPoints", 14);
    Open(Scenes::SurvivalMenu);
    EXPECT_TRUE(ContentErrors::All().empty());
    // The position in this array is the country number. If kPlayerCountryCount grew past seven,
    // the missing entries would be null pointers rather than "0/50", so add a text for a new
    // country.
    const char* shown[kPlayerCountryCount] = {"0/50", "0/50", "17/50", "0/50", "0/50", "0/50", "50/50"};
    for (int c = 0; c < kPlayerCountryCount; ++c) {
        SCOPED_TRACE(c);
        SurvivalSelectCountryBtn* b = Country(c);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->highscoreSaveName, "HighscoreSurvival" + std::to_string(c));
        EXPECT_EQ(b->highscoreTxt->text, shown[c]);
    }
    Text* points = scene->Find(SurvivalMenuObjects::SurvivalPoints)->GetComponent<Text>();
    EXPECT_EQ(points->text, "14");
    // Setting the points stores them and shows them.
    auto* coins = scene->FindObjectOfType<SurvivalCoinManager>();
    ASSERT_TRUE(coins);
    // With an argument this sets the points, without one it reads them. The label pointer was
    // taken before the call, so the last check shows that the same label is refreshed without
    // reopening the scene.
    coins->SurvivalCoins(9);
    EXPECT_EQ(coins->SurvivalCoins(), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("survivalPoints"), 9);
    EXPECT_EQ(points->text, "9");
}

TEST_F(SurvivalMenuTest, ACountryButtonChoosesTheCountryAndTheEnemyAndOpensSurvival) {
    Open(Scenes::SurvivalMenu);
    // This value is static and outlives a scene, so it is set to the other alliance first. The 1
    // expected below can then come only from the click.
    SurvivalEnemyGameHandler::enemyFactionToSpawn = 0;
    Country(4)->SelectCountryBtnClicked();
    Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("choosenCountry", -1), 4);
    EXPECT_EQ(SurvivalEnemyGameHandler::enemyFactionToSpawn, 1) << "the Central Powers' alliance";
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::Survival);
}

TEST_F(SurvivalMenuTest, TheMainMenusSurvivalEntryOpensTheSurvivalMenu) {
    Open(Scenes::MainMenu);
    GameObject* entry = scene->Find("SurvivalButton");
    ASSERT_TRUE(entry);
    entry->GetComponent<Button>()->Click();
    Step(2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::SurvivalMenu);
}

// Every survival button of every country opens with a key that the country's own campaign announces.
TEST_F(SurvivalMenuTest, EverySurvivalUnitOpensWithAKeyItsCountrysCampaignAnnounces) {
    for (int c = 0; c < kPlayerCountryCount; ++c)
        for (int kind = kAssault; kind <= kGas; ++kind) {
            SCOPED_TRACE(testing::Message() << "country " << c << ", kind " << kind);
            const std::string key = SurvivalUnlockKey(c, kind);
            ASSERT_FALSE(key.empty());
            bool announced = false;
            // One level must meet the three conditions together: it announces a unit, under this
            // key, and is played by this country. A key announced only by another country's level
            // does not count.
            for (const LevelDesc& d : AllLevels())
                announced |= d.unlockNewUnit && d.unitUnlockedName == key && int(d.playerCountry) == c;
            EXPECT_TRUE(announced) << key;
        }
}

// A new player wins the British level that announces assault troops, chooses the British in the survival
// menu, and finds the Assault button open, with the units not yet announced still locked.
TEST_F(SurvivalMenuTest, AssaultTroopsAnnouncedInTheCampaignAreOpenInSurvival) {
    PlayerPrefs::SetInt("levelAt", kAssaultAnnouncingLevel);
    Open(kAssaultAnnouncingLevel);
    auto* gm = scene->FindObjectOfType<GameManager>();
    ASSERT_TRUE(gm);
    gm->UnlockedUnitButtonClick();
    gm->WinTrigger(kAssaultAnnouncingLevel, Tags::Player);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), kAssaultAnnouncingLevel + 1) << "won";

    Open(Scenes::SurvivalMenu);
    Country(0)->SelectCountryBtnClicked();
    // Nothing here reassigns scene after the click, so the lookups below depend on these steps
    // having moved it on to the survival scene.
    Step(2);
    ASSERT_EQ(SceneManager::activeSceneIndex(), Scenes::Survival);
    UnitID* assault = BuyButton("Assault");
    ASSERT_TRUE(assault);
    // The spelling is part of the stored key. Changing it in one place would separate the button
    // from unlocks already saved under this name.
    EXPECT_EQ(assault->unitNameSaved, "UnitUnlockedBritianAssault");
    EXPECT_TRUE(assault->includeUnit);
    EXPECT_TRUE(assault->GetComponent<Button>()->interactable);
    EXPECT_FALSE(assault->moneyText->text.empty());
    for (const char* later : {"Machinegunner", "Special", "Tank"}) {
        UnitID* id = BuyButton(later);
        ASSERT_TRUE(id) << later;
        EXPECT_FALSE(id->includeUnit) << later;
    }
    EXPECT_TRUE(BuyButton("Rifleman")->includeUnit);
}

}  // namespace
