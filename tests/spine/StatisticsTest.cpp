// Battle and lifetime statistics: the counters, money spent with its lifetime total, the time formats,
// the category names, the lifetime screen and the time played counted once.
#include "SpineFixture.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Two classes are driven here. BattleStatistics keeps the running battle's counters behind static
// functions, so they belong to no scene object, while GameStatistics keeps lifetime totals as
// integers in PlayerPrefs. A change to the battle's money moves the lifetime total as well; deaths
// and time played reach their keys through separate save calls. The screen tests first wire five
// labels to a component through Attach, then either ask for a display or let frames refresh it.
TEST(StatisticsFormatTest, BattleTimes) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded, so 59.9 shows 00:59. The hours field appears from 3600 s on:
    // 3599 is still 59:59, and 3900 = 3600 + 300 gives 01:05:00. There is no field for days: 90061
    // = 86400 + 3600 + 60 + 1 shows just the last three parts. A negative time shows as zero.
    for (Case c : {Case{0, "00:00"}, Case{59.9, "00:59"}, Case{247, "04:07"}, Case{3599, "59:59"},
                   Case{3900, "01:05:00"}, Case{90061, "01:01:01"}, Case{-5, "00:00"}})
        EXPECT_EQ(BattleStatistics::FormatBattleTime(c.seconds), c.shown) << c.seconds;
}

TEST(StatisticsFormatTest, LifetimeTimes) {
    struct Case {
        long long seconds;
        const char* shown;
    };
    // Here whole days get a leading field without padding, so 90061 reads 1:01:01:01. 86399 is the
    // last second without that field.
    for (Case c : {Case{0, "00:00"}, Case{247, "04:07"}, Case{3900, "01:05:00"}, Case{86399, "23:59:59"},
                   Case{90061, "1:01:01:01"}, Case{12 * 86400 + 5, "12:00:00:05"}})
        EXPECT_EQ(GameStatistics::FormatLifetime(c.seconds), c.shown) << c.seconds;
}

class StatisticsTest : public SpineFixture {
protected:
    struct Labels {
        Text *money, *time, *units, *killed, *lost;
    };
    // A template serves both statistics classes because they name their five text fields alike.
    // The labels are returned so that a test can read what the component wrote.
    template <class Stats>
    Labels Attach(Stats* s) {
        auto label = [&](const char* n) { return scene->CreateUIObject(n)->AddComponent<Text>(); };
        Labels l{label("Money"), label("Time"), label("Units"), label("Killed"), label("Lost")};
        s->moneySpentTextUI = l.money;
        s->timePlayedTextUI = l.time;
        s->unitsTextUI = l.units;
        s->unitsKilledTextUI = l.killed;
        s->unitsLostTextUI = l.lost;
        return l;
    }
};

TEST_F(StatisticsTest, MoneySpentFollowsPurchasesAndRefundsIntoTheLifetimeTotal) {
    PlayerPrefs::SetInt("TotalMoneySpentSaveKey", 500);
    // The setter takes the new absolute amount, and the lifetime total moves by the difference
    // from the old one: 500 + 40 + 100 - 100 = 540. A refund therefore lowers both figures.
    BattleStatistics::SetMoneySpent(BattleStatistics::MoneySpent() + 40);   // a unit
    BattleStatistics::SetMoneySpent(BattleStatistics::MoneySpent() + 100);  // artillery armed
    BattleStatistics::SetMoneySpent(BattleStatistics::MoneySpent() - 100);  // and cancelled
    EXPECT_EQ(BattleStatistics::MoneySpent(), 40);
    EXPECT_EQ(GameStatistics::GetMoneySpent(), 540);
}

TEST_F(StatisticsTest, TheBattleCountersOutliveTheScene) {
    BattleStatistics::SetMoneySpent(70);
    // The accessor hands out a reference to the stored counts, so += changes them in place.
    BattleStatistics::UnitsKilled()[0] += 3;
    BattleStatistics::UnitsLost()[4] += 1;
    SceneManager::LoadSceneImmediate(kTestSceneIndex);
    EXPECT_EQ(BattleStatistics::MoneySpent(), 70);
    EXPECT_EQ(BattleStatistics::UnitsKilled()[0], 3);
    EXPECT_EQ(BattleStatistics::UnitsLost()[4], 1);
}

