// Declared screens: layout files read strictly, widgets placed by anchors inside the screen and their
// parents, handlers and values bound by name, and every unresolved name reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/ContentErrors.h"
#include "platform/ScreenBuilder.h"
#include "platform/ScreenLayout.h"
#include "platform/UI.h"

namespace {

// Plain kinds standing in for a game's kit: a canvas, an empty box, a picture, a label, a button with a
// caption.
ScreenBindings TestKinds() {
    // A kind's function just creates the object and its components. Place, size, text, colour and
    // handler come from the layout and are put on afterwards, as the screen is built.
    ScreenBindings b;
    // The parent is ignored, so a canvas stands at the top of the scene wherever the layout puts
    // it.
    b.AddKind("canvas", [](Scene& s, Transform*, const WidgetDesc& d) {
        GameObject* g = s.CreateUIObject(d.name);
        g->AddComponent<Canvas>();
        return g;
    });
    // Has neither a graphic nor a text, which the error cases below rely on.
    b.AddKind("group",
              [](Scene& s, Transform* p, const WidgetDesc& d) { return s.CreateUIObject(d.name, p); });
    b.AddKind("image", [](Scene& s, Transform* p, const WidgetDesc& d) {
        GameObject* g = s.CreateUIObject(d.name, p);
        g->AddComponent<Image>();
        return g;
    });
    b.AddKind("text", [](Scene& s, Transform* p, const WidgetDesc& d) {
        GameObject* g = s.CreateUIObject(d.name, p);
        g->AddComponent<Text>();
        return g;
    });
    // The caption is a child object made here, not a widget of the layout, so tests reach it
    // through the button with GetComponentInChildren.
    b.AddKind("button", [](Scene& s, Transform* p, const WidgetDesc& d) {
        GameObject* g = s.CreateUIObject(d.name, p);
        g->AddComponent<Image>();
        g->AddComponent<Button>();
        s.CreateUIObject("Label", g->transform())->AddComponent<Text>();
        return g;
    });
    b.AddColor("gold", {1, 0.8f, 0.3f, 1});
    return b;
}

class ScreenLayoutTest : public SceneFixture {
protected:
    // Clears the errors first, so they belong to the latest text alone. The file name passed here
    // is the start of every message the tests expect.
    ScreenLayout Parse(const std::string& text) {
        ScreenLayout layout;
        errors.clear();
        ParseScreenLayout(text, "test.json", layout, errors);
        return layout;
    }
    // For texts that must read without a problem. What the bindings lack shows up later, in the
    // returned screen's own errors. The message with errors.front() is evaluated just when the
    // check fails, so an empty list is no danger to it.
    Screen Build(const std::string& text, const ScreenBindings& b) {
        ScreenLayout layout = Parse(text);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return BuildScreen(*scene, nullptr, layout, b);
    }
    // The cast is unchecked, so the object must be one made by CreateUIObject, whose transform is
    // a RectTransform.
    static RectTransform::Rect RectOf(GameObject* g) {
        return static_cast<RectTransform*>(g->transform())->WorldRect();
    }
    std::vector<std::string> errors;
};

// Panel names no anchor and hangs from the centre: 640 + 100 puts its middle at x = 740. With 400
// x 300 it spans 540 to 940 across and 210 to 510 up, the numbers its children are measured from
// below.
TEST_F(ScreenLayoutTest, AnchorsPlaceWidgetsInTheScreenAndInTheirParents) {
    // The screen is 1280 x 720, origin bottom-left.
    Screen screen = Build(R"({"widgets": [{"name": "C", "kind": "canvas", "children": [
        {"name": "TopLeft", "kind": "image", "anchor": "top-left", "position": [18, -16], "size": [230, 72]},
        {"name": "Bottom", "kind": "image", "anchor": "bottom", "position": [0, 40], "size": [250, 68]},
        {"name": "Panel", "kind": "image", "position": [100, 0], "size": [400, 300], "children": [
            {"name": "InPanel", "kind": "image", "anchor": "top-right", "size": [50, 20]},
            {"name": "Fill", "kind": "image", "anchor": "fill", "size": [-20, -10]},
            {"name": "Inset", "kind": "image", "anchorMin": [0.25, 0], "anchorMax": [0.75, 1]},
            {"name": "Pivoted", "kind": "image", "anchor": "left", "pivot": "right", "size": [10, 10]},
            {"name": "ByFraction", "kind": "image", "anchor": [0.1, 0.9], "size": [10, 10]}
        ]}
    ]}]})",
                          TestKinds());
    ASSERT_TRUE(screen.ok());
    // Expected as bottom-left corner and size. Fill adds its negative size to the panel's: 400 -
    // 20 = 380 wide, so 10 is left free on each side. Inset names no size and gets the span
    // between its anchors, 0.25 to 0.75 of 400, which is 200. Pivoted puts its right edge on the
    // panel's left edge, so it lies outside: 540 - 10.
    struct Case {
        const char* name;
        float x, y, w, h;
    } cases[] = {
        {"TopLeft", 18, 720 - 16 - 72, 230, 72},  // hangs from its own top-left corner
        {"Bottom", 640 - 125, 40, 250, 68},
        {"Panel", 640 + 100 - 200, 360 - 150, 400, 300},
        {"InPanel", 940 - 50, 510 - 20, 50, 20},  // inside the panel's rectangle, not the screen's
        {"Fill", 540 + 10, 210 + 5, 380, 290},
        {"Inset", 540 + 100, 210, 200, 300},
        {"Pivoted", 540 - 10, 360 - 5, 10, 10},
        {"ByFraction", 540 + 40 - 1, 210 + 270 - 9, 10, 10},  // its pivot is the point it hangs from
    };
    for (const Case& c : cases) {
        GameObject* g = screen.Find(c.name);
        ASSERT_NE(g, nullptr) << c.name;
        auto r = RectOf(g);
        EXPECT_FLOAT_EQ(r.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(r.w, c.w) << c.name;
        EXPECT_FLOAT_EQ(r.h, c.h) << c.name;
    }
    EXPECT_EQ(screen.Find("InPanel")->transform()->parent(), screen.Find("Panel")->transform());
    // Roots holds what stands at the top of the layout; nested widgets are reached by name.
    ASSERT_EQ(screen.roots.size(), 1u);
    EXPECT_EQ(screen.roots[0], screen.Find("C"));
}

