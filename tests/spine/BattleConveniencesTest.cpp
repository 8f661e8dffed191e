// The battle's conveniences: what a locked buy button says, the number keys and Space, the shake of a
// button too dear, and the "+N" of income.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "SpineFixture.h"
#include "battle/Trench.h"
#include "battle/UnitID.h"
#include "battle/Vocabulary.h"
#include "menus/BattleConveniences.h"
#include "menus/BattleShortcuts.h"
#include "menus/BuyButtonFeedback.h"
#include "platform/Analytics.h"
#include "scenes/BattleScene.h"
#include "scenes/BuyBar.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"

namespace fs = std::filesystem;

namespace {

// Runs WhatUnlocks against a small level table written for this test, so the expected answers do
// not depend on the game's real levels. The directory is named in FIRESTEP_DATA, ReloadLevels
// reads it, and the end of the test puts the normal data back.
TEST(LockedReasonTest, ALockedButtonNamesTheBattleThatBringsItOrSaysWhyNot) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("firestep_locked_reason_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReloadLevels reads it. The campaign includes both units and the levels switch them
    // off: Special in scene 2 alone, Tank in all three.
    std::ofstream(dir / "levels.json") << R"({
      "campaigns": {"British": {"buttons": [
        {"kind": 0, "name": "Rifleman", "includeUnit": true},
        {"kind": 3, "name": "Special", "operation": "SpawnEliteUnit", "includeUnit": true, "unitNameSaved": "KeyS"},
        {"kind": 4, "name": "Tank", "operation": "SpawnTankUnit", "includeUnit": true, "unitNameSaved": "KeyT"}]}},
      "levels": [
        {"scene": 2, "name": "First", "buttons": {"Special": {"includeUnit": false}, "Tank": {"includeUnit": false}}},
        {"scene": 3, "name": "Second", "buttons": {"Tank": {"includeUnit": false}},
         "unlockNewUnit": true, "unitUnlockedName": "KeyS"},
        {"scene": 4, "name": "Third", "buttons": {"Tank": {"includeUnit": false}}}
      ]})";
    setenv("FIRESTEP_DATA", dir.c_str(), 1);
    ReloadLevels();
    LevelDesc survival = LevelForScene(Scenes::Survival);
    LevelDesc editor = LevelForScene(Scenes::EditorBattlefield);
    struct Case {
        LevelDesc level;
        const char* button;
        const char* unitKey;
        const char* message;
        const char* named;
    };
    // Special is off in scene 2 and back in scene 3, so the answer there names "Second". In
    // survival the same button points to "Second" because that level announces KeyS. Tank is off
    // in every level and announced by none, so no level is named for it. The editor gives its own
    // message for the same Tank.
    const Case cases[] = {
        {LevelForScene(2), "Special", "KeyS", "LockedUntilLevel", "Second"},
        {LevelForScene(2), "Tank", "KeyT", "LockedNotInCampaign", ""},  // no later battle brings it
        {LevelForScene(3), "Tank", "KeyT", "LockedNotInCampaign", ""},
        {survival, "Special", "KeyS", "LockedUntilAnnounced", "Second"},  // announced there
        {survival, "Tank", "KeyT", "LockedNotInCampaign", ""},
        {editor, "Tank", "KeyT", "LockedInSettings", ""},
    };
    for (const Case& c : cases) {
        LockedReason r = WhatUnlocks(c.level, c.button, c.unitKey);
        EXPECT_EQ(r.message, c.message) << c.level.sceneIndex << " " << c.button;
        EXPECT_EQ(r.level, c.named) << c.level.sceneIndex << " " << c.button;
    }
    // The variable goes first and the reload second, so later tests in this process get the usual
    // levels. The checks above are EXPECTs, so a failed case still reaches this cleanup.
    unsetenv("FIRESTEP_DATA");
    ReloadLevels();
    fs::remove_all(dir);
}

// Plays real battle scenes chosen by their properties, not by a fixed number, so the tests survive
// changes to the level list. Key sends one key press, Slot finds the button a player sees at a
// place of the bar, and Money gives the funds that most checks compare.
class BattleConveniencesTest : public SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    // A British battle after the tutorials whose bar has open and locked buttons and an open artillery
    // strike, and no announcement to close first.
    static int Level() {
        for (const LevelDesc& d : AllLevels()) {
            if (d.campaign != "British" || d.sceneIndex < 4 || d.unlockNewUnit) continue;
            bool locked = false, artillery = false;
            // The two flags come from different buttons, since a locked one and an open artillery
            // strike exclude each other. Both must be found in the same level.
            for (const BuyButtonDesc& b : d.buttons) {
                locked |= !b.includeUnit;
                artillery |= b.kind == kArtillery && b.includeUnit;
            }
            if (locked && artillery) return d.sceneIndex;
        }
        // The tests check for an index above 0 before loading, so a level list without such a
        // battle fails there.
        return -1;
    }
    void Key(KeyCode k) {
        // The key is down for this one step, and the next input frame begins right after it. No
        // further step runs, so the caller sees the state the press itself left behind.
        StepWith([k] { Input::KeyPressed(k); });
        Input::BeginFrame();
    }
    // The shown button of slot k of the bar.
    GameObject* Slot(int k) {
        GameObject* slot = scene->Find("Canvas/BuyBar/Slot" + std::to_string(k));
        if (!slot) return nullptr;
        // A slot may hold several children; the first active one with a UnitID is the button on
        // show. A slot without one gives null, as a missing slot does, and the callers use that as
        // the end of the bar.
        for (Transform* c : slot->transform()->children())
            if (c->gameObject()->activeSelf() && c->gameObject()->GetComponent<UnitID>())
                return c->gameObject();
        return nullptr;
    }
    MoneyManager* Money() { return scene->FindObjectOfType<MoneyManager>(); }
};