TEST_F(StatisticsTest, DeathCountsGoToTheTenKeys) {
    // A call adds one to the count under the key, so two calls leave 2.
    GameStatistics::SaveUnitInfo(GameStatistics::KilledKey(kStatRiflemen));
    GameStatistics::SaveUnitInfo(GameStatistics::KilledKey(kStatRiflemen));
    GameStatistics::SaveUnitInfo(GameStatistics::LostKey(kStatAssault));
    EXPECT_EQ(PlayerPrefs::GetInt("RiflemenKilledSaveKey"), 2);
    // The key is spelled with three s. It is the name under which counts are stored, so a
    // different spelling would start again from an empty count.
    EXPECT_EQ(PlayerPrefs::GetInt("AsssaultLostSaveKey"), 1);
    EXPECT_EQ(GameStatistics::KilledKey(kStatVehicles), "VehiclesKilledSaveKey");
    EXPECT_EQ(GameStatistics::LostKey(kStatSpecial), "SpecialmenLostSaveKey");
    EXPECT_EQ(GameStatistics::KilledKey(7), "");
}

TEST_F(StatisticsTest, TheBattlePanelShowsTheBattleByTheWallClock) {
    double now = 1'700'000'000;
    // The clock reads now by reference, so adding to it later moves the wall clock without running
    // a frame.
    WallClock::SetForTests([&] { return now; });
    auto* stats = Make("Stats")->AddComponent<BattleStatistics>();
    Labels l = Attach(stats);
    // This frame runs before the clock moves, so the battle begins at the first value of now. The
    // 65 * 60 = 3900 s added afterwards show as 01:05:00 although hardly any game time has passed.
    Step();
    BattleStatistics::SetMoneySpent(140);
    // The position in the array is the category, in the order of the name lines: index 0 is
    // riflemen and index 4 vehicles.
    BattleStatistics::UnitsKilled() = {3, 0, 1, 0, 2};
    BattleStatistics::UnitsLost() = {1, 1, 0, 0, 0};
    now += 65 * 60;
    stats->DisplayStatistics();
    EXPECT_EQ(l.money->text, "140");
    EXPECT_EQ(l.time->text, "01:05:00");
    EXPECT_EQ(l.units->text, "Riflemen\nAssault\nMachinegunners\nSpecialmen\nVehicles\n");
    EXPECT_EQ(l.killed->text, "3\n0\n1\n0\n2\n");
    EXPECT_EQ(l.lost->text, "1\n1\n0\n0\n0\n");
}

TEST_F(StatisticsTest, CategoryNamesFollowTheLanguage) {
    // The index is the language number stored in the preferences. The last line ends in a newline
    // too, as in the number columns, which keeps names and counts level.
    const char* expected[] = {
        "Riflemen\nAssault\nMachinegunners\nSpecialmen\nVehicles\n",
        "Стрельцы\nШтурмовиков\nПулеметчики\nСпециальные подразделения\nТранспортных средств\n",
        "Fusiliers\nStormtroopers\nMitrailleurs\nUnités spéciales\nVéhicules\n",
        "Tiradores\nAsalto\nAmetralladoras\nUnidades especiales\nVehículos\n",
        "步枪手\n冲锋 队\n机枪手\n特种部队\n车辆\n",
    };
    auto* battle = Make("Battle")->AddComponent<BattleStatistics>();
    auto* lifetime = Make("Lifetime")->AddComponent<GameStatistics>();
    Labels lb = Attach(battle), ll = Attach(lifetime);
    for (int language = 0; language < 5; ++language) {
        // The language is read again at each display, so the same two components can be used for
        // all five.
        PlayerPrefs::SetInt("language", language);
        battle->DisplayStatistics();
        lifetime->DisplayStatistics();
        EXPECT_EQ(lb.units->text, expected[language]);
        EXPECT_EQ(ll.units->text, expected[language]);
    }
    PlayerPrefs::SetInt("language", 9);  // unknown: English
    battle->DisplayStatistics();
    EXPECT_EQ(lb.units->text, expected[0]);
}

