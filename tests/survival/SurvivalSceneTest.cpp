// The survival scene as the game builds it: the director with both alliances' enemies, the named screen
// parts, the loss and end-of-map triggers, and a first wave played on the real templates.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/ContentErrors.h"
#include "platform/Physics2D.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SurvivalScene.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/SurvivalEndOfMap.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "units/Health.h"

namespace {

// Comparing the joined text with "" instead of checking for an empty list makes a failure print
// the messages themselves. Two lines "a" and "b" give "a", newline, "b", newline, and an empty
// list gives "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The tests open the scene through OpenSurvival, which also looks up the director, and then drive
// that director. The pointer belongs to the scene loaded last, so a second OpenSurvival replaces
// it.
class SurvivalSceneTest : public SceneFixture {
protected:
    SurvivalEnemyGameHandler* director = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    // The country and the alliance to fight are set before loading, so that the scene is built and
    // started with them in place. The director stays null if the scene has none, which is why the
    // tests assert it first.
    void OpenSurvival(int country, int faction) {
        PlayerPrefs::SetInt("choosenCountry", country);
        SurvivalEnemyGameHandler::enemyFactionToSpawn = faction;
        scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
        Step(2);
        director = scene->FindObjectOfType<SurvivalEnemyGameHandler>();
    }
    // Templates are left out because they carry the enemy layer and tags just like the units made
    // from them. Inactive and dead objects are left out too, so the result is the number of units
    // now in the fight.
    int CountTagged(const std::string& tag) const {
        int n = 0;
        for (auto& o : scene->objects())
            if (o->activeInHierarchy() && o->IsAlive() && o->tag == tag && !o->isTemplate()) ++n;
        return n;
    }
};

TEST_F(SurvivalSceneTest, TheDirectorHoldsBothAlliancesAndBuildsTheOneThePlayerFights) {
    struct Case {
        int faction;
        const char* army;  // a word every built template's name carries one of
    };
    // The faction is an index into enemiesToSpawn: 0 picks the Entente and expects a British tank,
    // 1 picks the Central Powers and expects a German one. The player's country stays 2 in both
    // cases.
    for (const Case c : {Case{0, "British"}, Case{1, "German"}}) {
        OpenSurvival(2, c.faction);
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(Joined(ContentErrors::All()), "");
        ASSERT_EQ(director->enemiesToSpawn.size(), 2u);
        const EnemiesToSpawn &a = director->enemiesToSpawn[0], &b = director->enemiesToSpawn[1];
        EXPECT_EQ(a.allianceName, "Entente");
        EXPECT_EQ(b.allianceName, "CentralPowers");
        // Pointers to members let the same checks run over the six unit lists. A new kind of unit
        // is not covered until its list is added here.
        for (auto kind :
             {&EnemiesToSpawn::riflemen, &EnemiesToSpawn::assault, &EnemiesToSpawn::machinegunner,
              &EnemiesToSpawn::specialman, &EnemiesToSpawn::lightVehicle, &EnemiesToSpawn::tank}) {
            // Both alliances must offer equally many templates of a kind, so an index that is
            // valid for one is valid for the other. The template checks below cover just the
            // alliance being fought.
            EXPECT_EQ((a.*kind).size(), (b.*kind).size());
            const auto& fought = director->enemiesToSpawn[size_t(c.faction)].*kind;
            ASSERT_FALSE(fought.empty());
            for (auto& t : fought) {
                ASSERT_TRUE(t);
                EXPECT_EQ(t->layer, Layers::Enemy) << t->name;
                EXPECT_NE(t->GetComponent<Health>(), nullptr) << t->name;
            }
        }
        EXPECT_NE(director->enemiesToSpawn[size_t(c.faction)].tank[0]->name.find(c.army), std::string::npos);
        EXPECT_EQ(director->enemiesToSpawn[size_t(c.faction)].tank[0]->tag, Tags::EnemyTank);
        EXPECT_EQ(director->maxWaves, 50);
        EXPECT_GT(director->moneyPerWave, 0);
    }
}

TEST_F(SurvivalSceneTest, TheScreenPartsAndTriggersAreWhereTheOtherScreensLookForThem) {
    OpenSurvival(1, 1);
    ASSERT_NE(director, nullptr);
    GameObject* between = scene->Find(SurvivalObjects::BetweenWavesPanel);
    GameObject* game = scene->Find(SurvivalObjects::GamePanel);
    ASSERT_TRUE(between && game);
    EXPECT_EQ(director->betweenWavesPanel.get(), between);
    EXPECT_EQ(director->gamePanel.get(), game);
    // The scene opens in the pause before the first wave, so the shopping panel is up and the
    // battle panel is off.
    EXPECT_TRUE(between->activeInHierarchy());
    EXPECT_FALSE(game->activeSelf());
    GameObject* buyBar = scene->Find("BuyBar");
    ASSERT_NE(buyBar, nullptr);
    EXPECT_EQ(buyBar->transform()->parent(), between->transform()) << "units are bought between waves";
    EXPECT_TRUE(scene->Find("CountryFlag1")->activeSelf());
    EXPECT_FALSE(scene->Find("CountryFlag0")->activeSelf());
    EXPECT_EQ(scene->Find("CurrentWaveTxt")->GetComponent<Text>()->text, "Wave 0/50");
    EXPECT_EQ(scene->Find("HighscoreTxt")->GetComponent<Text>()->text, "Best: 0/50");

    auto* loss = scene->FindObjectOfType<EnemyCollisionWinSurvival>();
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(director->enemyCollisionWinSurvival.get(), loss);
    EXPECT_FALSE(loss->LostSurvivalGameMenu->activeSelf());
    EXPECT_FLOAT_EQ(loss->transform()->position().x, Battlefield::kPlayerEndX);
    auto* end = scene->FindObjectOfType<SurvivalEndOfMap>();
    auto* gm = scene->FindObjectOfType<GameManager>();
    ASSERT_TRUE(end && gm);
    EXPECT_GT(end->transform()->position().x, gm->transform()->position().x)
        << "a crossing unit is paid at the far end before it is sent back";
    EXPECT_FLOAT_EQ(director->transform()->position().x, gm->transform()->position().x);
}

TEST_F(SurvivalSceneTest, TheFirstWaveSendsFiveRiflemenWhoAreCountedOffAsTheyDie) {
    OpenSurvival(0, 1);
    ASSERT_NE(director, nullptr);
    director->NextWave();
    // The first rifleman comes at once and the others at half-second intervals, so the fifth is
    // due at 2.0 seconds. The extra 0.6 seconds is margin.
    StepSeconds(2.6f);
    EXPECT_EQ(CountTagged(Tags::Enemy), 5);
    EXPECT_EQ(director->enemiesLeft, 5);
    // Health is set to zero directly and the steps that follow let the game notice the deaths.
    // This tests the real path from a dying unit to the wave count, without calling the director.
    for (auto& e : director->enemiesInScene)
        if (e) e->GetComponent<Health>()->health = 0;
    Step(3);
    EXPECT_EQ(director->enemiesLeft, 0);
    EXPECT_TRUE(director->betweenWavesPanel->activeSelf());
    EXPECT_EQ(scene->Find("WaveCompletedTxt")->GetComponent<Text>()->text, "wave 1 completed");
    EXPECT_EQ(PlayerPrefs::GetInt("HighscoreSurvival0"), 1);
}

TEST_F(SurvivalSceneTest, AManCrossingTheFarEndIsPaidOnlyWhileAWaveRuns) {
    OpenSurvival(0, 1);
    ASSERT_NE(director, nullptr);
    auto* gm = scene->FindObjectOfType<GameManager>();
    auto* mm = scene->FindObjectOfType<MoneyManager>();
    ASSERT_TRUE(gm && mm);
    // Places a player unit on the game manager's trigger, gives physics two steps to report the
    // contact, then removes it so that the next crossing starts with an empty field. The body is
    // kinematic so that gravity does not pull it away.
    auto cross = [&] {
        GameObject* u = Make("CrossingMan", {gm->transform()->position().x, -1.5f, 0});
        u->tag = Tags::Player;
        u->layer = Layers::Player;
        u->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        u->AddComponent<BoxCollider2D>()->size = {0.6f, 1.2f};
        Step(2);
        scene->Destroy(u);
        Step();
    };
    // Between waves the player may wait for ever: a walk round the wrapped field must earn nothing.
    int before = mm->funds;
    cross();
    EXPECT_EQ(mm->funds, before);
    director->NextWave();
    Step();
    before = mm->funds;  // the wave's first income tick is paid at its start
    cross();
    // The baseline was read after the opening income tick, so the 10 is the pay for the crossing
    // alone. Reading funds before NextWave would mix the two.
    EXPECT_EQ(mm->funds, before + 10);
}

}  // namespace