TEST_F(ScreenLayoutTest, HandlersValuesAndTextsAreBoundByName) {
    // The -1 is a number the layout does not pass, so a handler that never ran would show.
    int resumed = 0, opened = -1;
    std::string link;
    ScreenBindings b = TestKinds();
    // The signature given with a handler decides what the layout must write for it: nothing, a
    // whole number or a text. A mismatch is an error of the build.
    b.On("Resume", std::function<void()>([&] { ++resumed; }));
    b.On("Open", std::function<void(int)>([&](int index) { opened = index; }));
    b.On("Link", std::function<void(const std::string&)>([&](const std::string& s) { link = s; }));
    // Values fill the places written in braces, such as {level} in the text of Won.
    b.AddValue("level", "Mons");
    b.AddValue("unit", "tank");
    // The index follows the order en, ru, fr, es, zh, so 2 is French.
    b.language = 2;
    Screen screen = Build(R"({"widgets": [
        {"name": "ResumeButton", "kind": "button", "onClick": "Resume", "fontSize": 40, "bold": true,
         "text": {"en": "Resume", "ru": "Продолжить", "fr": "Reprendre", "es": "Continuar", "zh": "继续"}},
        {"name": "OpenButton", "kind": "button", "onClick": {"handler": "Open", "argument": 35}},
        {"name": "LinkButton", "kind": "button", "onClick": {"handler": "Link", "argument": "page"}},
        {"name": "Won", "kind": "text", "color": "gold", "align": "top-left", "active": false,
         "text": {"en": "{level} won", "ru": "{level}: победа", "fr": "{level} : victoire",
                  "es": "{level}: victoria", "zh": "{level}：胜利"}},
        {"name": "Plain", "kind": "text", "text": "X"},
        {"name": "Picture", "kind": "image", "sprite": "unit/{unit}", "color": [0.5, 0.25, 1]}
    ]})",
                          b);
    ASSERT_TRUE(screen.ok()) << screen.errors().front();
    Text* label = screen.Find("ResumeButton")->GetComponentInChildren<Text>();
    EXPECT_EQ(label->text, "Reprendre");
    EXPECT_EQ(label->fontSize, 40);
    EXPECT_TRUE(label->bold);
    // Click runs the bound handler directly, with no pointer or frame needed, and passes the
    // argument the layout declared, such as 35 for Open.
    screen.Require<Button>("ResumeButton")->Click();
    screen.Require<Button>("OpenButton")->Click();
    screen.Require<Button>("LinkButton")->Click();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(opened, 35);
    EXPECT_EQ(link, "page");
    Text* won = screen.Require<Text>("Won");
    EXPECT_EQ(won->text, "Mons : victoire");
    EXPECT_EQ(won->alignment, TextAnchor::UpperLeft);
    // The green part of gold as TestKinds declares it, so the name was looked up in the palette.
    EXPECT_FLOAT_EQ(won->color.g, 0.8f);
    // An inactive widget is still built and can still be asked for by name.
    EXPECT_FALSE(won->gameObject()->activeSelf());
    EXPECT_EQ(screen.Require<Text>("Plain")->text, "X");
    // Building a screen marks the handlers it binds. The three so far are each named by a button;
    // the one added next is named by none and is listed.
    EXPECT_TRUE(b.UnusedHandlers().empty());
    b.On("Unused", std::function<void()>([] {}));
    EXPECT_EQ(b.UnusedHandlers(), std::vector<std::string>{"Unused"});
    // A colour may be given as three numbers, and the third is blue.
    EXPECT_FLOAT_EQ(screen.Require<Image>("Picture")->color.b, 1.0f);
    EXPECT_TRUE(ContentErrors::All().empty());
}