TEST_F(StatisticsTest, AFreshLifetimeScreenShowsZeroAndCreatesTheKeys) {
    auto* gs = Make("Lifetime")->AddComponent<GameStatistics>();
    Labels l = Attach(gs);
    gs->DisplayStatistics();
    EXPECT_EQ(l.money->text, "0");
    EXPECT_EQ(l.time->text, "00:00");
    EXPECT_EQ(l.killed->text, "0\n0\n0\n0\n0\n");
    EXPECT_EQ(l.lost->text, "0\n0\n0\n0\n0\n");
    // A label showing 0 does not prove that its key exists, so the keys are checked on their own.
    for (int c = 0; c < kStatCategoryCount; ++c) {
        EXPECT_TRUE(PlayerPrefs::HasKey(GameStatistics::KilledKey(c)));
        EXPECT_TRUE(PlayerPrefs::HasKey(GameStatistics::LostKey(c)));
    }
}

TEST_F(StatisticsTest, TheLifetimeScreenCountsOnWhileShown) {
    PlayerPrefs::SetInt("TotalTimePlayedSaveKey", 90000);
    auto* gs = Make("Lifetime")->AddComponent<GameStatistics>();
    Labels l = Attach(gs);
    gs->statisticsPanel = Make("Panel");
    // Nothing calls DisplayStatistics here: the screen refreshes itself while its panel is active.
    // 90000 s is one day and one hour, and 61 s more make 1:01:01:01.
    StepSeconds(61);
    EXPECT_EQ(l.time->text, "1:01:01:01");
    // With the panel hidden the text stays as it was, although five more seconds pass.
    gs->statisticsPanel->SetActive(false);
    StepSeconds(5);
    EXPECT_EQ(l.time->text, "1:01:01:01");
}

// However often the game saves (background, quit, sync), each stretch of real time is added once, and
// the screen adds only what is not saved yet.
TEST_F(StatisticsTest, TimePlayedIsCountedOnce) {
    PlayerPrefs::SetInt("TotalTimePlayedSaveKey", 1000);
    StepSeconds(10.4f);
    // Whole seconds are saved and the rest is carried: 10.4 s add 10 and leave 0.4. The second
    // save finds no whole second and adds nothing.
    GameStatistics::SaveTimePlayed();
    GameStatistics::SaveTimePlayed();
    EXPECT_EQ(GameStatistics::GetTimePlayed(), 1010);
    // The carried 0.4 plus ten times 0.3 is 3.4, so three seconds are added in all. If each save
    // dropped its fraction, these ten would add nothing.
    for (int i = 0; i < 10; ++i) {  // saves closer together than a second lose nothing
        StepSeconds(0.3f);
        GameStatistics::SaveTimePlayed();
    }
    EXPECT_EQ(GameStatistics::GetTimePlayed(), 1013);
    Time::SetTimeScale(0);  // real time runs on in a frozen battle
    StepSeconds(6.6f);
    // The remaining 0.4 and the 6.6 just passed make 7 unsaved seconds on top of 1013. The sum is
    // checked before saving because the screen shows saved and unsaved time together.
    EXPECT_EQ(GameStatistics::GetTimePlayed() + GameStatistics::UnsavedSeconds(), 1020);
    GameStatistics::SaveTimePlayed();
    EXPECT_EQ(GameStatistics::GetTimePlayed(), 1020);
    EXPECT_EQ(GameStatistics::UnsavedSeconds(), 0);
}

// A run of 40 s of which 30 s were spent suspended adds the 10 s that were played.
TEST_F(StatisticsTest, ASuspendedProcessAddsNoTimePlayed) {
    PlayerPrefs::SetInt("TotalTimePlayedSaveKey", 0);
    StepSeconds(5);
    // One frame reports 30 s of suspension. The real-time clock includes them, hence at least 40
    // at the end, but time played takes just the 5 + 5 s around them.
    Engine::Frame(Engine::kHeadlessFrameTime, 30);
    StepSeconds(5);
    GameStatistics::SaveTimePlayed();
    EXPECT_EQ(GameStatistics::GetTimePlayed(), 10);
    EXPECT_GE(Time::realtimeAsDouble(), 40);
}

}  // namespace
