// Scenario scripts: mistakes stop with file, line and a plain message; checks pass and fail as they should;
// keys, drags, typing and raw input reach the game in the frames they should.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "UIFixture.h"
#include "platform/Camera.h"
#include "platform/Scenario.h"
#include "platform/ScenarioRecorder.h"

namespace {

// Drives scenario scripts through their whole path: LoadText parses and rejects bad lines, Tick
// runs commands until one needs a frame, and the loops here then advance the engine and call Tick
// again. The parse tests need only a bare runner; the later ones use a scene, because their checks
// look at live objects, preferences and time. For input tests a probe component copies what each
// Update sees into a shared list, which is compared with the script afterwards. The recorder tests
// go the other way, turning live input into script text that LoadText must accept.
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
    // A fresh runner for each script, so an error left by one case cannot satisfy the next. A
    // parse failure shows in three places at once: the return value, the message and the Failed
    // status.
    for (const Case& c : cases) {
        ScenarioRunner r;
        EXPECT_FALSE(r.LoadText(c.script, "s.txt"));
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(r.status(), ScenarioRunner::Status::Failed);
    }
    // The accepted forms in one script: a comment line, an empty line, a comment after a command,
    // and a quoted word that holds a space or escaped quotes.
    ScenarioRunner ok;
    EXPECT_TRUE(
        ok.LoadText("# a comment\n\nwait 0.5 # trailing\nexpect text \"A b\" \"quoted \\\"x\\\"\"\n"));
}