TEST_F(ScreenLayoutTest, AnUnknownLanguageShowsEnglish) {
    // Valid indices run from 0 to 4, so these are one below the range, the first above it and one
    // far beyond. Each falls back to index 0 and must not read outside the five versions.
    for (int language : {-1, 5, 99}) {
        ScreenBindings b = TestKinds();
        b.language = language;
        Screen screen = Build(R"({"widgets": [{"name": "T", "kind": "text",
            "text": {"en": "Lost", "ru": "Потеряно", "fr": "Perdus", "es": "Perdidos", "zh": "损失"}}]})",
                              b);
        EXPECT_EQ(screen.Require<Text>("T")->text, "Lost") << language;
    }
}

// A text named by key comes from the game's tables; every translated label, by key or in place, reaches
// the game's hook with its five versions after substitution, so the game can keep it in the chosen
// language; a key the tables lack is said and shows as itself.
TEST_F(ScreenLayoutTest, TextsByKeyComeFromTheTablesAndEveryTranslatedLabelReachesTheHook) {
    ScreenBindings b = TestKinds();
    // Index 1 is Russian, the language of the texts expected on the labels below.
    b.language = 1;
    b.AddValue("level", "Ypres");
    // An empty optional says that the tables lack the key. A found text carries its versions in
    // the fixed language order, since they are picked by index.
    b.lookUpText = [](const std::string& key) -> std::optional<DeclaredText> {
        if (key != "pause.resume") return std::nullopt;
        DeclaredText t;
        t.byLanguage = {"Resume", "Продолжить", "Reprendre", "Continuar", "继续"};
        return t;
    };
    // What the hook received in one call. The versions are copied out, because they arrive by
    // reference.
    struct Call {
        std::string widget;
        Text* label;
        std::array<std::string, Languages::kCount> versions;
    };
    std::vector<Call> calls;
    b.translate = [&](GameObject* g, Text* label, const std::array<std::string, Languages::kCount>& v) {
        calls.push_back({g->name, label, v});
    };
    ScreenLayout layout = Parse(R"({"widgets": [
        {"name": "ResumeButton", "kind": "button", "text": {"key": "pause.resume"}},
        {"name": "Won", "kind": "text", "text": {"en": "{level} won", "ru": "{level}: победа",
         "fr": "{level} : victoire", "es": "{level}: victoria", "zh": "{level}：胜利"}},
        {"name": "Funds", "kind": "text", "text": "{level}"},
        {"name": "Lost", "kind": "text", "text": {"key": "no.such.text"}}
    ]})");
    // An unknown key is no error of the file: parsing does not consult the tables, so the problem
    // first appears when the screen is built.
    ASSERT_TRUE(errors.empty()) << errors.front();
    Screen screen = BuildScreen(*scene, nullptr, layout, b);
    EXPECT_EQ(screen.errors(),
              std::vector<std::string>{"test.json: Lost: no text 'no.such.text' in the text tables"});
    EXPECT_EQ(screen.Find("ResumeButton")->GetComponentInChildren<Text>()->text, "Продолжить");
    EXPECT_EQ(screen.Require<Text>("Won")->text, "Ypres: победа");
    EXPECT_EQ(screen.Require<Text>("Lost")->text, "no.such.text");
    // The calls come in the order of the widgets. The text whose key is missing is not passed on
    // either, as it has no versions to offer.
    ASSERT_EQ(calls.size(), 2u);  // the plain value is the same in every language
    EXPECT_EQ(calls[0].widget, "ResumeButton");
    // The hook gets the widget's object and, apart from it, the label that shows the text; for a
    // button that is the child.
    EXPECT_EQ(calls[0].label, screen.Find("ResumeButton")->GetComponentInChildren<Text>());
    EXPECT_EQ(calls[0].versions[4], "继续");
    // The value is filled into every version, not just into the one on show, so a later change of
    // language needs no second substitution.
    EXPECT_EQ(calls[1].versions[0], "Ypres won");
    EXPECT_EQ(calls[1].versions[2], "Ypres : victoire");
    // The missing key was also filed in this global list, which would otherwise carry over into
    // the next test.
    ContentErrors::Clear();
}

