// Scenario scripts: mistakes stop with file, line and a plain message; checks pass and fail as they should.
#include <gtest/gtest.h>

#include <sstream>

#include "SceneFixture.h"
#include "platform/Scenario.h"

namespace {

TEST(ScenarioParseTest, MistakesNameTheLineAndNeverCrash) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nfly 3\n", "s.txt:2: unknown command 'fly'"},
        {"wait abc", "s.txt:1: 'abc' is not a number"},
        {"wait -1", "s.txt:1: wait must not be negative"},
        {"scene 1.5", "s.txt:1: '1.5' is not a whole number"},
        {"tap 3", "s.txt:1: 'tap' takes 2 argument(s), got 1"},
        {"expect text Funds", "s.txt:1: 'expect text' takes 2 argument(s)"},
        {"expect colour Funds red", "s.txt:1: unknown check 'expect colour'"},
        {"pref bool k 1", "s.txt:1: unknown preference type 'bool' (int, float, string or delete)"},
        {"expect text \"Funds 100", "s.txt:1: unterminated quoted text"},
        {"wait nan", "s.txt:1: 'nan' is not a number"},
    };
    for (const Case& c : cases) {
        ScenarioRunner r;
        EXPECT_FALSE(r.LoadText(c.script, "s.txt"));
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(r.status(), ScenarioRunner::Status::Failed);
    }
    ScenarioRunner ok;
    EXPECT_TRUE(
        ok.LoadText("# a comment\n\nwait 0.5 # trailing\nexpect text \"A b\" \"quoted \\\"x\\\"\"\n"));
}

class ScenarioRunTest : public SceneFixture {
protected:
    ScenarioRunner::Status Run(ScenarioRunner& r, int maxFrames = 600) {
        auto st = r.Tick();
        for (int i = 0; i < maxFrames && st == ScenarioRunner::Status::Running; ++i) {
            Input::BeginFrame();
            r.BeforeFrame();
            Engine::Frame(Engine::kHeadlessFrameTime);
            st = r.Tick();
        }
        return st;
    }
};

TEST_F(ScenarioRunTest, ChecksAndMissingObjectsReportTheLine) {
    GameObject* label = scene->CreateUIObject("Label");
    label->AddComponent<Text>()->text = "Funds 50";
    ScenarioRunner r;
    ASSERT_TRUE(
        r.LoadText("wait 0.5\nexpect text Label \"Funds 50\"\npref int k 3\nexpect pref k 3\n"
                   "expect exists Label\nexpect missing Nothing\nexpect text Label \"Funds 60\"\n",
                   "t.txt"));
    EXPECT_EQ(Run(r), ScenarioRunner::Status::Failed);
    EXPECT_EQ(r.error(), "t.txt:7: 'Label' shows \"Funds 50\", expected \"Funds 60\"");
    EXPECT_EQ(r.checksPassed(), 4);
    EXPECT_GE(Time::time(), 0.5f);

    ScenarioRunner missing;
    ASSERT_TRUE(missing.LoadText("press Ghost\n", "m.txt"));
    EXPECT_EQ(Run(missing), ScenarioRunner::Status::Failed);
    EXPECT_EQ(missing.error(), "m.txt:1: no object named 'Ghost'");
}

TEST_F(ScenarioRunTest, PressClicksThroughThePointerAndDumpListsObjects) {
    GameObject* canvas = scene->CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = scene->CreateUIObject("Go", canvas->transform());
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    b->tag = "Player";
    ScenarioRunner r;
    std::ostringstream out;
    r.SetOutput(&out);
    ASSERT_TRUE(r.LoadText("press Go\ndump\n"));
    EXPECT_EQ(Run(r), ScenarioRunner::Status::Done);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(out.str().find("\"path\": \"Canvas/Go\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"index\": 999"), std::string::npos);
}

}  // namespace