TEST_F(BattleConveniencesTest, NumberKeysBuyInTheOrderOfTheBarAndALockedOneSaysWhatUnlocksIt) {
    int level = Level();
    ASSERT_GT(level, 0);
    scene = SceneManager::LoadSceneImmediate(level);
    Step();
    MoneyManager* mm = Money();
    int lockedSlot = -1, openSlot = -1;
    // Picks the first locked and the first open slot among at most seven. Artillery is passed over
    // as the open one because a second press on it cancels the strike and pays the price back,
    // while this test needs a second press that is refused.
    for (int k = 0; k < 7 && Slot(k); ++k) {
        auto* id = Slot(k)->GetComponent<UnitID>();
        if (!id->includeUnit && lockedSlot < 0) lockedSlot = k;
        if (id->includeUnit && openSlot < 0 && id->gameObject()->name != NameWords::Artillery) openSlot = k;
        EXPECT_NE(scene->Find("Canvas/BuyBar/Slot" + std::to_string(k) + "/KeyHint"), nullptr) << k;
    }
    ASSERT_GE(lockedSlot, 0);
    ASSERT_GE(openSlot, 0);
    auto* open = Slot(openSlot)->GetComponent<UnitID>();
    // Enough for exactly one purchase: the first press leaves 5, and the second finds less than
    // the price.
    mm->funds = open->unitPrice + 5;
    // Slots count from 0 and keys from 1, so slot 2 is Digit1 + 2, the 3 key. This relies on the
    // digit codes following one another.
    Key(KeyCode(int(KeyCode::Digit1) + openSlot));
    EXPECT_EQ(mm->funds, 5);

    // Too dear: no purchase, a shake and a short sound.
    int clicks = RecordingAudio::Count("click");
    Key(KeyCode(int(KeyCode::Digit1) + openSlot));
    EXPECT_EQ(mm->funds, 5);
    auto* fb = Slot(openSlot)->GetComponent<BuyButtonFeedback>();
    EXPECT_TRUE(fb->shaking());
    EXPECT_EQ(RecordingAudio::Count("click"), clicks + 1);
    StepSeconds(0.5f);
    EXPECT_FALSE(fb->shaking());

    // A locked button speaks for a while, by key and by tap alike.
    GameObject* message = Slot(lockedSlot)->GetComponent<BuyButtonFeedback>()->lockedMessage.get();
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->activeSelf());
    Key(KeyCode(int(KeyCode::Digit1) + lockedSlot));
    EXPECT_TRUE(message->activeSelf());
    EXPECT_EQ(mm->funds, 5);
    // The message has to go away by itself within three seconds; nothing is pressed in between.
    StepSeconds(3);
    EXPECT_FALSE(message->activeSelf());
    Slot(lockedSlot)->GetComponent<Button>()->Refuse();
    EXPECT_TRUE(message->activeSelf());

    // Paused, the keys do nothing.
    mm->funds = 1000;
    // The flag is set directly, without the pause button, so time is not stopped. The keys must
    // therefore heed the flag itself and not merely stand still with the clock.
    GameManager::gameIsPaused = true;
    Key(KeyCode(int(KeyCode::Digit1) + openSlot));
    EXPECT_EQ(mm->funds, 1000);
}