TEST_F(ScreenLayoutTest, WhatTheBindingsLackIsAnErrorOfTheBuild) {
    ScreenBindings b = TestKinds();
    b.On("Resume", std::function<void()>([] {}));
    b.On("Open", std::function<void(int)>([](int) {}));
    // A single widget, set into a complete layout by the loop, and the one message it must cause.
    // Build also expects the text to parse cleanly, so each of these problems is found against the
    // bindings and not in the file.
    struct Case {
        const char* widget;
        const char* message;
    } cases[] = {
        {R"({"name": "B", "kind": "button", "onClick": "Resme"})", "test.json: B: unknown handler 'Resme'"},
        {R"({"name": "B", "kind": "button", "onClick": "Open"})",
         "test.json: B: the handler 'Open' takes a whole-number argument"},
        {R"({"name": "B", "kind": "button", "onClick": {"handler": "Resume", "argument": 3}})",
         "test.json: B: the handler 'Resume' takes no argument"},
        {R"({"name": "T", "kind": "text", "onClick": "Resume"})",
         "test.json: T: a 'text' is no button, so it takes no \"onClick\""},
        {R"({"name": "W", "kind": "widget"})",
         "test.json: W: unknown kind 'widget' (known: button, canvas, group, image, text)"},
        {R"({"name": "T", "kind": "text", "text": "{level} won"})",
         "test.json: T: no value 'level' for \"{level}\""},
        {R"({"name": "T", "kind": "text", "color": "golden"})", "test.json: T: unknown colour 'golden'"},
        {R"({"name": "G", "kind": "group", "text": "hello"})", "test.json: G: a 'group' shows no text"},
    };
    for (const Case& c : cases) {
        // The list is global and keeps growing, so it has to be emptied for the comparison with
        // this screen's own errors.
        ContentErrors::Clear();
        Screen screen = Build(std::string(R"({"widgets": [)") + c.widget + "]}", b);
        // Stops the test on any other count, as the next line reads the first entry.
        ASSERT_EQ(screen.errors().size(), 1u) << c.widget;
        EXPECT_EQ(screen.errors()[0], c.message);
        EXPECT_EQ(ContentErrors::All(), screen.errors()) << "reported as it is found";
    }
    // A button whose handler is unknown is still there, and does nothing.
    Screen screen = Build(R"({"widgets": [{"name": "B", "kind": "button", "onClick": "Resme"}]})", b);
    // Require still finds the button, so a mistyped handler costs the click and not the widget.
    EXPECT_TRUE(screen.Require<Button>("B")->onClick.empty());
}

