// The parts of a custom level that wait for Play: the enemy's wave routines, the editor's bunkers and
// bases, the attack buttons' pictures; and the editor battlefield's start for a slot and an online level.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SceneFixture.h"
#include "battle/Trench.h"
#include "editor/CustomLevelBase.h"
#include "editor/CustomLevelBunkerShootingPlayer.h"
#include "editor/CustomLevelEnemyBunkerShooting.h"
#include "editor/CustomLevelEnemyGameHandler.h"
#include "editor/CustomLevelManager.h"
#include "editor/CustomTrenchAttackBtnImages.h"
#include "editor/LevelFile.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveSystem.h"
#include "platform/Physics2D.h"
#include "scenes/EditorTemplates.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "soldiers/SoldierFixture.h"
#include "units/Health.h"
#include "units/TankDamage.h"
#include "units/TankShooting.h"

namespace {

// A custom level's enemy with one difficulty record, whose templates are plain marked objects.
class CustomEnemyTest : public SceneFixture {
protected:
    // Both pointers are filled by Build, not by SetUp, because the templates and the static
    // choices of a test have to exist first.
    CustomLevelManager* manager = nullptr;
    CustomLevelEnemyGameHandler* spawner = nullptr;

    // The record goes into the spawner before the first Step, so the component already holds its
    // difficulty when the scene first runs. The manager is made ahead of the spawner, and the Step
    // at the end lets both start before a test asks for Play.
    void Build(const CustomLevelEnemyGameHandler::Difficulty& d) {
        manager = Make("Editor")->AddComponent<CustomLevelManager>();
        spawner = Make("Spawner", {30, 0, 0})->AddComponent<CustomLevelEnemyGameHandler>();
        spawner->levelDifficulty = {d};
        Step();
    }
    // Makes a record in which one country alone has soldiers. The list is flat with five slots per
    // country, so kind k of a country sits at country * 5 + k: country 3, kind 2 is slot 17. The
    // slots of the other countries stay empty, so the country chosen in the manager has to match
    // the one given here.
    static CustomLevelEnemyGameHandler::Difficulty Record(int country, Scene& s) {
        CustomLevelEnemyGameHandler::Difficulty d;
        d.enemySoldiers.resize(size_t(kEnemyCountryCount * 5));
        for (int k = 0; k < 5; ++k) {
            GameObject* t = s.CreateObject("Kind" + std::to_string(k));
            // A template is marked and inactive, so it takes no part in the scene itself. Its bare
            // name, such as "Kind0", also keeps it out of Count, which wants the "(Clone)" ending.
            t->MarkTemplate();
            t->SetActive(false);
            d.enemySoldiers[size_t(country * 5 + k)] = t;
        }
        // Short times keep the tests quick: the first unit comes after 1 s and the pause is 5 s.
        // The maximum is exclusive, so 1 to 2 means one unit in each wave.
        d.timeBeforeFirstSpawn = {1, 1, 1, 1, 1};
        d.spawnRate = {5, 5, 5, 5, 5};
        d.soldiersToSpawnPerWaveMin = {1, 1, 1, 1, 1};
        d.soldiersToSpawnPerWaveMax = {2, 2, 2, 2, 2};
        return d;
    }
    // Matches the full name of a copy, so the template is left out. The templates get no
    // components here that could remove a copy, so the number can be read as units sent so far.
    int Count(int kind) const {
        int n = 0;
        for (auto& o : scene->objects())
            if (o->name == "Kind" + std::to_string(kind) + "(Clone)") ++n;
        return n;
    }
};

// Runs each choice of allowed kinds twice, once waiting and once playing, so that a missing unit
// can be put down to the right cause.
TEST_F(CustomEnemyTest, OnlyTheAllowedKindsOfTheEnemyCountryComeAndOnlyAfterPlay) {
    struct Case {
        const char* name;
        // The choice has an entry for each of the seven kinds, but units come only from the first
        // five. The second case allows just the last two and expects nobody; its empty braces mean
        // five times false.
        std::array<int, kUnitKindCount> include;
        std::array<bool, 5> sent;
    };
    const Case cases[] = {
        {"riflemen only", {1, 0, 0, 0, 0, 0, 0}, {true, false, false, false, false}},
        {"none of the five (fire support never spawns)", {0, 0, 0, 0, 0, 1, 1}, {}},
        {"assault and tanks", {0, 1, 0, 0, 1, 0, 0}, {false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset process and a new scene, so copies sent in the case before
        // are not counted again. The static choices below are set after the reset and before
        // Build.
        ProcessState::Reset(kTestSeed);
        scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
        CustomLevelManager::levelEnemyCountry = 3;
        CustomLevelManager::unitsAndFireSupportInclude = c.include;
        Build(Record(3, *scene));
        // Four seconds is well past the first spawn time of 1 s, so an empty field here shows that
        // the spawner waits for Play and is not merely slow.
        StepSeconds(4);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(Count(k), 0) << c.name << ": nobody before Play";
        spawner->StartSpawningEnemies();
        // With one unit, its half second and a 5 s pause, a wave comes about every 5.5 s, so 20 s
        // leaves room for several of them.
        StepSeconds(20);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(Count(k) > 0, c.sent[size_t(k)]) << c.name << " kind " << k;
    }
}

TEST_F(CustomEnemyTest, AKindsWavesKeepTheirFirstTimeSizeAndSpacing) {
    // Only the first kind is allowed, so the other four cannot disturb the timing. The soldiers
    // are in country 0's slots, so this test relies on the enemy country being 0 after the
    // fixture's set-up.
    CustomLevelManager::unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
    auto d = Record(0, *scene);
    d.timeBeforeFirstSpawn[0] = 10;
    d.spawnRate[0] = 8;
    d.soldiersToSpawnPerWaveMin[0] = 2;
    // The upper bound is never drawn: 2 to 5 gives waves of 2, 3 or 4, which is what the check at
    // the end of the test expects.
    d.soldiersToSpawnPerWaveMax[0] = 5;
    Build(d);
    spawner->StartSpawningEnemies();
    // The first unit is caught between 9.9 s and 10.1 s, a tenth of a second on either side of its
    // time. The further half second then reaches 10.6 s, just past the second unit at about 10.5
    // s.
    StepSeconds(9.9f);
    EXPECT_EQ(Count(0), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Count(0), 1) << "the first unit ten seconds after Play";
    StepSeconds(0.5f);
    EXPECT_EQ(Count(0), 2) << "the next half a second later";
    // Waves of 2, 3 or 4 units half a second apart; a pause of 8 s follows each wave.
    std::vector<int> waves;
    // Two units of the first wave are already out, so its count starts from them and not from
    // zero.
    int seen = Count(0), current = seen;
    float last = Time::time();
    // At sixty steps a second this is one minute. A wave of 2 to 4 units with its pause takes 9 to
    // 10 s, so more than the four full waves asked for below fit in.
    for (int i = 0; i < 60 * 60; ++i) {
        Step();
        const int now = Count(0);
        if (now == seen) continue;
        const float t = Time::time();
        // Units of one wave are 0.5 s apart and waves about 8.5 s, so any limit between the two
        // tells them apart.
        if (t - last > 1) {
            // A wave is stored only when the next one begins. The wave still running when the loop
            // ends is therefore left out, as it might be cut short and look too small.
            waves.push_back(current);
            current = 0;
            // The last unit's half second, then the pause.
            EXPECT_NEAR(t - last, 8.5f, 0.12f) << "the pause after a wave";
        } else {
            EXPECT_NEAR(t - last, 0.5f, 0.05f) << "the spacing inside a wave";
        }
        // This comes after the reset to zero, so the unit that opens a new wave is counted in that
        // wave and not in the one before.
        current += now - seen;
        seen = now;
        last = t;
    }
    ASSERT_GE(waves.size(), 4u);
    std::set<int> sizes(waves.begin(), waves.end());
    for (int n : waves) EXPECT_TRUE(n >= 2 && n <= 4) << n;
    EXPECT_GT(sizes.size(), 1u) << "the size is drawn for every wave";
}

// The editor's bunkers and bases, from the real templates.
class EditorPiecesTest : public SoldierFixture {
protected:
    CustomLevelManager* manager = nullptr;
    // The manager must exist before any piece is placed, because Play works through its flag and
    // its event.
    void SetUp() override {
        SoldierFixture::SetUp();
        manager = Make("Editor")->AddComponent<CustomLevelManager>();
    }
    // Builds the real template for the side, then places a copy at height 0. The country follows
    // from the side, so a test has only to choose a side and an x.
    GameObject* Bunker(Side side, float x) {
        GameObject* t =
            EditorTemplates::Bunker(*scene, Lib(), side, side == Side::Enemy ? "german" : "british");
        return scene->Instantiate(t, {x, 0, 0}, 0);
    }
    GameObject* Base(Side side, float x) {
        GameObject* t =
            EditorTemplates::Base(*scene, Lib(), side, side == Side::Enemy ? "german" : "british");
        return scene->Instantiate(t, {x, 0, 0}, 0);
    }
    // A target that shots can hit but not finish off: the box is 6 units high, and a million hit
    // points outlast a few seconds of fire. A float of that size still tells steps of 0.0625
    // apart, so even small damage shows.
    Health* Target(const std::string& tag, int layer, Vector3 at) {
        GameObject* g = Make("Target", at);
        g->tag = tag;
        g->layer = layer;
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 6};
        Health* h = g->AddComponent<Health>();
        h->health = 1e6f;
        return h;
    }
    // The flag is set before the event is raised, so a listener that reads it finds Play already
    // on. The event passes once, while the flag stays set for pieces that are created later.
    void Play() {
        manager->playButtonClickedOnlyBunkerCheck = true;
        manager->OnPlayButtonClicked.Raise();
    }
};

TEST_F(EditorPiecesTest, PlacedBunkersFireAtEachOtherOnlyAfterPlay) {
    GameObject* enemy = Bunker(Side::Enemy, 6);
    GameObject* player = Bunker(Side::Player, 2);
    auto* enemyGun = enemy->GetComponent<CustomLevelEnemyBunkerShooting>();
    auto* playerGun = player->GetComponent<CustomLevelBunkerShootingPlayer>();
    ASSERT_NE(enemyGun, nullptr);
    ASSERT_NE(playerGun, nullptr);
    Health* enemyHealth = enemy->GetComponent<Health>();
    Health* playerHealth = player->GetComponent<Health>();
    const float enemyBefore = enemyHealth->health, playerBefore = playerHealth->health;
    // The wait before Play is as long as the one after it, so the two bunkers have the same time
    // to fire and only Play makes the difference.
    StepSeconds(3);
    EXPECT_FALSE(enemyGun->isShooting);
    EXPECT_FALSE(playerGun->isShooting);
    EXPECT_FALSE(enemyGun->machinegunFireAnimation->activeSelf());
    EXPECT_FLOAT_EQ(enemyHealth->health, enemyBefore);
    EXPECT_FLOAT_EQ(playerHealth->health, playerBefore);
    Play();
    StepSeconds(3);
    EXPECT_TRUE(enemyGun->isShooting);
    EXPECT_TRUE(playerGun->isShooting);
    EXPECT_LT(playerHealth->health, playerBefore) << "the enemy's editor bunker fires at a player bunker";
    EXPECT_LT(enemyHealth->health, enemyBefore);
}

TEST_F(EditorPiecesTest, ABaseIsInertUntilPlayThenFightsAndOutlivesItsHitPoints) {
    GameObject* base = Base(Side::Player, 0);
    Health* target = Target(Tags::Enemy, Layers::Enemy, {3, 0, 0});
    // The components need one step to start before their switched-off state can be read.
    Step();
    auto* gun = base->GetComponent<TankShooting>();
    auto* wear = base->GetComponent<TankDamage>();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(base->tag, Tags::Player);
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(wear->enabled());
    StepSeconds(3);
    EXPECT_EQ(target->health, 1e6f);
    const float x = base->transform()->position().x;
    Play();
    // No step lies between Play and these checks, so the base has to be switched on while the
    // event is being raised.
    EXPECT_TRUE(gun->enabled());
    EXPECT_TRUE(wear->enabled());
    StepSeconds(3);
    EXPECT_LT(target->health, 1e6f);
    EXPECT_FLOAT_EQ(base->transform()->position().x, x) << "a base stands where it was placed";
    // The damage is far beyond what a base could be expected to hold, and the second that follows
    // gives a delayed removal time to happen.
    base->GetComponent<Health>()->TakeDamage(10'000'000);
    StepSeconds(1);
    EXPECT_TRUE(scene->Find(base->name)) << "Health never removes a base";

    // One made real after Play (the build menu's objects become real in the frame after it) starts at once.
    GameObject* late = Base(Side::Enemy, 9);
    // Play is not pressed again for this base. It missed the event, so it can only go by what the
    // manager still remembers.
    Step();
    EXPECT_EQ(late->tag, Tags::Enemy);
    EXPECT_TRUE(late->GetComponent<TankDamage>()->enabled());
}

// The British row shows the same picture twice and the French row two others. A wrong row would
// therefore show as a, and swapped buttons as c before b.
TEST_F(EditorPiecesTest, ATrenchsAttackButtonsShowThePlayerCountrysPictures) {
    Sprite a = SpriteNamed("ui/icon/lock"), b = SpriteNamed("ui/icon/star"), c = SpriteNamed("ui/icon/coin");
    manager->trenchAttackBtnImages = {{"british", 0, {a, a}}, {"french", 1, {b, c}}};
    CustomLevelManager::levelPlayerCountry = 1;
    auto* faces = Make("Trench")->AddComponent<CustomTrenchAttackBtnImages>();
    std::vector<Image*> images;
    for (int i = 0; i < 2; ++i) {
        GameObject* button = scene->CreateUIObject("Attack" + std::to_string(i));
        images.push_back(button->AddComponent<Image>());
        // The list order is what ties a button to its picture: the first button takes the first
        // picture of the row. The list is filled before Step, when the component starts.
        faces->attackBtns.emplace_back(button);
    }
    Step();
    EXPECT_EQ(images[0]->sprite, b);
    EXPECT_EQ(images[1]->sprite, c);
}

// Loads the registered editor battlefield in place of a hand-made scene, so the level data goes
// through the same start as in the game.
class EditorStartTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    // Counts the copies that carry a SaveSystem, which are the level's placed objects. The name
    // ending keeps the templates out, since they carry the component too.
    int Placed() const {
        int n = 0;
        for (auto& o : scene->objects())
            if (o->name.ends_with("(Clone)") && o->GetComponent<SaveSystem>()) ++n;
        return n;
    }
};

TEST_F(EditorStartTest, ASlotOrFileLevelOpensInDesignAndAnOnlineOrPlayedFileLevelIsFoughtAtOnce) {
    // Two objects of the same kind at x -3 and x 10, which is why each case below expects two
    // placed objects.
    const std::string objects = "#0,-3,-0.2#0,10,-0.2";
    // An empty level that stands in TempSave as a marker, so any write to that key during the
    // start would show.
    const std::string old = "0*0*100*0*1*0*0*0*0*0*0*0*0*0*#";
    PlayerPrefs::SetString("Save02", "0*0*100*0*1*0*0*0*0*0*0*0*0*0*Ridge*Save02*" + objects);
    struct Case {
        int gameType;
        bool playOnOpen;
        bool design;
    };
    for (Case c : {Case{1, false, true}, Case{2, false, false}, Case{level_file::kGameType, false, true},
                   Case{level_file::kGameType, true, false}}) {
        PlayerPrefs::SetString("TempSave", old);
        CustomLevelManager::levelCreativeGameType = c.gameType;
        level_file::playOnOpen = c.playOnOpen;
        // The slot and the loaded data hold the same two objects, so the expected count is the
        // same whichever of them a game type reads.
        SaveLoadManager::loadLevelKey = "Save02";
        SaveLoadManager::loadedLevelData = "0*0*100*0*1*0*0*0*0*0*0*0*0*0*" + objects;
        scene = SceneManager::LoadSceneImmediate(Scenes::EditorBattlefield);
        Step();
        auto* editor = scene->FindObjectOfType<CustomLevelManager>();
        const std::string what = "game type " + std::to_string(c.gameType) + (c.playOnOpen ? " played" : "");
        // Exactly one of the two canvases may be active, and the Play flag has to agree with the
        // game canvas.
        EXPECT_EQ(editor->designCanvas->activeSelf(), c.design) << what;
        EXPECT_EQ(editor->gameCanvas->activeSelf(), !c.design) << what;
        EXPECT_EQ(editor->playButtonClickedOnlyBunkerCheck, !c.design) << what;
        EXPECT_EQ(Placed(), 2) << what;
        // Objects created in the step of Play register only once they start, after it.
        EXPECT_EQ(PlayerPrefs::GetString("TempSave", ""), old) << what;
    }
}

// A level played from the editor's own start still fights its own enemy at its own difficulty, whichever
// component starts first.
TEST_F(EditorStartTest, APlayedLevelSendsItsEnemyAtItsDifficulty) {
    // Game type 2 is the one the test above sees fought at once, so nobody has to press Play here.
    CustomLevelManager::levelCreativeGameType = 2;
    CustomLevelManager::levelEnemyCountry = 1;
    CustomLevelManager::levelDifficulty = 3;
    // The second field is the enemy country and the fourth the difficulty. They repeat the static
    // values 1 and 3, and of the unit flags only the riflemen's is set.
    SaveLoadManager::loadedLevelData = "0*1*100*3*1*0*0*0*0*0*0*0*0*0*#";
    scene = SceneManager::LoadSceneImmediate(Scenes::EditorBattlefield);
    Step();
    auto* spawner = scene->FindObjectOfType<CustomLevelEnemyGameHandler>();
    EXPECT_EQ(spawner->choosenEnemyCountry, 1);
    EXPECT_EQ(spawner->choosenDifficulty, 3);
    StepSeconds(7);  // Insane's first riflemen come after 6 s
    EXPECT_TRUE(scene->Find("EnemyOttomanRifleman(Clone)"));
}

}  // namespace
