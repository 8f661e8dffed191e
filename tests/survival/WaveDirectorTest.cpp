// The survival wave director: the wave table, the spawn routines, wave clear and the run won, the best wave
// per country, the loss screen and the one-wave retry, double speed and the end-of-map wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/SurvivalEndOfMap.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/WeaponManager.h"

namespace {

// Wave units are expected two units to the right of this, at x = 32.
constexpr float kDirectorX = 30;

// Build registers a scene whose builder calls BuildParts, then loads it and lets it start. A test
// then alternates NextWave with ClearWave, or sends an intruder through EnemyReachesTheEnd to
// lose. The pointers below are overwritten by each Build, so an object kept from an earlier one
// must not be used afterwards.
class WaveDirectorTest : public SceneFixture {
protected:
    SurvivalEnemyGameHandler* director = nullptr;
    EnemyCollisionWinSurvival* loss = nullptr;
    MoneyManager* money = nullptr;
    GameObject *between = nullptr, *game = nullptr, *completed = nullptr, *lostMenu = nullptr,
               *retryPanel = nullptr, *mainMenu = nullptr, *restart = nullptr, *newBest = nullptr,
               *wonMenu = nullptr, *hud = nullptr;
    Text *waveTxt = nullptr, *bestTxt = nullptr, *completedTxt = nullptr, *moneyTxt = nullptr,
         *survivedTxt = nullptr;