TEST_F(ScreenLayoutTest, TheGameAsksForTheWidgetsItNeeds) {
    Screen screen = Build(R"({"widgets": [{"name": "Funds", "kind": "image"}]})", TestKinds());
    // Without a type, Require asks just that the widget exists.
    EXPECT_NE(screen.Require("Funds"), nullptr);
    EXPECT_TRUE(screen.ok());
    // The widget is there but has no Text, so the answer is null and the screen notes an error.
    // Find, in contrast, returns null for a missing name without noting anything.
    EXPECT_EQ(screen.Require<Text>("Funds"), nullptr);
    EXPECT_EQ(screen.Require("FundsText"), nullptr);
    EXPECT_EQ(screen.errors(), (std::vector<std::string>{
                                   "test.json: Funds: the game needs a widget of another kind here",
                                   "test.json: no widget 'FundsText', which the game needs",
                               }));
}

TEST_F(ScreenLayoutTest, BadFilesGetAClearMessage) {
    // Each text holds one fault and must give exactly one message, so a fault may not set off
    // further complaints about the same file.
    struct Case {
        const char* text;
        const char* message;  // the start of the one message
    } cases[] = {
        {"", "test.json: not valid JSON ("},
        {"{\"widgets\": [\n  {\"name\": \"A\",\n   \"kind\": \"text\"\n  ,]}", "test.json: not valid JSON ("},
        {"[1, 2]", "test.json: a layout is an object with a \"widgets\" list"},
        {"{}", "test.json: no \"widgets\" list"},
        {R"({"widgets": {}})", "test.json: \"widgets\" and \"children\" are lists of widgets"},
        {R"({"widget": [], "widgets": []})", "test.json: unknown field \"widget\""},
        {R"({"widgets": [3]})", "test.json: a widget is an object with at least \"name\" and \"kind\""},
        {R"({"widgets": [{"kind": "text"}]})", "test.json: a widget without a \"name\""},
        {R"({"widgets": [{"name": "A"}]})", "test.json: A: no \"kind\""},
        {R"({"widgets": [{"name": "A", "kind": "text", "fontsize": 3}]})",
         "test.json: A: unknown field \"fontsize\""},
        {R"({"widgets": [{"name": "A", "kind": "text", "anchor": "middle"}]})",
         "test.json: A: \"anchor\" is one of top-left, top, top-right, left, center, right, bottom-left, "
         "bottom, "
         "bottom-right"},
        {R"({"widgets": [{"name": "A", "kind": "text", "size": [1]}]})",
         "test.json: A: \"size\" is a pair of numbers [x, y]"},
        {R"({"widgets": [{"name": "A", "kind": "text", "active": 0}]})",
         "test.json: A: \"active\" is true or false"},
        {R"({"widgets": [{"name": "A", "kind": "text", "template": "yes"}]})",
         "test.json: A: \"template\" is true or false"},
        {R"({"widgets": [{"name": "A", "kind": "text", "fontSize": 0}]})",
         "test.json: A: \"fontSize\" is a whole number above 0"},
        {R"({"widgets": [{"name": "A", "kind": "image", "color": [1, 2]}]})",
         "test.json: A: \"color\" is a palette name or [red, green, blue] or [red, green, blue, alpha]"},
        {R"({"widgets": [{"name": "A", "kind": "text", "text": {"en": "Lost", "ru": "", "fr": "", "es": ""}}]})",
         "test.json: A: \"text\" lacks its \"zh\" version"},
        {R"({"widgets": [{"name": "A", "kind": "text", "text": {"en": "a", "ru": "", "fr": "", "es": "", "zh": "",
             "de": "b"}}]})",
         "test.json: A: \"text\" has an unknown language \"de\""},
        {R"({"widgets": [{"name": "A", "kind": "text", "text": {"key": 3}}]})",
         "test.json: A: a \"text\" given by key is {\"key\": NAME} and nothing else"},
        {R"({"widgets": [{"name": "A", "kind": "text", "text": {"key": "a", "en": "b"}}]})",
         "test.json: A: a \"text\" given by key is {\"key\": NAME} and nothing else"},
        {R"({"widgets": [{"name": "A", "kind": "button", "onClick": {"handler": "X", "arg": 1}}]})",
         "test.json: A: unknown field \"arg\" in \"onClick\""},
        {R"({"widgets": [{"name": "A", "kind": "group", "children": [{"name": "A", "kind": "text"}]}]})",
         "test.json: A/A: the name 'A' is used twice"},
        {R"({"widgets": [{"name": "A", "kind": "group", "grid": {"columns": -1}}]})",
         "test.json: A: \"grid columns\" is a whole number, 0 for as many as fit"},
    };
    for (const Case& c : cases) {
        Parse(c.text);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this means "begins with". What follows the start, such as the JSON library's own words,
        // is left open.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
    // The JSON library's message says where the file goes wrong.
    Parse("{\"widgets\": [\n  {\"name\": \"A\",\n   \"kind\": \"text\"\n  ,]}");
    // The text breaks into four lines, and the stray comma opens the last of them.
    EXPECT_NE(errors[0].find("line 4"), std::string::npos) << errors[0];
}