TEST(ScenarioParseTest, NewVerbsRefuseWhatTheyCannotUse) {
    struct Case {
        const char* script;
        const char* error;  // the start of the message
    };
    // Several cases sit just past a limit. 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold. In ((a{100}){100}){2} each count is below 1000, but together they make
    // 100 * 100 * 2 = 20000 repeats, above the 10000 allowed.
    const Case cases[] = {
        {"key Tab", "s.txt:1: unknown key 'Tab' (Escape, F11, "},
        {"key", "s.txt:1: 'key' takes 1 argument(s), got 0"},
        {"drag 1 2 3", "s.txt:1: 'drag' takes 5 argument(s), got 3"},
        {"drag 1 2 3 4 -1", "s.txt:1: drag must not be negative"},
        {"type Name", "s.txt:1: 'type' takes 2 argument(s), got 1"},
        {"expect near A 1 2", "s.txt:1: 'expect near' takes 4 argument(s)"},
        {"expect near A 1 2 -0.5", "s.txt:1: expect near must not be negative"},
        {"expect label-matches A \"(\"", "s.txt:1: '(' is not a regular expression: "},
        {"expect label-matches A \"a{2222222222222}\"",
         "s.txt:1: 'a{2222222222222}' is not a usable regular expression: a repeat count above 1000"},
        {"expect label-matches A \"((a{100}){100}){2}\"",
         "s.txt:1: '((a{100}){100}){2}' is not a usable regular expression: repeats that multiply to more "
         "than 10000"},
        {"expect", "s.txt:1: 'expect' needs a kind: text, label-matches, exists, "},
        {"input tap 1 2", "s.txt:1: unknown input 'tap' (down, move, up, scroll, key or text)"},
        {"input down 1", "s.txt:1: 'input down' takes 2 argument(s)"},
        {"frame -2", "s.txt:1: frame must not be negative"},
        {"seed -1", "s.txt:1: '-1' is not a seed"},
        {"seed 18446744073709551616", "s.txt:1: '18446744073709551616' is not a seed"},
        {"wait 1\nseed 3", "s.txt:2: 'seed' belongs to the opening lines, before any other command"},
        {"scene 2\nstart 3", "s.txt:2: 'start' belongs to the opening lines, before any other command"},
        {"seed 1\nseed 2", "s.txt:2: the seed is named twice"},
        {"start 1\npref int a 1\nstart 2", "s.txt:3: the first scene is named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScenarioRunner r;
        EXPECT_FALSE(r.LoadText(c.script, "s.txt"));
        // Only the start is compared, since the tail may be a long list of names or the regex
        // library's own wording. A message shorter than expected still fails, because substr then
        // returns all of it and the two differ.
        EXPECT_EQ(r.error().substr(0, std::string(c.error).size()), c.error) << r.error();
    }
}

// The seed here is 2^64 - 1, the largest that fits. A pref line may stand between seed and start
// without closing the opening lines. A plain scene command does not count as the first scene, so a
// script without the opening lines reports neither value.
TEST(ScenarioParseTest, TheOpeningLinesNameTheSeedAndTheFirstScene) {
    ScenarioRunner r;
    ASSERT_TRUE(r.LoadText("# a recorded game\nseed 18446744073709551615\npref int a 1\nstart 2\nscene 3\n"));
    EXPECT_EQ(r.seed(), 18446744073709551615ULL);
    EXPECT_EQ(r.startScene(), 2);
    ScenarioRunner none;
    ASSERT_TRUE(none.LoadText("scene 3\n"));
    EXPECT_FALSE(none.seed());
    EXPECT_FALSE(none.startScene());
}

// A line written from a command reads back as the same command, whatever its words hold.
TEST(ScenarioParseTest, LinesOfCommandsReadBackTheSame) {
    // Words that would break if written bare: spaces, quotes, a line break, a backslash, a # that
    // would start a comment, an empty word and bytes outside ASCII.
    const std::vector<std::vector<std::string>> commands = {
        {"type", "Name Field", "say \"hi\"\nthen go \\ # not a comment"},
        {"pref", "string", "key", ""},
        {"input", "text", "\xE2\x82\xAC"},
        {"instantiate", "Soldier(Clone)", "1.25", "-0.5"},
    };
    for (const auto& words : commands) {
        // LineOf takes the verb apart from its arguments and does the quoting. Loading the line
        // shows only that it parses with the right number of arguments; the echo below shows that
        // the words themselves survived.
        std::string line = ScenarioRunner::LineOf(words[0], {words.begin() + 1, words.end()});
        SCOPED_TRACE(line);
        ScenarioRunner parsed;
        EXPECT_TRUE(parsed.LoadText(line)) << parsed.error();
        // echo prints its words joined by spaces, so the words come back as they went in.
        std::vector<std::string> rest(words.begin() + 1, words.end());
        ScenarioRunner echo;
        ASSERT_TRUE(echo.LoadText(ScenarioRunner::LineOf("echo", rest)));
        std::ostringstream out;
        echo.SetOutput(&out);
        EXPECT_EQ(echo.Tick(), ScenarioRunner::Status::Done);
        std::string joined;
        // An empty last word still leaves its separating space: string, key and an empty word join
        // to "string key ". Losing the empty word would therefore show in the comparison.
        for (size_t i = 0; i < rest.size(); ++i) joined += (i > 0 ? " " : "") + rest[i];
        EXPECT_EQ(out.str(), joined + "\n");
    }
}

TEST(ScenarioParseTest, TheReferenceDocumentsEveryVerb) {
    std::ifstream in(std::string(FIRESTEP_SOURCE_DIR) + "/docs/scenario.md");
    ASSERT_TRUE(in);
    std::stringstream doc;
    doc << in.rdbuf();
    for (const std::string& verb : ScenarioRunner::VerbNames()) {
        // A verb counts as listed when a backtick stands right before it and a space or a backtick
        // right after. A longer verb with the same beginning does not pass for it, and a mention
        // in plain prose is not enough. A new verb needs its entry in the document before this
        // passes.
        bool listed = doc.str().find("`" + verb + " ") != std::string::npos ||
                      doc.str().find("`" + verb + "`") != std::string::npos;
        EXPECT_TRUE(listed) << "docs/scenario.md does not list '" << verb << "'";
    }
}

class ScenarioRunTest : public SceneFixture {
protected:
    // Ticks once before any frame, so a script that never waits ends without advancing the engine.
    // The frame limit keeps a stuck script from looping forever: Run then returns Running, which
    // fails a test expecting Done or Failed.
    ScenarioRunner::Status Run(ScenarioRunner& r, int maxFrames = 600) {
        auto st = r.Tick();
        for (int i = 0; i < maxFrames && st == ScenarioRunner::Status::Running; ++i) {
            // The order matters. The script's input has to be in place before Engine::Frame for
            // components to see it in that frame, and Tick comes last so that checks judge the
            // state the frame left behind.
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

    // A name that matches no object is found out when the command runs, not when the script loads,
    // since objects may come and go while a script plays.
    ScenarioRunner missing;
    ASSERT_TRUE(missing.LoadText("press Ghost\n", "m.txt"));
    EXPECT_EQ(Run(missing), ScenarioRunner::Status::Failed);
    EXPECT_EQ(missing.error(), "m.txt:1: no object named 'Ghost'");
}

TEST_F(ScenarioRunTest, ServiceNeedsTheFaultServiceToBeNamed) {
    // The variable may be set in the environment the tests run in, so it is cleared first. The
    // script still loads; the refusal comes when the command runs.
    unsetenv("FIRESTEP_ONLINE_SERVICE");
    ScenarioRunner r;
    ASSERT_TRUE(r.LoadText("service stopped\n", "s.txt"));
    EXPECT_EQ(Run(r), ScenarioRunner::Status::Failed);
    EXPECT_NE(r.error().find("s.txt:1: 'service' switches the fault service"), std::string::npos)
        << r.error();
}

// An await passes in the frame its condition comes true, however many frames that takes, and fails
// with the condition once its limit has passed.
TEST_F(ScenarioRunTest, AwaitWaitsFrameByFrameUntilItsConditionHolds) {
    GameObject* reply = scene->CreateUIObject("Reply");
    Text* label = reply->AddComponent<Text>();
    label->text = "Syncing...";
    // Inactive from the start, so the first await cannot pass on the first Tick and the script has
    // to wait.
    reply->SetActive(false);
    ScenarioRunner r;
    ASSERT_TRUE(
        r.LoadText("await active Reply\nawait text Reply \"Synced\" 5\nawait inactive Reply\n", "a.txt"));
    EXPECT_EQ(r.Tick(), ScenarioRunner::Status::Running);
    for (int i = 0; i < 30; ++i) {
        Input::BeginFrame();
        r.BeforeFrame();
        Engine::Frame(Engine::kHeadlessFrameTime);
        // These changes fall between the frame and the Tick, so the Tick of the same round must
        // already notice them.
        if (i == 10) reply->SetActive(true);
        if (i == 20) label->text = "Synced";
        if (i == 25) reply->SetActive(false);
        auto st = r.Tick();
        // The expected count steps up in the very round of each change: 0 up to round 9, 1 from
        // round 10, 2 from round 20 and 3 from round 25. Passing one round late would fail here.
        EXPECT_EQ(r.checksPassed(), i < 10 ? 0 : i < 20 ? 1 : i < 25 ? 2 : 3) << i;
        if (st != ScenarioRunner::Status::Running) break;
    }
    // The loop has already left on Done; a further Tick must keep reporting Done and not start the
    // script again.
    EXPECT_EQ(r.Tick(), ScenarioRunner::Status::Done);

    ScenarioRunner late;
    // Reply is inactive by now, yet its text is still read. With a limit of 0 the message adds how
    // long was waited to the usual mismatch text.
    ASSERT_TRUE(late.LoadText("await text Reply \"Never\" 0\n", "l.txt"));
    EXPECT_EQ(Run(late), ScenarioRunner::Status::Failed);
    EXPECT_EQ(late.error(), "l.txt:1: 'Reply' shows \"Synced\", expected \"Never\" after 0 s");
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
    // The pointer's press and release together make one click, not one each.
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(out.str().find("\"path\": \"Canvas/Go\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"index\": 999"), std::string::npos);
}

// Everything the input of each frame held, as a component sees it in Update.
struct FrameInput {
    uint64_t frame;
    bool down, held, up;
    Vector2 position;
    std::vector<KeyCode> keys;
};
// Shared by the probe, which appends, and the tests, which read. It outlives each test, so the
// fixture empties it in SetUp.
std::vector<FrameInput> gSeen;

// Sits in the scene as an ordinary component, so it sees input just when game code would. It adds
// one entry per Update, which lets tests count frames by the size of the list.
class InputProbe : public Behaviour<InputProbe> {
public:
    void Update() override {
        FrameInput f{Time::frameCount(),        Input::GetMouseButtonDown(), Input::GetMouseButton(),
                     Input::GetMouseButtonUp(), Input::mousePosition(),      {}};
        // Goes through the key codes by number up to and including Digit9. A key code added after
        // Digit9 would not be noticed until this bound moves. Keys that go down in the same frame
        // are listed in the order of the enum, not the order they were pressed.
        for (int k = 0; k <= int(KeyCode::Digit9); ++k)
            if (Input::GetKeyDown(KeyCode(k))) f.keys.push_back(KeyCode(k));
        gSeen.push_back(f);
    }
};

class ScenarioInputTest : public UIFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first: the lines below already use the scene.
        UIFixture::SetUp();
        gSeen.clear();
        GameObject* cam = scene->CreateObject("Main Camera");
        camera = cam->AddComponent<Camera>();
        scene->CreateObject("Probe")->AddComponent<InputProbe>();
    }
    // Like the runner loop above, but it loads the script into the fixture's own runner, so a test
    // can set listeners before the call and read the error after it. EXPECT is used because a
    // gtest ASSERT cannot stand in a function that returns a value.
    ScenarioRunner::Status Run(const std::string& script, int maxFrames = 600) {
        runner.SetOutput(&out);
        EXPECT_TRUE(runner.LoadText(script, "t.txt")) << runner.error();
        auto st = runner.Tick();
        for (int i = 0; i < maxFrames && st == ScenarioRunner::Status::Running; ++i) {
            Input::BeginFrame();
            runner.BeforeFrame();
            Engine::Frame(Engine::kHeadlessFrameTime);
            st = runner.Tick();
        }
        return st;
    }
    ScenarioRunner runner;
    std::ostringstream out;
    Camera* camera = nullptr;
};

TEST_F(ScenarioInputTest, KeysArriveOneFrameEachAndTheScriptGoesOnAfterTheyWereSeen) {
    ASSERT_EQ(Run("key Escape\nkey Space\nkey 7\nkey F11\nframes 1\n"), ScenarioRunner::Status::Done);
    std::vector<std::vector<KeyCode>> keys;
    for (const FrameInput& f : gSeen) keys.push_back(f.keys);
    // One key per frame although the script has no waits between them. The last, empty entry comes
    // from "frames 1" and shows that F11 is not reported a second time.
    EXPECT_EQ(keys, (std::vector<std::vector<KeyCode>>{
                        {KeyCode::Escape}, {KeyCode::Space}, {KeyCode::Digit7}, {KeyCode::Fullscreen}, {}}));
}

TEST_F(ScenarioInputTest, ADragHoldsThePointerFromOneWorldPointToTheOtherInItsTime) {
    camera->transform()->SetPosition({3, 0, -10});
    ASSERT_EQ(Run("drag 0 1 6 -1 0.5\n"), ScenarioRunner::Status::Done);
    ASSERT_GE(gSeen.size(), 3u);
    // The script gives world points and the probe records screen points, so the ends are converted
    // through the same camera. That works after the run because nothing moves the camera during
    // it.
    Vector2 from = camera->WorldToScreenPoint({0, 1, 0}), to = camera->WorldToScreenPoint({6, -1, 0});
    EXPECT_TRUE(gSeen.front().down);
    EXPECT_EQ(gSeen.front().position, from);
    EXPECT_TRUE(gSeen.back().up);
    EXPECT_FALSE(gSeen.back().held);
    EXPECT_EQ(gSeen.back().position, to);
    // Held all the way, moving steadily towards the end, arriving when half a second has passed.
    float lastX = from.x;
    // Skips the first and last entries, the press and the release. Writing i + 1 < size avoids
    // subtracting from an unsigned size, which would wrap round on an empty list.
    for (size_t i = 1; i + 1 < gSeen.size(); ++i) {
        EXPECT_TRUE(gSeen[i].held) << i;
        EXPECT_FALSE(gSeen[i].down || gSeen[i].up) << i;
        EXPECT_GT(gSeen[i].position.x, lastX) << i;
        lastX = gSeen[i].position.x;
    }
    // The pointer is already at the end in the last held frame; the release then gets a frame of
    // its own at the same point.
    EXPECT_EQ(gSeen[gSeen.size() - 2].position, to);
    EXPECT_EQ(gSeen.size(), 30u + 2u);  // a press, 30 frames of 1/60 s moving, a release
}

TEST_F(ScenarioInputTest, TypingTapsTheFieldAndEntersTheTextAsItWouldBeTyped) {
    GameObject* g = Box("Name", {640, 400}, {300, 60});
    g->AddComponent<Image>();
    auto* field = g->AddComponent<InputField>();
    field->textComponent = Box("Text", {640, 400}, {300, 60}, g->transform())->AddComponent<Text>();
    field->characterLimit = 5;
    GameObject* number = Box("Count", {640, 200}, {300, 60});
    number->AddComponent<Image>();
    auto* count = number->AddComponent<InputField>();
    count->contentType = InputField::ContentType::IntegerNumber;
    GameObject* hidden = Box("Hidden", {640, 600}, {100, 30});
    hidden->AddComponent<Image>();
    hidden->AddComponent<InputField>();
    Box("Cover", {640, 600}, {300, 60})->AddComponent<Image>();  // drawn later, so on top

    // The literal is split after \xAC because a hex escape takes in every hex digit that follows:
    // joined up, the 1 and 2 would become part of the escape. The second type command adds to the
    // text already in the field, and expect text reads the field before the focus moves on.
    ASSERT_EQ(Run("type Name \"Ab c\"\ntype Name \"\xE2\x82\xAC"
                  "12\"\nexpect text Name \"Ab c\xE2\x82\xAC"
                  "\"\n"
                  "type Count \"1x2\"\n"),
              ScenarioRunner::Status::Done)
        << runner.error();
    // The limit counts characters, not bytes: four from the first command and one three-byte
    // character make five, in seven bytes, so the 1 and 2 find no room.
    EXPECT_EQ(field->text, "Ab c\xE2\x82\xAC");  // five characters fit, the rest is refused
    // An integer field drops the x and keeps the digits on either side of it.
    EXPECT_EQ(count->text, "12");
    EXPECT_FALSE(field->isFocused());  // the tap on the other field took the focus
    EXPECT_TRUE(count->isFocused());

    ScenarioRunner covered;
    ASSERT_TRUE(covered.LoadText("type Hidden x\n", "c.txt"));
    // The target is checked before anything is typed, so a field that a tap could not reach fails
    // on the first Tick, without a frame.
    EXPECT_EQ(covered.Tick(), ScenarioRunner::Status::Failed);
    EXPECT_EQ(covered.error(), "c.txt:1: 'Hidden' is covered by 'Canvas/Cover' at its centre");
    ScenarioRunner noField;
    ASSERT_TRUE(noField.LoadText("type Cover x\n", "n.txt"));
    EXPECT_EQ(noField.Tick(), ScenarioRunner::Status::Failed);
    EXPECT_EQ(noField.error(), "n.txt:1: 'Cover' has no input field");
}

TEST_F(ScenarioInputTest, RawInputOfOneFrameLandsInThatFrameAndFrameWaitsForItsNumber) {
    GameObject* b = Box("Go", {200, 100}, {100, 100});
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    ASSERT_EQ(Run("frame 3\ninput down 200 100\ninput up 200 100\ninput key 0\nframe 5\n"
                  "input move 10 20\nframe 6\n"),
              ScenarioRunner::Status::Done);
    // Entry i belongs to frame i + 1, as the probe runs from the first frame on. "frame 3" lets
    // three frames pass, so the four input lines after it land in frame 4, which is gSeen[3].
    ASSERT_EQ(gSeen.size(), 6u);
    // The press and release fed before frame 4 show as a press in it and a release in frame 5.
    EXPECT_TRUE(gSeen[3].down);
    EXPECT_EQ(gSeen[3].keys, std::vector<KeyCode>{KeyCode::Digit0});
    EXPECT_TRUE(gSeen[4].up);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gSeen[5].position, (Vector2{10, 20}));
    EXPECT_EQ(Time::frameCount(), 6u);

    // A new runner does not restart the frame count, which belongs to the engine. Frame 2 can no
    // longer come, so the command fails at once and does not wait forever.
    ScenarioRunner late;
    ASSERT_TRUE(late.LoadText("frame 2\n", "l.txt"));
    EXPECT_EQ(late.Tick(), ScenarioRunner::Status::Failed);
    EXPECT_EQ(late.error(), "l.txt:1: frame 2 has passed: this is frame 6");
}

