// Funds: the income schedule on game time, no income while paused, the editor's start money and the
// survival income routine.
#include "SpineFixture.h"
#include "battle/Vocabulary.h"

namespace {

// Opens battles with a chosen start amount, income and interval in seconds, set before the first
// step. The tests then move game time forward and compare the funds, and often their text, with
// the payments due by then.
class FundsTest : public SpineFixture {
protected:
    Battle OpenWithIncome(int index, int start, int rate, float repeat) {
        return OpenBattle(index, [=](Battle& d) {
            d.mm->funds = start;
            d.mm->fundsRate = rate;
            d.mm->fundsRepeat = repeat;
        });
    }
};

TEST_F(FundsTest, IncomeComesAfterEachFullInterval) {
    Battle b = OpenWithIncome(40, 50, 5, 2);
    struct Check {
        float at;  // seconds of game time since the battle started
        int funds;
    };
    float t = 0;
    // Times are absolute, so each round steps by the difference from the last one. With 5 every 2
    // seconds, 50 becomes 55 at 2, 60 at 4 and 65 at 6; the checks keep 0.1 s away from those
    // moments so that frame length does not matter.
    for (Check c : {Check{0.1f, 50}, Check{1.9f, 50}, Check{2.1f, 55}, Check{3.9f, 55}, Check{4.1f, 60},
                    Check{6.1f, 65}}) {
        StepSeconds(c.at - t);
        t = c.at;
        EXPECT_EQ(b.mm->funds, c.funds) << "at " << c.at << " s";
        EXPECT_EQ(b.fundsText->text, std::to_string(c.funds));
    }
}

TEST_F(FundsTest, APausedBattleEarnsNothing) {
    Battle b = OpenWithIncome(40, 50, 5, 2);
    StepSeconds(1.0f);
    b.gm->PauseButtonClicked();
    StepSeconds(30.0f);
    EXPECT_EQ(b.mm->funds, 50);
    b.gm->ResumeButtonClicked();
    // Makes 1.9 s of game time with the second before the pause, still short of the interval. The
    // next 0.2 s pass it and bring the first payment.
    StepSeconds(0.9f);
    EXPECT_EQ(b.mm->funds, 50);
    StepSeconds(0.2f);
    EXPECT_EQ(b.mm->funds, 55);
}

TEST_F(FundsTest, TheEditorBattlefieldStartsAndPlaysWithItsStartMoney) {
    // Set before the battle opens; it must win over the 50 given to the funds.
    CustomLevelManager::levelStartMoney = 300;
    Battle b = OpenWithIncome(Scenes::EditorBattlefield, 50, 5, 2);
    Step();
    EXPECT_EQ(b.mm->funds, 300);
    EXPECT_EQ(b.fundsText->text, "300");
    b.mm->funds = 120;  // purchases while editing
    auto* editor = scene->FindObjectOfType<CustomLevelManager>();
    // Stands for pressing Play. The next step restores the start money and clears the flag, so it
    // happens once.
    editor->playButtonClicekdMoneyCheck = true;
    Step();
    EXPECT_EQ(b.mm->funds, 300);
    EXPECT_EQ(b.fundsText->text, "300");
    EXPECT_FALSE(editor->playButtonClicekdMoneyCheck);
}

TEST_F(FundsTest, SurvivalPaysOnlyWhileAWaveRuns) {
    Battle b = OpenWithIncome(Scenes::Survival, 100, 5, 2);
    // Longer than two intervals, so ordinary income would have shown by now.
    StepSeconds(5);
    EXPECT_EQ(b.mm->funds, 100);
    // The routine pays its first 5 at once, without a step, and the next after a full interval.
    b.mm->StartCoroutine(b.mm->SurvivalAutoFunds());  // a wave starts
    EXPECT_EQ(b.mm->funds, 105);
    StepSeconds(2.1f);
    EXPECT_EQ(b.mm->funds, 110);
    b.mm->StopAllCoroutines();  // the wave is cleared
    StepSeconds(6);
    EXPECT_EQ(b.mm->funds, 110);
    EXPECT_EQ(b.fundsText->text, "110");
}

TEST_F(FundsTest, ALevelWithoutAnIntervalHasNoIncome) {
    // An interval of 0 means no income at all, not a payment in every frame.
    Battle b = OpenWithIncome(40, 50, 5, 0);
    StepSeconds(3);
    EXPECT_EQ(b.mm->funds, 50);
}

}  // namespace