TEST_F(ScreenLayoutTest, WhatCanBeReadOfABadFileIsKept) {
    ScreenLayout layout = Parse(R"({"widgets": [
        {"name": "A", "kind": "text", "fontsize": 3},
        {"kind": "text"},
        {"name": "B", "kind": "image", "size": "big", "children": [{"name": "C", "kind": "text"}]}
    ]})");
    // One for the unknown field of A, one for the widget without a name, and one for B's size,
    // which is no pair of numbers.
    EXPECT_EQ(errors.size(), 3u);
    // A bad field costs just that field, so A and B stay, while a widget without a name is
    // dropped. B therefore moves up to index 1.
    ASSERT_EQ(layout.widgets.size(), 2u);
    // The path joins the names from the outermost widget down. Reading the child with at() throws
    // if it is missing, where an index would read past the end.
    EXPECT_EQ(layout.widgets[1].children.at(0).path, "B/C");
    EXPECT_FLOAT_EQ(layout.widgets[1].size.x, 100);  // the default stands
}

TEST_F(ScreenLayoutTest, AMissingFileIsOneMessage) {
    ScreenLayout layout;
    std::vector<std::string> errs;
    // False tells the caller that something was wrong, and the message carries the path as it was
    // passed in.
    EXPECT_FALSE(LoadScreenLayout("/nonexistent/pause.json", layout, errs));
    EXPECT_EQ(errs, std::vector<std::string>{"/nonexistent/pause.json: no such layout file"});

    auto path = std::filesystem::temp_directory_path() / "firestep_layout_test.json";
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the file is loaded.
    std::ofstream(path) << R"({"widgets": [{"name": "A", "kind": "text"}]})";
    errs.clear();
    // The layout from the failed load is used again and must hold just what this file declares.
    EXPECT_TRUE(LoadScreenLayout(path.string(), layout, errs));
    // The layout keeps the path it came from.
    EXPECT_EQ(layout.file, path.string());
    EXPECT_EQ(layout.widgets.size(), 1u);
    std::filesystem::remove(path);
}

// Layouts read before are kept, but only while their file holds the same bytes; a layout's problems are
// said at every reading, as every screen built from it would say them.
TEST_F(ScreenLayoutTest, AFileReadAgainGivesWhatItHoldsNowWithItsProblemsEachTime) {
    // The process number keeps test programs that run at the same time from writing over each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("firestep_layout_reread_" + std::to_string(::getpid()) + ".json");
    // The field is spelled "color" in a layout, so "colour" is unknown: a fault that spoils
    // neither the JSON nor the widget.
    std::ofstream(path) << R"({"widgets": [{"name": "A", "kind": "text", "colour": "gold"}]})";
    // The second pass may be answered from the kept layout, and must still return false, with the
    // same message and the same widget.
    for (int reading = 0; reading < 2; ++reading) {
        ScreenLayout layout;
        std::vector<std::string> errs;
        // False means that problems were found, not that nothing was read: the layout is filled
        // all the same.
        EXPECT_FALSE(LoadScreenLayout(path.string(), layout, errs));
        ASSERT_EQ(errs.size(), 1u) << reading;
        EXPECT_NE(errs[0].find("colour"), std::string::npos) << errs[0];
        ASSERT_EQ(layout.widgets.size(), 1u);
        EXPECT_EQ(layout.widgets[0].name, "A");
    }
    // This may come so soon after the first write that the file's time stamp might not show a
    // change. The other widgets expected below can only come from its new content.
    std::ofstream(path, std::ios::trunc)
        << R"({"widgets": [{"name": "B", "kind": "text"}, {"name": "C", "kind": "image"}]})";
    ScreenLayout layout;
    std::vector<std::string> errs;
    EXPECT_TRUE(LoadScreenLayout(path.string(), layout, errs));
    EXPECT_TRUE(errs.empty());
    ASSERT_EQ(layout.widgets.size(), 2u);
    EXPECT_EQ(layout.widgets[1].name, "C");
    std::filesystem::remove(path);
}