TEST_F(ScenarioInputTest, NearAndLabelMatchesCheckPositionAndTheWholeLabel) {
    scene->CreateObject("Flag")->transform()->SetPosition({1, 2, 0});
    Box("Funds", {100, 100}, {100, 50})->AddComponent<Text>()->text = "Funds: 35";
    struct Case {
        const char* check;
        const char* error;  // "" when it passes
    };
    // The tolerance is inclusive: a distance of 0 passes with a tolerance of 0. The point (3, 2)
    // is 2 away from (1, 2), well over 0.5. A label has to match from end to end, so "Funds" alone
    // does not match "Funds: 35".
    const Case cases[] = {
        {"expect near Flag 1.05 2 0.1", ""},
        {"expect near Flag 1 2 0", ""},
        {"expect near Flag 3 2 0.5",
         "t.txt:1: 'Flag' is at (1.000, 2.000), 2.000 from (3, 2); the tolerance is 0.5"},
        {"expect near Nobody 0 0 1", "t.txt:1: no active object named 'Nobody'"},
        {"expect label-matches Funds \"Funds: \\d+\"", ""},
        {"expect label-matches Funds \"Funds\"",
         "t.txt:1: 'Funds' shows \"Funds: 35\", which does not match \"Funds\""},
        {"expect label-matches Flag x", "t.txt:1: 'Flag' has no text label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        ScenarioRunner r;
        ASSERT_TRUE(r.LoadText(c.check, "t.txt")) << r.error();
        auto st = r.Tick();
        // Looks at the first character of the expected message: an empty string holds only its
        // terminating zero, which reads as false and means the check should pass.
        EXPECT_EQ(st, *c.error ? ScenarioRunner::Status::Failed : ScenarioRunner::Status::Done);
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(r.checksPassed(), *c.error ? 0 : 1);
    }
}

// A recording is sent with bug reports: it never holds a secret preference or what is typed into a
// password field, and it still replays.
TEST_F(ScenarioInputTest, ARecordingLeavesOutSecretsAndPasswords) {
    // The name is withheld before the recording begins, because stored preferences go into its
    // opening lines. levelAt is not withheld and must still appear, which shows that only the
    // named key is left out.
    ScenarioRecorder::Withhold("SignInToken");
    PlayerPrefs::SetString("SignInToken", "0123456789abcdef");
    PlayerPrefs::SetInt("levelAt", 3);
    GameObject* name = Box("Name", {200, 200}, {200, 40});
    auto* nameField = name->AddComponent<InputField>();
    GameObject* secret = Box("Secret", {200, 300}, {200, 40});
    auto* secretField = secret->AddComponent<InputField>();
    secretField->contentType = InputField::ContentType::Password;
    std::ostringstream file;
    ScenarioRecorder rec(file);
    rec.Begin(7, 0);
    // Both texts enter through the same TextTyped call. What differs is the field that has the
    // focus at the time, so each field is activated before its text is typed.
    nameField->ActivateInputField();
    Input::TextTyped("Tommy");
    Step();
    rec.EndFrame();
    secretField->ActivateInputField();
    Input::TextTyped("wipers1916");
    Step();
    rec.EndFrame();
    rec.End();
    EXPECT_EQ(secretField->text, "wipers1916");  // the game got it; only the file does not
    const std::string text = file.str();
    EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos) << text;
    EXPECT_EQ(text.find("wipers1916"), std::string::npos) << text;
    EXPECT_NE(text.find("input text Tommy"), std::string::npos) << text;
    EXPECT_NE(text.find("pref int levelAt 3"), std::string::npos) << text;
    ScenarioRunner replay;
    EXPECT_TRUE(replay.LoadText(text)) << replay.error();
}

