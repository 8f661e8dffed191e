// The enemy's side of a battle: wave loops per unit kind, the enemy trench's attack at its threshold, the
// defeat at the player's end, and soldiers engaging across the whole walking band.
#include <gtest/gtest.h>

#include <map>

#include "SoldierFixture.h"
#include "battle/EnemyCollisionWin.h"
#include "battle/EnemyGameHandler.h"
#include "battle/TrenchEnemy.h"
#include "editor/CustomLevelManager.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/Analytics.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneAudio.h"
#include "scenes/SceneRegistry.h"
#include "units/AudioManager.h"
#include "units/EnemyMovement.h"
#include "units/EnemyShooting.h"
#include "units/Shooting.h"

namespace {

// Runs the enemy's side of a battle frame by frame and checks what comes of it. A test builds or
// loads a scene, adds a spawner, a trench or soldiers, steps the game clock, and then reads
// clones, flags, health, sounds or sent events. Spawner and SpawnTimes work as a pair: the first
// sets up one unit kind, the second steps the scene and notes when its clones appear. Level
// settings and sent events are static and outlive a scene, so each test's teardown resets them.
class EnemySideTest : public SoldierFixture {
protected:
    // The defeat tests set the static game type and cause events to be sent; without these resets
    // a later test would start with both. The base teardown runs last.
    void TearDown() override {
        CustomLevelManager::ResetLevelSettings();
        Analytics::ResetSentEvents();
        SoldierFixture::TearDown();
    }
    // A spawner at x 20 whose only kind is `kind`, with a plain template to count.
    EnemyGameHandler* Spawner(int buildIndex, int kind, int first, float rate, int min, int max) {
        EnemyGameHandler* h = nullptr;
        // The builder fills `h` by reference while the scene is being set up, so the pointer is
        // ready when the function returns and callers can still change the handler before
        // stepping.
        OpenWith(buildIndex, [&](Scene& s) {
            GameObject* t = s.CreateObject("Wave");
            t->MarkTemplate();
            // The template stays inactive and is named "Wave", while its copies are named
            // "Wave(Clone)". SpawnTimes counts only the latter, so the template never adds to the
            // total.
            t->SetActive(false);
            GameObject* g = s.CreateObject("EnemyGameHandler");
            g->transform()->SetPosition({20, 0, 0});
            h = g->AddComponent<EnemyGameHandler>();
            h->enemySoldiers[size_t(kind)] = t;
            h->timeBeforeFirstSpawn[size_t(kind)] = first;
            h->spawnRate[size_t(kind)] = rate;
            h->soldiersToSpawnPerWaveMin[size_t(kind)] = min;
            h->soldiersToSpawnPerWaveMax[size_t(kind)] = max;
            h->includeSoldier[size_t(kind)] = true;
        });
        return h;
    }
    // Game times (rounded to the frame) at which units appeared, over `seconds`.
    std::vector<float> SpawnTimes(float seconds) {
        std::vector<float> times;
        int seen = 0;
        // Counts 60 frames to the second, so 3.2 s is 192 steps. Times are read after the step,
        // and units that appear in the same frame get the same time.
        for (int f = 0; f < int(seconds * 60); ++f) {
            Step();
            const int now = CountNamed("Wave(Clone)");
            // `seen` only rises, so this relies on clones staying in the scene. The plain template
            // gives them nothing that would remove them.
            for (; seen < now; ++seen) times.push_back(Time::time());
        }
        return times;
    }
};

TEST_F(EnemySideTest, WavesComeAtTheirTimesHalfASecondApart) {
    Spawner(2, kRifleman, 5, 10, 2, 4);
    std::vector<float> t = SpawnTimes(40);
    ASSERT_GE(t.size(), 4u);
    EXPECT_NEAR(t[0], 5, 0.05f);
    // Group the spawns into waves: units of one wave are 0.5 s apart.
    std::vector<std::vector<float>> waves{{t[0]}};
    for (size_t i = 1; i < t.size(); ++i) {
        // The cut at 0.6 s lies between the 0.5 s pause within a wave and the 10.5 s gap between
        // waves. With waves of two the times run 5, 5.5, 16, 16.5, and a gap of any other length
        // fails one of the two checks.
        if (t[i] - waves.back().back() < 0.6f) {
            EXPECT_NEAR(t[i] - waves.back().back(), 0.5f, 0.04f);
            waves.back().push_back(t[i]);
        } else {
            // The next wave starts 10 s after the last unit's 0.5 s pause.
            EXPECT_NEAR(t[i] - waves.back().back(), 10.5f, 0.04f);
            waves.push_back({t[i]});
        }
    }
    for (auto& w : waves) {
        EXPECT_GE(w.size(), 2u);
        EXPECT_LE(w.size(), 3u) << "the upper bound is excluded";
    }
}

TEST_F(EnemySideTest, WaveSizesAtTheBounds) {
    struct Case {
        int min, max;
        size_t perWave;
    };
    // Equal bounds give exactly that size, and bounds one apart give the lower one, so the size of
    // every wave is known despite the random draw.
    for (Case c : {Case{3, 3, 3}, Case{0, 1, 0}, Case{1, 2, 1}}) {
        Spawner(2, kAssault, 1, 5, c.min, c.max);
        std::vector<float> t = SpawnTimes(30);
        // Waves at 1 s, then every 5 s plus the wave's own pauses: at least four in 30 s.
        EXPECT_GE(t.size(), 4 * c.perWave) << c.min << " " << c.max;
        // A total that is no multiple of the wave size means a wave came out short or long. For
        // size 3 the waves start at 1, 7.5, 14, 20.5 and 27 s, and the last is complete at 28 s,
        // before the count stops. The max avoids a division by zero for empty waves.
        EXPECT_EQ(t.size() % std::max<size_t>(c.perWave, 1), 0u);
        if (c.perWave == 0) {
            EXPECT_TRUE(t.empty()) << "empty waves: the loop only waits";
        }
    }
}

TEST_F(EnemySideTest, TanksAndFootSoldiersAppearInTheirOwnHeightBands) {
    struct Case {
        int kind;
        float lo, hi;
    };
    for (Case c : {Case{kRifleman, -1.9f, 0.9f}, Case{kTank, -1.0f, 0.2f}}) {
        // Three units at 0.5 s each plus a rate of 0.5 s make a wave every 2 s, so about 30 units
        // appear in 20 s. That is enough draws to test the band, and the count below keeps the
        // loop from passing with no clones at all.
        Spawner(2, c.kind, 0, 0.5f, 3, 3);
        SpawnTimes(20);
        int n = 0;
        for (auto& o : scene->objects()) {
            if (o->name != "Wave(Clone)") continue;
            ++n;
            Vector3 p = o->transform()->position();
            EXPECT_FLOAT_EQ(p.x, 22) << "two units right of the spawner";
            EXPECT_GE(p.y, c.lo);
            EXPECT_LE(p.y, c.hi);
        }
        EXPECT_GT(n, 20);
    }
}

// Scene 28: a kind runs when its preference key holds 1, and twice when it is designed in as well.
TEST_F(EnemySideTest, PreferenceKeysSwitchKindsOnInTheOpenBattle) {
    struct Case {
        int key;
        bool designed;
        size_t units;  // in 3.2 s: waves of 1 at 0, 1.5 and 3 s per loop
    };
    // In scene 28 the key outranks the design: with key 0 even a designed kind stays away, while
    // key 1 together with the design runs two loops and doubles the 3 units to 6.
    for (Case c : {Case{1, false, 3}, Case{1, true, 6}, Case{0, true, 0}, Case{0, false, 0}}) {
        PlayerPrefs::SetInt("OpenBattleRiflemen", c.key);
        EnemyGameHandler* h = Spawner(Scenes::PreferenceBattle, kRifleman, 0, 1, 1, 1);
        // Name and flag are set after the scene is opened but before SpawnTimes takes its first
        // step, so the handler must not have read them by then.
        h->unitsName[kRifleman] = "OpenBattleRiflemen";
        h->includeSoldier[kRifleman] = c.designed;
        EXPECT_EQ(SpawnTimes(3.2f).size(), c.units) << c.key << c.designed;
    }
    // Outside scene 28 the keys mean nothing.
    PlayerPrefs::SetInt("OpenBattleRiflemen", 1);
    // Spawner designs the kind in, so with the key at 1 this would give 6 units in scene 28.
    // Getting 3 shows that only the designed loop runs.
    EnemyGameHandler* h = Spawner(2, kRifleman, 0, 1, 1, 1);
    h->unitsName[kRifleman] = "OpenBattleRiflemen";
    EXPECT_EQ(SpawnTimes(3.2f).size(), 3u);
}

// An enemy trench at x 0 with its threshold; enemy riflemen walk in from the right.
TEST_F(EnemySideTest, AnEnemyTrenchAttacksWhenEnoughHaveGathered) {
    struct Case {
        int scene, threshold;
        int calls;
    };
    // The soldiers are released in all three scenes; only the number of sounds played differs.
    for (Case c : {Case{2, 4, 1}, Case{Scenes::EditorBattlefield, 4, 0}, Case{Scenes::Survival, 4, 0}}) {
        TrenchEnemy* trench = nullptr;
        OpenWith(c.scene, [&](Scene& s) {
            GameObject* bank = s.CreateObject("Sounds");
            AddSoundBanks(s, bank);
            GameObject* g = s.CreateObject("EnemyTrench");
            g->tag = Tags::TrenchEnemy;
            auto* box = g->AddComponent<BoxCollider2D>();
            box->size = {3, 6};
            trench = g->AddComponent<TrenchEnemy>();
            trench->enemiesInTrenchBeforeAttack = c.threshold;
        });
        std::vector<GameObject*> enemies;
        for (int i = 0; i < 3; ++i)
            enemies.push_back(Soldier(Side::Enemy, kRifleman, {0.5f - 0.3f * i, -1.5f + i, 0}));
        StepSeconds(10);
        for (GameObject* e : enemies)
            EXPECT_TRUE(e->GetComponent<EnemyMovement>()->insideTrench) << "three are held";
        // The sound counter is a running total, so it is read before the fourth soldier arrives
        // and only the difference counts.
        const int before = Audio::oneShotsPlayed;
        // He is placed inside the trench box and brings the number to the threshold of 4, which
        // must release all four at once.
        enemies.push_back(Soldier(Side::Enemy, kRifleman, {0.8f, 0.5f, 0}));
        StepSeconds(0.2f);
        for (GameObject* e : enemies) EXPECT_FALSE(e->GetComponent<EnemyMovement>()->insideTrench) << c.scene;
        StepSeconds(4);
        EXPECT_EQ(Audio::oneShotsPlayed - before, c.calls) << "the call of scene " << c.scene;
        EXPECT_LT(trench->soldiersInTrench.size(), 4u);
    }
}

TEST_F(EnemySideTest, AnEnemyTrenchWithThresholdZeroHoldsNobody) {
    OpenWith(2, [](Scene& s) {
        GameObject* g = s.CreateObject("EnemyTrench");
        g->tag = Tags::TrenchEnemy;
        g->AddComponent<BoxCollider2D>()->size = {3, 6};
        g->AddComponent<TrenchEnemy>()->enemiesInTrenchBeforeAttack = 0;
    });
    GameObject* e = Soldier(Side::Enemy, kRifleman, {0.5f, 0, 0});
    StepSeconds(2);
    EXPECT_FALSE(e->GetComponent<EnemyMovement>()->insideTrench);
    // From x 0.5 he has to cover more than 1.3 units in 2 s, which he can't do if the trench stops
    // him on the way.
    EXPECT_LT(e->transform()->position().x, -0.8f);
}

TEST_F(EnemySideTest, EnemiesInTheirTrenchSeeOneUnitFurtherUntilTheyLeave) {
    OpenWith(2, [](Scene& s) {
        GameObject* g = s.CreateObject("EnemyTrench");
        g->tag = Tags::TrenchEnemy;
        g->AddComponent<BoxCollider2D>()->size = {3, 6};
        // One soldier never reaches a threshold of 99, so he stays held until the test releases
        // him.
        g->AddComponent<TrenchEnemy>()->enemiesInTrenchBeforeAttack = 99;
    });
    GameObject* e = Soldier(Side::Enemy, kRifleman, {3, 0, 0});
    auto* gun = e->GetComponent<EnemyShooting>();
    // At x 3 he is still right of the box, whose edge is at 1.5, so the distance read next is the
    // one for open ground.
    Step();
    const float open = gun->shootDist;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(gun->shootDist, open + 1);
    // Clearing the flag by hand takes the place of the trench's attack. He then walks out, and the
    // extra unit of sight must go with him.
    e->GetComponent<EnemyMovement>()->insideTrench = false;
    StepSeconds(4);
    EXPECT_FLOAT_EQ(gun->shootDist, open);
}

// The whole battle scene, built as the game builds it.
class DefeatTest : public EnemySideTest {
protected:
    void SetUp() override {
        EnemySideTest::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    // In the defeat tests this hides the Open that the other tests call, so the scene comes from
    // the registered builders.
    void Open(int sceneIndex) {
        scene = SceneManager::LoadSceneImmediate(sceneIndex);
        Step();
    }
    GameObject* EnemyAtTheEnd() {
        GameObject* t = scene->Find("EnemyGermanRifleman");
        // The function returns a value, so gtest's ASSERT macros, which return nothing, can't be
        // used here.
        EXPECT_NE(t, nullptr);
        return scene->Instantiate(t, {Battlefield::kPlayerEndX + 0.5f, -0.5f, 0}, 0);
    }
    // An object that is missing counts as not active, and so does one whose parent is switched
    // off.
    bool Active(const std::string& name) const {
        GameObject* g = scene->Find(name);
        return g && g->activeInHierarchy();
    }
};

TEST_F(DefeatTest, TheFirstEnemyAtThePlayersEndLosesTheBattleOnce) {
    Open(2);
    EXPECT_FALSE(Active(BattleObjects::LostGameMenu));
    EnemyAtTheEnd();
    Step(3);
    EXPECT_TRUE(Active(BattleObjects::LostGameMenu));
    EXPECT_TRUE(Active(BattleObjects::StatisticsPanel));
    EXPECT_EQ(Time::timeScale(), 1) << "the battle goes on behind the defeat";
    ASSERT_EQ(Analytics::SentEvents(), std::vector<std::string>{"LevelLost" + scene->name()});
    auto* line = scene->Find(BattleObjects::DefeatTrigger)->GetComponent<EnemyCollisionWin>();
    // The flag acts as the latch: the first defeat leaves it false, and later enemies at the line
    // then have no effect.
    EXPECT_FALSE(line->playMusicOnce);
    // The menu is hidden by hand so that a second defeat, if there were one, would show by
    // switching it on again.
    scene->Find(BattleObjects::LostGameMenu)->SetActive(false);
    EnemyAtTheEnd();
    Step(3);
    EXPECT_FALSE(Active(BattleObjects::LostGameMenu)) << "a second enemy changes nothing";
    EXPECT_EQ(Analytics::SentEvents().size(), 1u);
}

TEST_F(DefeatTest, AnOnlineLevelLostInTheEditorBattlefieldSaysSo) {
    // The game type decides which defeat screen the editor battlefield shows: 2 brings the online
    // panel, 0 the statistics. It is set before the scene loads.
    CustomLevelManager::levelCreativeGameType = 2;
    Open(Scenes::EditorBattlefield);
    EnemyAtTheEnd();
    Step(3);
    auto* panel = scene->FindObjectOfType<PauseMenuOnlineCreativeUI>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->levelNameTxt->text, "YOU LOST!");
    EXPECT_EQ(panel->levelNameTxt->fontSize, 110);
    // With both buttons off, the panel offers neither resuming nor closing once the level is lost.
    EXPECT_FALSE(panel->resumeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->buttonClosePanel->gameObject()->activeSelf());
    EXPECT_FALSE(Active(BattleObjects::StatisticsPanel));
    EXPECT_FALSE(Active(BattleObjects::LostGameMenu));
    EXPECT_TRUE(Analytics::SentEvents().empty());
}

TEST_F(DefeatTest, ACustomLevelLostShowsItsStatisticsOnly) {
    CustomLevelManager::levelCreativeGameType = 0;
    Open(Scenes::EditorBattlefield);
    EnemyAtTheEnd();
    Step(3);
    EXPECT_TRUE(Active(BattleObjects::StatisticsPanel));
    EXPECT_FALSE(Active(BattleObjects::LostGameMenu));
    EXPECT_TRUE(Analytics::SentEvents().empty());
}

// A player rifleman or machine gunner and an enemy one 4 units apart, each at any height of the walking
// band: both must see the other and trade hits.
TEST_F(EnemySideTest, SoldiersEngageAcrossTheWholeWalkingBand) {
    struct Case {
        int playerKind;
        float playerY;
        int enemyKind;
        float enemyY;
    };
    // The outermost pairs stand 2.8 units apart in height and 4 in x, about 4.9 in a straight
    // line, with either side on top.
    const Case cases[] = {
        {kRifleman, 0.9f, kRifleman, -1.9f},      {kRifleman, -1.9f, kRifleman, 0.9f},
        {kRifleman, 0.9f, kRifleman, 0.9f},       {kRifleman, -1.9f, kRifleman, -1.9f},
        {kMachinegunner, 0.9f, kRifleman, -1.9f}, {kMachinegunner, -1.9f, kMachinegunner, 0.9f},
        {kRifleman, -1.9f, kMachinegunner, 0.9f}, {kSpecialUnit, 0.9f, kMachinegunner, -1.9f},
        {kRifleman, -0.5f, kRifleman, 0.4f},      {kRifleman, 0.1f, kRifleman, -1.3f},
    };
    for (const Case& c : cases) {
        Open(2);
        GameObject* p = Soldier(Side::Player, c.playerKind, {0, c.playerY, 0});
        GameObject* e = Soldier(Side::Enemy, c.enemyKind, {4, c.enemyY, 0});
        // Enough health that nobody dies within the 4 s, so both can still be inspected, while a
        // loss of a single point still shows in a float of this size.
        for (GameObject* g : {p, e}) g->GetComponent<Health>()->health = 1e6f;
        StepSeconds(4);
        const std::string label = std::to_string(c.playerY) + " vs " + std::to_string(c.enemyY);
        EXPECT_TRUE(p->GetComponent<Shooting>()->isShooting) << label;
        EXPECT_TRUE(e->GetComponent<EnemyShooting>()->isShooting) << label;
        // The shooting flags only tell that each one fires; the lost health shows that the other's
        // shots also arrive across the height difference.
        EXPECT_LT(p->GetComponent<Health>()->health, 1e6f) << label;
        EXPECT_LT(e->GetComponent<Health>()->health, 1e6f) << label;
        EXPECT_LT(p->transform()->position().x, 0.1f) << label << ": stood to fire";
    }
}

}  // namespace