    // A bare scene for tests that need no director. The part pointers above are not filled by it.
    void Open() {
        SceneManager::Register(Scenes::Survival, "Survival", [](Scene&) {});
        scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
    }
    GameObject* Shown(const std::string& name, bool active = true) {
        GameObject* g = Make(name);
        g->SetActive(active);
        return g;
    }
    Text* Label(const std::string& name, const std::string& text) {
        Text* t = Make(name)->AddComponent<Text>();
        t->text = text;
        return t;
    }
    // The template is switched off as well as marked, so CountNamed, which skips inactive objects,
    // counts its clones and not the template itself.
    GameObject* Template(const std::string& name) {
        GameObject* g = Make(name);
        g->tag = Tags::Enemy;
        g->layer = Layers::Enemy;
        g->MarkTemplate();
        g->SetActive(false);
        return g;
    }
    // Both alliances with one stand-in template per kind, named after the alliance and the kind.
    void AddTemplates() {
        // The order matters, because enemyFactionToSpawn indexes this list: Entente becomes entry
        // 0 and Central entry 1.
        for (const char* alliance : {"Entente", "Central"}) {
            EnemiesToSpawn e;
            e.allianceName = alliance;
            const std::string a = alliance;
            e.riflemen = {Template(a + "Rifleman")};
            e.assault = {Template(a + "Assault")};
            e.machinegunner = {Template(a + "Machinegunner")};
            e.specialman = {Template(a + "Special")};
            e.lightVehicle = {Template(a + "LightVehicle")};
            e.tank = {Template(a + "Tank")};
            director->enemiesToSpawn.push_back(std::move(e));
        }
    }
    // The director as the survival scene wires it, started. Without templates a wave sends nobody and
    // only its composition is worked out.
    void Build(bool templates = false, int maxWaves = 50) {
        // Built before the scene wakes, as the scene builder does.
        SceneManager::Register(Scenes::Survival, "Survival", [this, templates, maxWaves](Scene& s) {
            // LoadSceneImmediate has not returned yet, so scene would still hold the previous
            // scene or null. It must point at the new one before BuildParts starts making objects.
            scene = &s;
            BuildParts(templates, maxWaves);
        });
        // Loading runs the builder registered above, and the two steps let the components start.
        // Calling Build again in the same test registers and loads a fresh scene, which resets the
        // wave count but keeps whatever is in PlayerPrefs.
        scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
        Step(2);
    }
    void BuildParts(bool templates, int maxWaves) {
        GameObject* controller = Make("GameController");
        money = controller->AddComponent<MoneyManager>();
        // These figures are the base of the sums in the tests: 100 at the start, then 5 for each
        // tick, with ticks 2 seconds apart while a wave runs.
        money->funds = 100;
        money->fundsRate = 5;
        money->fundsRepeat = 2;
        // Several parts start in the opposite state to the one expected after start-up: this panel
        // is off, while the battle panel and the lost menu are on. A check on them can then pass
        // only if the components really switched them.
        between = Shown("BetweenWavesPanel", false);
        game = Shown("GamePanel");
        hud = Shown("SurvivalCanvas");
        completed = Shown("WaveCompletedPanel", false);
        waveTxt = Label("CurrentWaveTxt", "Wave");
        bestTxt = Label("HighscoreTxt", "Best");
        completedTxt = Label("WaveCompletedTxt", "");
        moneyTxt = Label("WaveCompletedMoneyTxt", "");
        lostMenu = Shown("LostSurvivalGameMenu");
        retryPanel = Shown("RetryWavePanel", false);
        mainMenu = Shown("MainMenuButton");
        restart = Shown("RestartButton");
        newBest = Shown("NewHighscoreTxt", false);
        survivedTxt = Label("YouSurvivedTxt", "You survived");
        wonMenu = Shown("YouWonMenu", false);

        GameObject* d = Make("Director", {kDirectorX, 0, 0});
        director = d->AddComponent<SurvivalEnemyGameHandler>();
        director->maxWaves = maxWaves;
        director->moneyPerWave = 150;
        director->betweenWavesPanel = between;
        director->gamePanel = game;
        director->waveCompletedPanel = completed;
        director->currentWaveTxt = waveTxt;
        director->highscoreTxt = bestTxt;
        director->waveCompletedTxt = completedTxt;
        director->waveCompletedMoneyTxt = moneyTxt;
        director->startWaveTxt = Shown("StartWaveTxt", false);
        director->nextWaveTxt = Shown("NextWaveTxt");
        director->YouWonMenu = wonMenu;
        director->youWonAsFlag = Make("YouWonAsFlag")->AddComponent<Image>();
        // Flag objects and flag sprites are added in country order, because both lists are indexed
        // by the chosen country. The objects all start shown, so the director has to hide the
        // others.
        for (int c = 0; c < kPlayerCountryCount; ++c) {
            director->currentCountryGameFlag.emplace_back(Shown("CountryFlag" + std::to_string(c)));
            director->countryFlags.push_back(SpriteNamed(std::string("flag/") + kPlayerArmyArt[size_t(c)]));
        }
        director->ConfettiPS = Make("ConfettiPS")->AddComponent<ParticleSystem>();
        // This has to follow the creation of the director, since the templates are pushed into its
        // list.
        if (templates) AddTemplates();

        GameObject* l = Make("EnemyCollisionWinSurvival", {-8, 0, 0});
        loss = l->AddComponent<EnemyCollisionWinSurvival>();
        loss->LostSurvivalGameMenu = lostMenu;
        loss->retryWavePanel = retryPanel;
        loss->mainMenuButton = mainMenu;
        loss->restartButton = restart;
        loss->newHighscoreTxt = newBest;
        loss->youSurvivedTxt = survivedTxt;
        // The hud is the one element hidden on a loss here, and a granted retry is expected to
        // show it again.
        loss->UI_elementsToDeactivate = {hud};
    }
    // Ends the running wave as if its units had died: no more spawning, the wave's units gone, the count
    // down to the last one, who dies.
    void ClearWave() {
        // Spawning stops before the units are removed. Otherwise a routine still waiting for its
        // next half second could add a unit to a wave that has already ended.
        director->StopAllCoroutines();
        for (auto& e : director->enemiesInScene)
            if (e) scene->Destroy(e.get());
        // The count is forced to 1 so that a single decrease brings it to zero and runs the
        // director's own end of wave, whatever the size. A wave of 47 is thus cleared without 47
        // deaths.
        director->enemiesLeft = 1;
        director->DecreaseEnemiesLeft();
    }
    // An enemy of the given tag walking into the loss trigger.
    void EnemyReachesTheEnd(const std::string& tag = Tags::Enemy) {
        // The trigger handler is called directly, so neither a rigid body nor a physics step is
        // needed and the result can be checked on the next line.
        GameObject* e = Make("Intruder", {-8, 0, 0});
        e->tag = tag;
        auto* box = e->AddComponent<BoxCollider2D>();
        loss->OnTriggerEnter2D(box);
    }
    // Live clones of the template named so.
    int CountNamed(const std::string& name) const {
        int n = 0;
        // rfind with position 0 tests whether the name starts with the given text, so a clone is
        // still counted if something follows the template's name.
        for (auto& o : scene->objects())
            if (o->activeInHierarchy() && o->IsAlive() && o->name.rfind(name, 0) == 0) ++n;
        return n;
    }
};

// The arguments follow the columns of the wave table. Wave(6, 2, 0, 0, 0, 0) is six riflemen and
// two assault troops, eight units in total.
WaveComposition Wave(int r, int a, int m, int s, int l, int t) {
    WaveComposition w;
    w.riflemen = r;
    w.assault = a;
    w.machinegunner = m;
    w.specialman = s;
    w.lightVehicle = l;
    w.tank = t;
    return w;
}

// The fields are compared one by one so that a failure names the kind that differs, and the text
// passed in tells which wave or try it was.
void ExpectComposition(const WaveComposition& got, const WaveComposition& want, const std::string& what) {
    EXPECT_EQ(got.riflemen, want.riflemen) << what;
    EXPECT_EQ(got.assault, want.assault) << what;
    EXPECT_EQ(got.machinegunner, want.machinegunner) << what;
    EXPECT_EQ(got.specialman, want.specialman) << what;
    EXPECT_EQ(got.lightVehicle, want.lightVehicle) << what;
    EXPECT_EQ(got.tank, want.tank) << what;
}

// Riflemen grow by one less than the wave number: 5, then 5 + 1 = 6, 6 + 2 = 8, 8 + 3 = 11, up to
// 195 in wave 20. The tabled assault troops equal the wave number rounded down to even, and
// machinegunners, specials and light vehicles equal it divided by 3, 4 and 5, rounded down. Wave
// 14 thus has 14, 4, 3 and 2 of them.
TEST_F(WaveDirectorTest, WavesOfARunWithoutRetriesGrowByTheTable) {
    struct Row {
        int wave;
        WaveComposition want;
        int total;
    };
    // clang-format off: the rows read as the table of wave sizes
    const std::vector<Row> table = {
        {1, Wave(5, 0, 0, 0, 0, 0), 5},       {2, Wave(6, 2, 0, 0, 0, 0), 8},
        {3, Wave(8, 2, 1, 0, 0, 0), 11},      {4, Wave(11, 4, 1, 1, 0, 0), 17},
        {5, Wave(15, 4, 1, 1, 1, 0), 22},     {6, Wave(20, 6, 2, 1, 1, 0), 30},
        {7, Wave(26, 6, 2, 1, 1, 0), 36},     {8, Wave(33, 8, 2, 2, 1, 1), 47},
        {10, Wave(50, 10, 3, 2, 2, 1), 68},   {14, Wave(96, 14, 4, 3, 2, 2), 121},
        {20, Wave(195, 20, 6, 5, 4, 2), 232},
    };
    // clang-format on
    Build(true);
    // A cursor into the table, whose rows must be in rising wave order. Waves without a row, such
    // as 9 or 11, are still played, because the rifleman count builds on the waves before.
    size_t next = 0;
    for (int w = 1; w <= 20; ++w) {
        director->NextWave();
        ASSERT_EQ(director->currentWave, w);
        if (next < table.size() && table[next].wave == w) {
            const std::string what = "wave " + std::to_string(w);
            ExpectComposition(director->lastWave, table[next].want, what);
            EXPECT_EQ(director->lastWave.Total(), table[next].total) << what;
            // Every unit of the wave is counted the moment its kind's routine starts.
            EXPECT_EQ(director->enemiesLeft, table[next].total) << what;
            ++next;
        }
        ClearWave();
        // The next wave's count is compared exactly, so nothing may be carried over from this one.
        director->enemiesLeft = 0;
    }
    // A row that is out of order or beyond wave 20 would stop the cursor and leave the later rows
    // unchecked. This makes that a failure.
    EXPECT_EQ(next, table.size());
}

TEST_F(WaveDirectorTest, EachKindComesOneAtOnceThenEveryHalfSecondAtTheSpawnPointInItsBand) {
    Build(true);
    // The alliance is a static value, set after the scene has started but before the first wave,
    // so it has to be read when a wave is sent.
    SurvivalEnemyGameHandler::enemyFactionToSpawn = 1;
    director->NextWave();  // wave 1: five riflemen, of whom the first comes at once
    EXPECT_EQ(CountNamed("CentralRifleman"), 1);
    ClearWave();
    // One step lets the destroyed units disappear, so the counts below see wave 2 alone.
    Step(1);
    director->NextWave();  // wave 2: six riflemen and two assault troops
    EXPECT_EQ(CountNamed("CentralRifleman"), 1) << "the first of each kind comes at once";
    EXPECT_EQ(CountNamed("CentralAssault"), 1);
    EXPECT_EQ(CountNamed("EntenteRifleman"), 0) << "only the alliance the player fights is sent";
    // At 0.26 seconds the second assault soldier, due at 0.5, must still be missing. The next wait
    // brings the time to 0.76, when he must have come.
    StepSeconds(0.26f);
    EXPECT_EQ(CountNamed("CentralAssault"), 1) << "the second comes half a second after the first";
    StepSeconds(0.5f);
    EXPECT_EQ(CountNamed("CentralAssault"), 2);
    // About 4.8 seconds have now passed, well beyond the sixth rifleman at 2.5 seconds, so the
    // whole wave of eight is on the field.
    StepSeconds(4);
    EXPECT_EQ(CountNamed("CentralRifleman"), 6);
    EXPECT_EQ(director->enemiesInScene.size(), 8u) << "the list holds the current wave's units only";
    for (auto& e : director->enemiesInScene) {
        ASSERT_TRUE(e);
        const Vector3 p = e->transform()->position();
        EXPECT_FLOAT_EQ(p.x, kDirectorX + 2);
        EXPECT_GE(p.y, director->unitMinY);
        EXPECT_LE(p.y, director->unitMaxY);
    }
    // Vehicles keep to their own band.
    for (int w = 3; w <= 5; ++w) {
        ClearWave();
        director->enemiesLeft = 0;
        director->NextWave();
    }
    // Wave 5 is the first with a light vehicle and has just one. It comes at once, so a second is
    // ample.
    StepSeconds(1);
    int vehicles = 0;
    for (auto& e : director->enemiesInScene)
        if (e && e->name.rfind("CentralLightVehicle", 0) == 0) {
            ++vehicles;
            EXPECT_GE(e->transform()->position().y, director->vehicleMinY);
            EXPECT_LE(e->transform()->position().y, director->vehicleMaxY);
        }
    EXPECT_EQ(vehicles, 1);
}

TEST_F(WaveDirectorTest, AClearedWavePaysItsBonusAndTwoPointsAndStopsTheIncome) {
    struct Case {
        int language;
        const char* message;
    };
    const Case cases[] = {{0, "wave 3 completed"},
                          {1, "круг 3 завершено"},
                          {2, "tour 3 terminé"},
                          {3, "regazo 3 terminado"},
                          {4, "攻击 3 完了"}};
    // Each language gets a new scene and the points are put back to 7, so the sums do not depend
    // on the case before.
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("language", c.language);
        PlayerPrefs::SetInt("survivalPoints", 7);
        Build();
        EXPECT_TRUE(between->activeSelf());
        EXPECT_FALSE(game->activeSelf());
        EXPECT_EQ(waveTxt->text, "Wave 0/50");
        for (int w = 1; w <= 2; ++w) {
            director->NextWave();
            ClearWave();
        }
        director->NextWave();
        EXPECT_FALSE(between->activeSelf());
        EXPECT_TRUE(game->activeSelf());
        EXPECT_EQ(waveTxt->text, "Wave 3/50");
        // Funds are read after NextWave, because starting a wave pays an income tick at once. The
        // difference after ClearWave is then the bonus alone.
        const int funds = money->funds;
        ClearWave();
        EXPECT_EQ(completedTxt->text, c.message);
        EXPECT_EQ(moneyTxt->text, "150");
        EXPECT_EQ(money->funds, funds + 150);
        // Two points for each of the three cleared waves: 7 + 6 = 13. There is no WeaponManager in
        // this scene, so the points must reach the store without one.
        EXPECT_EQ(PlayerPrefs::GetInt("survivalPoints"), 7 + 3 * 2);
        EXPECT_TRUE(between->activeSelf() && completed->activeSelf());
        EXPECT_FALSE(game->activeSelf());
        EXPECT_TRUE(director->nextWaveTxt->activeSelf());
        EXPECT_FALSE(director->startWaveTxt->activeSelf());
        // Six seconds cover three income periods, which would add 15 if the income were still
        // running.
        StepSeconds(6);
        EXPECT_EQ(money->funds, funds + 150) << "no income between waves";
    }
}