// What a recording hears: every command that changes the game, as a line, and every input event.
TEST_F(ScenarioInputTest, ListenersHearTheCommandsThatChangeTheGameAndEveryInputEvent) {
    std::vector<std::string> lines;
    runner.SetCommandListener([&](const std::string& l) { lines.push_back(l); });
    std::vector<InputEvent::Kind> events;
    // This listener is global and refers to a local vector, so it must be gone before the test
    // returns; the Reset at the end sees to that.
    Input::SetListener([&](const InputEvent& e) { events.push_back(e.kind); });
    ASSERT_EQ(Run("pref string name \"two words\"\nwait 0.1\ntimescale 1\nexpect pref name \"two words\"\n"
                  "tap 0 0\nkey Return\ninput scroll -1\ninput text abc\nframes 1\ncamera 2\necho done\n"),
              ScenarioRunner::Status::Done);
    // Waits, checks, frames and echo change nothing and are not heard. tap, key and input are
    // missing here because they arrive as input events; were they heard as commands too, a replay
    // would perform them twice.
    EXPECT_EQ(lines, (std::vector<std::string>{"pref string name \"two words\"", "timescale 1", "camera 2"}));
    using K = InputEvent::Kind;
    // The tap accounts for the first two events, a press and a release. Each of the other three
    // input lines makes one.
    EXPECT_EQ(events, (std::vector<K>{K::Press, K::Release, K::Key, K::Scroll, K::Text}));
    Input::Reset();
    Input::PointerMoved({1, 1});
    EXPECT_EQ(events.size(), 5u);  // a reset removes the listener
}