TEST_F(BattleConveniencesTest, SpaceSendsThePlayerTrenchForwardOnceItHoldsSoldiers) {
    int level = Level();
    ASSERT_GT(level, 0);
    scene = SceneManager::LoadSceneImmediate(level);
    Step();
    auto* trench = scene->FindObjectOfType<Trench>();
    ASSERT_NE(trench, nullptr);
    ASSERT_TRUE(trench->attackButton);
    int attacks = 0;
    // Counts presses of the real attack button, so the key is proved to go through the same click
    // as a tap.
    trench->attackButton->GetComponent<Button>()->AddListener([&attacks] { ++attacks; });
    Key(KeyCode::Space);  // nobody in the trench: no button to press
    EXPECT_EQ(attacks, 0);
    Money()->funds = 1000;
    Key(KeyCode::Digit1);
    // Waits for the bought unit to reach the trench, for at most 1200 steps, so a unit that never
    // arrives fails the assertion below instead of hanging the test.
    for (int i = 0; i < 20 * 60 && !trench->attackButton->activeInHierarchy(); ++i) Step();
    ASSERT_TRUE(trench->attackButton->activeInHierarchy());
    EXPECT_NE(scene->Find("AttackKeyHint"), nullptr);
    Key(KeyCode::Space);
    EXPECT_EQ(attacks, 1);
    // A trench that came after the battle was built (the editor's, at Play) is found by the key itself.
    scene->FindObjectOfType<BattleShortcuts>()->playerTrench = nullptr;
    Money()->funds = 1000;
    Key(KeyCode::Digit1);
    for (int i = 0; i < 20 * 60 && !trench->attackButton->activeInHierarchy(); ++i) Step();
    ASSERT_TRUE(trench->attackButton->activeInHierarchy());
    Key(KeyCode::Space);
    EXPECT_EQ(attacks, 2);
}

TEST_F(BattleConveniencesTest, IncomeShowsAsPlusNAndARefundDoesNot) {
    int level = Level();
    ASSERT_GT(level, 0);
    scene = SceneManager::LoadSceneImmediate(level);
    Step();
    MoneyManager* mm = Money();
    Text* gain = scene->Find("FundsGain")->GetComponent<Text>();
    EXPECT_FALSE(gain->gameObject()->activeSelf());
    int before = mm->funds;
    while (mm->funds == before) Step();
    // One more step gives the label time to react to the change in funds.
    Step();
    EXPECT_TRUE(gain->gameObject()->activeSelf());
    // The amount is taken from the funds themselves, so any level's rate fits: funds going from 50
    // to 55 must read "+5".
    EXPECT_EQ(gain->text, "+" + std::to_string(mm->funds - before));
    StepSeconds(1.2f);
    EXPECT_FALSE(gain->gameObject()->activeSelf());

    // Arming the artillery pays for it; cancelling it pays it back, which is no income.
    Button* artillery = scene->Find(NameWords::Artillery)->GetComponent<Button>();
    mm->funds = 1000;
    // Lets the jump to 1000 pass before the strike is armed, so that the price is measured from a
    // settled amount.
    Step();
    artillery->Click();
    Step();
    int price = 1000 - mm->funds;
    ASSERT_GT(price, 0);
    artillery->Click();
    // Checked before any step, so the refund must be immediate and no income can be mixed into it.
    EXPECT_EQ(mm->funds, 1000);
    Step(2);
    // Compares the text and not the label's visibility, because another gain may rightly be on
    // show at this moment.
    EXPECT_NE(gain->text, "+" + std::to_string(price));
}

TEST_F(BattleConveniencesTest, TheBattleIsRatedFromThePauseMenuOnceAndStaysPaused) {
    int level = Level();
    ASSERT_GT(level, 0);
    scene = SceneManager::LoadSceneImmediate(level);
    Step();
    // Insists that the button is visible before clicking it, so the test cannot take a path closed
    // to the player. A failed assertion leaves the lambda, not the test.
    auto click = [this](const char* name) {
        GameObject* g = scene->Find(name);
        ASSERT_NE(g, nullptr) << name;
        ASSERT_TRUE(g->activeInHierarchy()) << name;
        g->GetComponent<Button>()->Click();
        Step();
    };
    auto shown = [this](const char* name) {
        GameObject* g = scene->Find(name);
        return g && g->activeInHierarchy();
    };
    EXPECT_FALSE(shown("FeedbackBtn"));
    click("PauseButton");
    click("FeedbackBtn");
    EXPECT_TRUE(shown("FeedbackRatingPanel"));
    EXPECT_FALSE(shown("RatedMessagePanel"));
    click("FeedbackTooHardButton");
    // Exactly one event must have gone out; the assertion also guards the index on the next line.
    ASSERT_EQ(Analytics::SentEvents().size(), 1u);
    EXPECT_EQ(Analytics::SentEvents()[0], "LevelDifficulty_" + SceneManager::NameOf(level) + "_TooHard");
    EXPECT_TRUE(shown("RatedMessagePanel"));
    click("RatedCloseButton");
    EXPECT_FALSE(shown("RateLevelDifficultyPanelBackground"));
    // Closing the rating returns to the pause menu and must not start the clock behind it.
    EXPECT_EQ(Time::timeScale(), 0.0f);  // still paused
    EXPECT_TRUE(shown(BattleObjects::PauseMenu));
    // The second visit skips the question and goes straight to the message, so a battle cannot be
    // rated twice.
    click("FeedbackBtn");
    EXPECT_TRUE(shown("RatedMessagePanel"));
    EXPECT_FALSE(shown("FeedbackRatingPanel"));
}

}  // namespace