TEST_F(WaveDirectorTest, TheWaveBonusPointsGoThroughTheWeaponManagerAndItsLabel) {
    PlayerPrefs::SetInt("survivalPoints", 3);
    SceneManager::Register(Scenes::Survival, "Survival", [this](Scene& s) {
        scene = &s;
        BuildParts(false, 50);
        // The manager is made inside the scene builder so that it exists before the director
        // clears a wave. The award is then expected in the manager, on its label and in the store
        // alike: 3 + 2 = 5.
        auto* weapons = Make("WeaponManager")->AddComponent<WeaponManager>();
        weapons->survivalPointsTxt = Label("SurvivalPointsTxt", "");
    });
    scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
    Step(2);
    auto* weapons = scene->FindObjectOfType<WeaponManager>();
    ASSERT_NE(weapons, nullptr);
    director->NextWave();
    ClearWave();
    EXPECT_EQ(weapons->SurvivalPoints(), 5);
    EXPECT_EQ(weapons->survivalPointsTxt->text, "5");
    EXPECT_EQ(PlayerPrefs::GetInt("survivalPoints"), 5);
}

TEST_F(WaveDirectorTest, AWaveStartsTheIncomeWithATickAtOnce) {
    Build();
    director->NextWave();
    EXPECT_EQ(money->funds, 105);
    // The starting tick took 100 to 105. Just over one period of 2 seconds brings exactly one more
    // tick, to 110.
    StepSeconds(2.1f);
    EXPECT_EQ(money->funds, 110);
}