// A value is told from a stored one at the ends of the number ranges too: the largest int, and a float so
// large that adding one leaves it unchanged, which once let a key holding text pass for it.
TEST_F(ScenarioInputTest, ExpectPrefHoldsAtTheEndsOfTheNumberRanges) {
    using S = ScenarioRunner::Status;
    // Each failing script stores something under the key first, so it is the comparison that fails
    // and not a missing key. The last one makes sure that text is not read as the number 0.
    const std::pair<const char*, S> cases[] = {
        {"pref int gold 2147483647\nexpect pref gold 2147483647\necho done\n", S::Done},
        {"pref int gold 5\nexpect pref gold 2147483647\necho done\n", S::Failed},
        {"pref float big 3e38\nexpect pref big 3e38\necho done\n", S::Done},
        {"pref string name x\nexpect pref name 3e38\necho done\n", S::Failed},
        {"pref string name x\nexpect pref name 0\necho done\n", S::Failed},
    };
    // All the scripts run on the same runner, so loading must also clear the failure of the script
    // before. Preferences carry over between runs, which is why each script sets its own key
    // first.
    for (const auto& [script, want] : cases) EXPECT_EQ(Run(script), want) << script;
}

}  // namespace

namespace {

// A recording keeps every event under the frame it came before, leaves out moves the game never saw, and
// ends on the last frame; what it writes is a script that reads back.
TEST_F(ScenarioInputTest, ARecordingWritesEachFramesInputAsScriptLines) {
    PlayerPrefs::SetInt("levelAt", 3);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Tommy \"T\" Atkins");
    PlayerPrefs::SetFloat("broken", std::nanf(""));  // no script line can set it, so it stays a comment
    std::ostringstream file;
    ScenarioRecorder rec(file);
    rec.Begin(42, 2);
    // No input comes in these two frames. The events below are fed when two frames have passed, so
    // they are written under "frame 2".
    Step(2);
    Input::PointerMoved({1, 2});
    Input::PointerMoved({3, 4});  // supersedes the first move
    Input::PointerPressed({5, 6});
    Input::KeyPressed(KeyCode::Digit3);
    Step();
    rec.EndFrame();
    rec.Command("camera 2");
    // This move is kept, unlike the earlier two: the scroll that follows carries no position of
    // its own, so the pointer has to be there first.
    Input::PointerMoved({7.25f, 8});
    Input::Scrolled(-1.5f);
    Input::TextTyped("a b");
    Input::PointerReleased({7.25f, 8});
    Step();
    rec.EndFrame();
    // Three quiet frames bring the count to 2 + 1 + 1 + 3 = 7. They write nothing themselves, but
    // End notes frame 7, so a replay runs as long as the game did.
    Step(3);
    rec.End();
    Input::PointerPressed({0, 0});  // after the end nothing more is heard
    rec.EndFrame();
    EXPECT_FALSE(rec.failed());