TEST_F(ScreenLayoutTest, AGridPlacesChildrenInRows) {
    // Two columns for three children, so A and B share the first row and C3 begins the second.
    Screen screen = Build(R"({"widgets": [{"name": "C", "kind": "canvas", "children": [
        {"name": "Grid", "kind": "group", "size": [300, 200],
         "grid": {"cell": [100, 40], "spacing": [10, 5], "left": 20, "top": 30, "columns": 2},
         "children": [{"name": "A", "kind": "image"}, {"name": "B", "kind": "image"},
                      {"name": "C3", "kind": "image"}]}
    ]}]})",
                          TestKinds());
    ASSERT_TRUE(screen.ok());
    auto grid = RectOf(screen.Find("Grid"));
    auto b = RectOf(screen.Find("B")), c = RectOf(screen.Find("C3"));
    // B is in the second column: the left margin of 20, then one cell of 100 and a gap of 10.
    EXPECT_FLOAT_EQ(b.x, grid.x + 20 + 110);
    // Since y grows upwards, the top edge is y + h, and the top margin of 30 is measured down from
    // the grid's own top edge.
    EXPECT_FLOAT_EQ(b.y + b.h, grid.y + grid.h - 30);
    EXPECT_FLOAT_EQ(c.x, grid.x + 20);
    // One row lower is a cell of 40 and a gap of 5.
    EXPECT_FLOAT_EQ(c.y + c.h, grid.y + grid.h - 30 - 45);
    // The rows take up 30 + 40 + 5 + 40 = 115, and the grid does not shrink to that.
    EXPECT_FLOAT_EQ(grid.h, 200);  // the declared size stands
}

TEST_F(ScreenLayoutTest, ATemplateIsBuiltOncePerItemTheGameMakes) {
    ScreenBindings b = TestKinds();
    Screen screen = Build(R"({"widgets": [{"name": "Bar", "kind": "group", "size": [400, 100], "children": [
        {"name": "Slot", "kind": "image", "template": true, "anchor": "left", "size": [50, 50], "children": [
            {"name": "Price", "kind": "text", "text": "0", "anchor": "bottom"}
        ]}
    ]}]})",
                          b);
    ASSERT_TRUE(screen.ok());
    GameObject* bar = screen.Find("Bar");
    EXPECT_EQ(bar->transform()->childCount(), 0) << "not built with its screen";
    // A template is not one of the screen's widgets, so Find does not know it; it can be built by
    // name with Instantiate.
    EXPECT_EQ(screen.Find("Slot"), nullptr);

    // The last argument renames the copy's root, which lets the game tell several copies apart.
    // Left out, the root keeps the template's name, as the second copy shows.
    Screen first = screen.Instantiate(*scene, "Slot", bar->transform(), b, "Slot0");
    Screen second = screen.Instantiate(*scene, "Slot", bar->transform(), b);
    ASSERT_EQ(first.roots.size(), 1u);
    EXPECT_EQ(first.roots[0]->name, "Slot0");
    EXPECT_EQ(second.roots[0]->name, "Slot");
    EXPECT_EQ(bar->transform()->childCount(), 2);
    // Each copy has its own widgets, placed in the parent it was given.
    EXPECT_NE(first.Require<Text>("Price"), second.Require<Text>("Price"));
    // The child hangs from its own copy's root, so the two copies share no objects.
    EXPECT_EQ(first.Find("Price")->transform()->parent(), first.roots[0]->transform());
    auto r = RectOf(first.roots[0]);
    // The bar is 400 wide and centred on 640, so it begins at 440, and the slot hangs from that
    // edge by its own left side.
    EXPECT_FLOAT_EQ(r.x, 440);  // the bar's left edge
    EXPECT_TRUE(first.ok() && second.ok());

    // A name without a template gives back a screen with no roots, so code that reads roots[0]
    // must check first. The error is noted on the screen that was asked.
    Screen none = screen.Instantiate(*scene, "Slots", bar->transform(), b);
    EXPECT_TRUE(none.roots.empty());
    EXPECT_EQ(screen.errors(), std::vector<std::string>{"test.json: no template 'Slots'"});
}

}  // namespace