TEST_F(WaveDirectorTest, TheBestWaveIsStoredPerCountryOnlyWhenBeaten) {
    struct Case {
        int country, storedBest, clearedWave, storedAfter;
        const char* label;
    };
    // The cases cover a best that is beaten, one that is equalled and one that is not reached.
    // With a stored 5 and three cleared waves, both the store and the label stay at 5.
    const Case cases[] = {
        {3, 2, 3, 3, "Best: 3/50"},
        {3, 3, 3, 3, "Best: 3/50"},
        {0, 5, 3, 5, "Best: 5/50"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("choosenCountry", c.country);
        PlayerPrefs::SetInt("HighscoreSurvival" + std::to_string(c.country), c.storedBest);
        // Written after the case's own score, so no case may use country 1, or its stored best
        // would be replaced by 40.
        PlayerPrefs::SetInt("HighscoreSurvival1", 40);  // another country's best is not this one's
        Build();
        EXPECT_EQ(bestTxt->text, "Best: " + std::to_string(c.storedBest) + "/50");
        EXPECT_EQ(director->originalHighscore, c.storedBest);
        for (int w = 1; w <= c.clearedWave; ++w) {
            director->NextWave();
            ClearWave();
        }
        EXPECT_EQ(PlayerPrefs::GetInt("HighscoreSurvival" + std::to_string(c.country)), c.storedAfter);
        EXPECT_EQ(bestTxt->text, c.label);
        EXPECT_EQ(PlayerPrefs::GetInt("HighscoreSurvival1"), 40);
        for (int k = 0; k < kPlayerCountryCount; ++k)
            EXPECT_EQ(director->currentCountryGameFlag[size_t(k)]->activeSelf(), k == c.country);
    }
}

TEST_F(WaveDirectorTest, LosingShowsTheWavesSurvivedAndTheNewBestCaptionButStoresNothing) {
    struct Case {
        int storedBest;
        bool caption;
    };
    // The run is lost in wave 5. Against a stored best of 4 that earns the caption, while against
    // 5 it is only a tie and the caption stays hidden.
    for (const Case c : {Case{4, true}, Case{5, false}}) {
        PlayerPrefs::SetInt("choosenCountry", 2);
        PlayerPrefs::SetInt("HighscoreSurvival2", c.storedBest);
        Build();
        for (int w = 1; w <= 4; ++w) {
            director->NextWave();
            ClearWave();
        }
        // Clearing waves may store a best, so the known value is put back. The later check then
        // shows that the loss itself writes nothing.
        PlayerPrefs::SetInt("HighscoreSurvival2", c.storedBest);
        director->NextWave();
        EXPECT_FALSE(lostMenu->activeSelf()) << "hidden when the trigger is created";
        EnemyReachesTheEnd(Tags::EnemyTank);
        EXPECT_TRUE(lostMenu->activeSelf());
        EXPECT_FALSE(hud->activeSelf()) << "the battle interface is hidden";
        EXPECT_EQ(newBest->activeSelf(), c.caption);
        // The text counts the wave being fought, so a loss in wave 5 after four cleared waves
        // reads 5.
        EXPECT_EQ(survivedTxt->text, "You survived 5/50");
        EXPECT_EQ(PlayerPrefs::GetInt("HighscoreSurvival2"), c.storedBest);
        EXPECT_TRUE(retryPanel->activeSelf());
        EXPECT_FALSE(mainMenu->activeSelf() || restart->activeSelf());
        // Disarmed: a second enemy changes nothing.
        loss->CloseRetryWavePanel();
        // If the trigger were still armed, this enemy would bring the retry panel back and hide
        // the two buttons again.
        EnemyReachesTheEnd();
        EXPECT_FALSE(retryPanel->activeSelf());
        EXPECT_TRUE(mainMenu->activeSelf() && restart->activeSelf());
    }
}

TEST_F(WaveDirectorTest, OnlyEnemyUnitsEndTheRun) {
    // One scene serves the three harmless tags because none of them changes anything. The enemy
    // tags below need a new scene each, since the trigger disarms itself after a loss.
    Build();
    director->NextWave();
    for (const std::string& tag : {Tags::Player, Tags::PlayerTank, std::string("Untagged")})
        EnemyReachesTheEnd(tag);
    EXPECT_FALSE(lostMenu->activeSelf());
    for (const std::string& tag :
         {Tags::Enemy, Tags::EnemyTank, Tags::EnemyMortar, Tags::EnemyFlamethrower}) {
        Build();
        director->NextWave();
        EnemyReachesTheEnd(tag);
        EXPECT_TRUE(lostMenu->activeSelf()) << tag;
    }
}

TEST_F(WaveDirectorTest, ARetryReplaysTheWaveWithTheSameCountsMoreRiflemenAndNoTanks) {
    struct Case {
        int wave;
        WaveComposition first, retried;
    };
    // The retry adds the wave's rifleman growth a second time: 15 + 4 = 19 in wave 5 and 33 + 7 =
    // 40 in wave 8. The other counts stay the same, except that the tank of wave 8 is dropped.
    const Case cases[] = {
        {5, Wave(15, 4, 1, 1, 1, 0), Wave(19, 4, 1, 1, 1, 0)},
        {8, Wave(33, 8, 2, 2, 1, 1), Wave(40, 8, 2, 2, 1, 0)},
    };
    for (const Case& c : cases) {
        Build(true);
        for (int w = 1; w < c.wave; ++w) {
            director->NextWave();
            ClearWave();
        }
        director->NextWave();
        ExpectComposition(director->lastWave, c.first, "first try");
        // Long enough for riflemen at 0, 0.5 and 1.0 seconds, so the loss happens with units on
        // the field and more still to come.
        StepSeconds(1.2f);
        ASSERT_FALSE(director->enemiesInScene.empty());
        const int fundsAtLoss = money->funds;
        EnemyReachesTheEnd();
        loss->RewardedAdFinished();
        // The wave number steps back by one, so the next NextWave arrives at the lost wave again
        // and not at the one after it.
        EXPECT_EQ(director->currentWave, c.wave - 1);
        EXPECT_EQ(director->enemiesLeft, 0);
        EXPECT_TRUE(director->enemiesInScene.empty());
        EXPECT_FALSE(lostMenu->activeSelf());
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_TRUE(between->activeSelf());
        EXPECT_FALSE(game->activeSelf());
        EXPECT_TRUE(loss->retryWaveUsed && loss->playMusicOnce);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        // Three seconds would allow several half-second spawns and one income tick, so a routine
        // left running would show up in the checks below.
        StepSeconds(3);
        EXPECT_EQ(CountNamed("CentralRifleman") + CountNamed("EntenteRifleman"), 0)
            << "the lost wave's enemies are gone and no more come";
        EXPECT_EQ(money->funds, fundsAtLoss) << "no income while shopping before the retried wave";

        director->NextWave();
        EXPECT_EQ(director->currentWave, c.wave);
        ExpectComposition(director->lastWave, c.retried, "retried");
        EXPECT_FALSE(loss->retryWaveUsed) << "cleared once the retried wave is spawned";
        // The expected totals are 26 for wave 5 and 53 for wave 8. Counts left over from the lost
        // try would make the number too high and the wave could not end.
        EXPECT_EQ(director->enemiesLeft, c.retried.Total()) << "the wave ends when its own enemies are dead";
        // A second loss offers the retry again.
        EnemyReachesTheEnd();
        EXPECT_TRUE(retryPanel->activeSelf());
        EXPECT_FALSE(mainMenu->activeSelf());
    }
}

TEST_F(WaveDirectorTest, ALossWhileTheRetryIsStillPendingOffersNoSecondRetry) {
    Build();
    director->NextWave();
    EnemyReachesTheEnd();
    // Granting the retry arms the trigger again, so the second intruder below does count as a
    // loss. It does not clear retryWaveUsed, which happens when the next wave is spawned.
    loss->RewardedAdFinished();
    // The retried wave has not been spawned yet, so the retry still counts as used.
    EnemyReachesTheEnd();
    EXPECT_FALSE(retryPanel->activeSelf());
    EXPECT_TRUE(mainMenu->activeSelf() && restart->activeSelf());
}

TEST_F(WaveDirectorTest, ClearingTheLastWavePaysNothingAndShowsTheRunWon) {
    PlayerPrefs::SetInt("choosenCountry", 4);
    PlayerPrefs::SetInt("survivalPoints", 10);
    // Three waves make the run short enough to win here, with wave 3 as the last.
    Build(false, 3);
    for (int w = 1; w <= 2; ++w) {
        director->NextWave();
        ClearWave();
    }
    director->NextWave();
    const int funds = money->funds;
    // Two cleared waves have brought the points from 10 to 14. Funds and points are both read
    // before the last clear, so any payment for it would show.
    const int points = PlayerPrefs::GetInt("survivalPoints");
    // The earlier waves left their message here. Emptying it lets the check below tell whether the
    // last clear wrote a new one.
    completedTxt->text = "";
    ClearWave();
    EXPECT_EQ(money->funds, funds);
    EXPECT_EQ(PlayerPrefs::GetInt("survivalPoints"), points);
    EXPECT_EQ(points, 14);
    EXPECT_EQ(completedTxt->text, "");
    EXPECT_EQ(director->newHighscore, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("HighscoreSurvival4"), 3);
    EXPECT_TRUE(wonMenu->activeSelf());
    EXPECT_TRUE(director->ConfettiPS->isPlaying());
    EXPECT_EQ(director->youWonAsFlag->sprite, director->countryFlags[4]);
}

TEST_F(WaveDirectorTest, DoubleSpeedTogglesTheTimeScale) {
    Build();
    director->DoubleSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    // A second call has to undo the first, so the speed goes from 1 to 2 and back instead of
    // doubling again to 4.
    director->DoubleSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(WaveDirectorTest, PlayerUnitsCrossingTheFarEndStartAgainAtTheSameHeight) {
    Open();
    GameObject* end = Make("SurvivalEndOfMap", {34, 0, 0});
    auto* box = end->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    // The trigger reaches from y = -10 to 10 and is centred on x = 34, so both units below are
    // created inside it.
    box->size = {1, 20};
    end->AddComponent<SurvivalEndOfMap>();
    // The two units differ in layer and height. The layer is what separates the one that is sent
    // back from the one that is left alone.
    auto unit = [&](const std::string& name, int layer, float y) {
        GameObject* g = Make(name, {34, y, 0});
        g->layer = layer;
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 1};
        return g;
    };
    GameObject* own = unit("Own", Layers::Player, -1.3f);
    GameObject* enemy = unit("Foe", Layers::Enemy, -0.6f);
    Step(3);
    // The unit returns to x = -8 with its height of -1.3 unchanged, while the enemy keeps its
    // place at 34.
    EXPECT_FLOAT_EQ(own->transform()->position().x, -8);
    EXPECT_FLOAT_EQ(own->transform()->position().y, -1.3f);
    EXPECT_FLOAT_EQ(enemy->transform()->position().x, 34);
}

}  // namespace