    std::string text = file.str();
    // Drops whatever heading the recorder writes before the first "seed". The whole text, heading
    // included, is loaded further down, so the heading must be valid script as well.
    std::string body = text.substr(text.find("seed"));
    // Preferences come out sorted by key, not in the order they were set. They stand before
    // "start", where the parser still accepts opening lines. 0.1f is written as 0.1, without the
    // extra digits of its binary value. The command stands under "frame 3", ahead of the input
    // that came after it.
    EXPECT_EQ(body,
              "seed 42\n"
              "# pref float broken nan\n"
              "pref int levelAt 3\n"
              "pref string name \"Tommy \\\"T\\\" Atkins\"\n"
              "pref float volume 0.1\n"
              "start 2\n"
              "frame 0\n"
              "frame 2\n"
              "input down 5 6\n"
              "input key 3\n"
              "frame 3\n"
              "camera 2\n"
              "input move 7.25 8\n"
              "input scroll -1.5\n"
              "input text \"a b\"\n"
              "input up 7.25 8\n"
              "# the game ended here\n"
              "frame 7\n");
    ScenarioRunner replay;
    EXPECT_TRUE(replay.LoadText(text)) << replay.error();
    EXPECT_EQ(replay.seed(), 42u);
    EXPECT_EQ(replay.startScene(), 2);
}

}  // namespace
