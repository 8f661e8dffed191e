// UI widgets: image fill, input fields, dropdowns, scroll views with grid layouts, and the scale tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/UI.h"

namespace {

// Drives the UI widgets on a headless engine and checks what they show and report. Most tests
// place boxes with the fixture's helpers, feed pointer or keyboard input, run frames and then read
// the widget's state and the callbacks it fired. The fill and character-filter tests call the
// widget directly and run no frame. Expected positions are worked out by hand in screen units with
// y pointing up, so moving or resizing a box means recalculating the points tapped and the edges
// compared.
class UIWidgetTest : public UIFixture {
protected:
    // The cast is unchecked, so pass only objects whose transform really is a RectTransform, such
    // as those from CreateUIObject.
    static RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }
    // One frame with keyboard input, fed the way the window backend feeds it.
    void Type(const std::string& text, std::vector<KeyCode> keys = {}) {
        // Input is per frame: the first reset clears what came before, and the one after the frame
        // keeps this text and these keys from being seen again by a later step.
        Input::BeginFrame();
        Input::TextTyped(text);
        for (KeyCode k : keys) Input::KeyPressed(k);
        Engine::Frame(Engine::kHeadlessFrameTime);
        Input::BeginFrame();
    }
};

TEST_F(UIWidgetTest, FilledImagesContainTheFilledPartOnly) {
    using M = Image::FillMethod;
    // The image spans x 540..740, y 310..410 around (640, 360).
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 p;
        bool in;
    };
    // A quarter of the 200 wide image is 50, so horizontal fills cover x 540..590 from origin 0
    // and 690..740 from origin 1. Radial origins 0, 1, 2 and 3 start at the bottom, right, top and
    // left. Clockwise from the bottom, 0.75 takes in every quadrant but the lower right.
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.25f, {550, 360}, true},
        {M::Horizontal, 0, true, 0.25f, {600, 360}, false},
        {M::Horizontal, 1, true, 0.25f, {730, 360}, true},
        {M::Horizontal, 1, true, 0.25f, {550, 360}, false},
        {M::Vertical, 0, true, 0.5f, {640, 320}, true},
        {M::Vertical, 0, true, 0.5f, {640, 400}, false},
        {M::Vertical, 1, true, 0.5f, {640, 400}, true},
        // A quarter from the bottom sweeps into the lower left clockwise, the lower right the other way.
        {M::Radial360, 0, true, 0.25f, {560, 330}, true},
        {M::Radial360, 0, true, 0.25f, {720, 330}, false},
        {M::Radial360, 0, false, 0.25f, {720, 330}, true},
        {M::Radial360, 0, false, 0.25f, {560, 330}, false},
        {M::Radial360, 2, true, 0.25f, {720, 390}, true},
        {M::Radial360, 2, true, 0.25f, {560, 390}, false},
        {M::Radial360, 1, true, 0.25f, {720, 330}, true},
        {M::Radial360, 3, true, 0.25f, {560, 390}, true},
        {M::Radial360, 0, true, 0.75f, {720, 390}, true},
        {M::Radial360, 0, true, 0.7f, {720, 330}, false},
        {M::Radial360, 0, true, 0, {560, 330}, false},
        {M::Radial360, 0, true, 1, {720, 330}, true},
        {M::Horizontal, 0, true, 1, {800, 360}, false},  // outside the rectangle
    };
    // One image serves every row, so each row must set all four fill fields or it would inherit
    // the previous row's.
    auto* img = Box("Bar", {640, 360}, {200, 100})->AddComponent<Image>();
    img->type = Image::Type::Filled;
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        EXPECT_EQ(img->FillContains(c.p), c.in)
            << int(c.method) << " origin " << c.origin << " cw " << c.clockwise << " amount " << c.amount
            << " at " << c.p.x << "," << c.p.y;
    }
    // Only the Filled type heeds the fill amount: a Simple image still contains the point at
    // amount 0.
    img->type = Image::Type::Simple;
    img->fillAmount = 0;
    EXPECT_TRUE(img->FillContains({550, 360}));
}

TEST_F(UIWidgetTest, InputFieldsKeepToTheirLimitAndContentType) {
    struct Case {
        int limit;
        bool integer;
        std::string typed, expected;
        std::string refused = {};
    };
    // The limit counts characters, not bytes: three characters of the accented word keep four
    // bytes. In integer fields a minus is accepted only at the very start, and it uses up room, so
    // "-1234" under a limit of 3 becomes "-12".
    const Case cases[] = {
        {0, false, "hello", "hello"},
        {3, false, "hello", "hel"},
        {3, false, "h\xC3\xA9llo", "h\xC3\xA9l"},
        {2, false, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {0, false, "a\nb\tc", "abc"},
        {0, true, "-12a3", "-123"},
        {0, true, "1-2", "12"},
        {0, true, "--5", "-5"},
        {3, true, "-1234", "-12"},
        {0, true, "x9.5", "95"},
        // Refused characters are dropped where they stand and take no room under the limit.
        {0, false, "Hill*6#0[", "Hill60", "*#["},
        {4, false, "*#[ab*cd", "abcd", "*#["},
        {0, false, "\xC3\xA9*\xE6\x97\xA5", "\xC3\xA9\xE6\x97\xA5", "*"},
    };
    auto* field = canvas->AddComponent<InputField>();
    int changes = 0;
    field->onValueChanged.push_back([&](const std::string&) { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->characterLimit = c.limit;
        field->refusedCharacters = c.refused;
        field->contentType =
            c.integer ? InputField::ContentType::IntegerNumber : InputField::ContentType::Standard;
        field->text.clear();
        // Reset after the setup, so that notifications from the previous row's SetText are not
        // counted. However many characters it adds, one Append should notify once.
        changes = 0;
        field->Append(c.typed);
        EXPECT_EQ(field->text, c.expected);
        EXPECT_EQ(changes, 1);
        // Each limited row is already full here. A digit is acceptable to both content types, so
        // only the limit can turn it away; unlimited rows append nothing, which must not notify
        // either.
        field->Append(c.limit > 0 ? "9" : "");  // a full field takes nothing more
        EXPECT_EQ(changes, 1);
        // Stale text written straight to the field shows that SetText replaces the content instead
        // of adding to it.
        field->text = "old";
        field->SetText(c.typed);
        EXPECT_EQ(field->text, c.expected);
    }
}

TEST_F(UIWidgetTest, APressFocusesAFieldThatTakesTypingUntilReturnOrAPressElsewhere) {
    GameObject* g = Box("Name", {640, 400}, {300, 60});
    g->AddComponent<Image>();
    auto* field = g->AddComponent<InputField>();
    auto* label = Box("Text", {640, 400}, {300, 60}, g->transform())->AddComponent<Text>();
    field->textComponent = label;
    GameObject* g2 = Box("Other", {640, 200}, {300, 60});
    g2->AddComponent<Image>();
    auto* other = g2->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });

    Type("ignored while unfocused");
    EXPECT_EQ(field->text, "");
    Tap({640, 400});
    ASSERT_TRUE(field->isFocused());
    Type("Ab\xE2\x82\xAC");  // a three-byte euro sign
    // Backspace removes a whole character, all three bytes of it, and not just the last byte.
    Type("", {KeyCode::Backspace});
    EXPECT_EQ(field->text, "Ab");
    EXPECT_EQ(label->text, "Ab");
    EXPECT_FALSE(other->isFocused());
    Type("", {KeyCode::Return});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ab"});

    // This second edit types nothing, yet losing focus still reports the unchanged text, hence the
    // second "Ab".
    Tap({640, 400});
    Tap({640, 200});  // focus moves to the other field
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ab", "Ab"}));
    Tap({100, 650});  // and a press on nothing ends its edit too
    EXPECT_FALSE(other->isFocused());
}

TEST_F(UIWidgetTest, ADropdownOpensAListAndChoosingAnOptionSetsItsValue) {
    GameObject* g = Box("Country", {640, 500}, {200, 40});
    g->AddComponent<Image>();
    auto* dd = g->AddComponent<Dropdown>();
    dd->options = {"France", "Britian", "Germany"};
    dd->captionText = Box("Label", {640, 500}, {200, 40}, g->transform())->AddComponent<Text>();
    std::vector<int> changes;
    dd->onValueChanged.push_back([&](int v) { changes.push_back(v); });
    int beneath = 0;
    // Spans y 360..400, exactly where the third option will lie, so a tap that fell through the
    // list would be counted.
    GameObject* under = Box("Beneath", {640, 380}, {400, 40});
    under->AddComponent<Image>();
    under->AddComponent<Button>()->AddListener([&] { ++beneath; });
    Step();
    EXPECT_EQ(dd->captionText->text, "France");

    Tap({640, 500});
    ASSERT_TRUE(dd->expanded());
    Ref<GameObject> list = dd->list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->transform()->Find("Content")->childCount(), 3);
    // The list opens below, one option per dropdown height: the third is centred at y 380, over the button.
    Tap({640, 380});
    EXPECT_EQ(dd->value, 2);
    EXPECT_EQ(dd->captionText->text, "Germany");
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(beneath, 0);
    // The dropdown counts as closed at once, but the list object is given a frame to go away; the
    // Ref then tests false.
    Step();
    EXPECT_FALSE(list);

    // A press outside an open list only closes it.
    Tap({640, 500});
    ASSERT_TRUE(dd->expanded());
    // The open list covers y 360..480, so this point is below both it and the button.
    Tap({640, 300});
    EXPECT_FALSE(dd->expanded());
    // The same point that chose an option before now reaches the button, since no list covers it.
    Tap({640, 380});
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(UIWidgetTest, AGridFillsAScrollViewThatScrollsByWheelAndDragWithinItsContent) {
    // The view spans x 440..840, y 260..460.
    GameObject* view = Box("View", {640, 360}, {400, 200});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    RectTransform* content = RT(scene->CreateUIObject("Content", view->transform()));
    // Pinned to the view's top edge and stretched across its width, with the pivot at the top, so
    // the content grows downwards when the grid sets its height.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    scroll->content = content;
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->paddingTop = grid->paddingBottom = 5;
    grid->constraintCount = 2;
    int clicks = 0;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 11; ++i) {
        GameObject* cell = scene->CreateUIObject("Cell" + std::to_string(i), content);
        cell->AddComponent<Image>();
        cell->AddComponent<Button>()->AddListener([&] { ++clicks; });
        cells.push_back(cell);
    }
    cells[4]->SetActive(false);  // skipped: ten cells in five rows
    // A banner over the top padding is no cell: it stays where it was put and takes no cell's place.
    RectTransform* banner = RT(scene->CreateUIObject("Banner", content));
    banner->anchorMin = banner->anchorMax = banner->pivot = {0.5f, 1};
    banner->sizeDelta = {300, 5};
    banner->anchoredPosition = {0, 0};
    banner->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Step();
    EXPECT_FLOAT_EQ(banner->WorldRect().y + banner->WorldRect().h, 460);
    EXPECT_FLOAT_EQ(banner->WorldRect().w, 300);

    auto cr = content->WorldRect();
    // Padding, five rows and four gaps make 300 against a view of 200, which leaves 100 to scroll.
    EXPECT_FLOAT_EQ(cr.h, 5 + 5 + 5 * 50 + 4 * 10);
    // Columns start at the left edge: 440 + 100 + 10 = 550.
    auto c3 = RT(cells[3])->WorldRect();  // second column, second row
    EXPECT_FLOAT_EQ(c3.x, 550);
    EXPECT_FLOAT_EQ(c3.y + c3.h, 460 - 5 - 60);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Cells scrolled out of the view are not hit.
    EXPECT_EQ(EventSystem::Hit({490, 190}), nullptr);

    struct Wheel {
        float delta, expected;
    };
    Input::PointerMoved({640, 360});
    // The steps build on each other. One unit of wheel moves 40 of the 100 scrollable, so 1
    // becomes 0.6; larger turns stop at 0 and 1.
    for (Wheel w : {Wheel{-1, 0.6f}, Wheel{-10, 0}, Wheel{1, 0.4f}, Wheel{20, 1}}) {
        Input::BeginFrame();  // the wheel is a per-frame amount: feed it after the frame's reset
        Input::Scrolled(w.delta);
        Engine::Frame(Engine::kHeadlessFrameTime);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), w.expected, 1e-4f) << w.delta;
    }

    // A drag moves the content with the pointer and does not click the cell it began on.
    Press({490, 300});
    for (float y : {320.0f, 340.0f, 360.0f}) {
        Input::PointerMoved({490, y});
        Step();
    }
    Release({490, 360});
    // The pointer rose 60 of the 100 scrollable, so the position falls from 1 to 0.4, with no
    // distance lost at the start of the drag.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 1e-4f);
    EXPECT_EQ(clicks, 0);
    // The cell that was pressed has moved up 60 with the pointer, to y 345..395, so a plain tap
    // here does click it.
    Tap({490, 360});
    EXPECT_EQ(clicks, 1);

    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 100 scrollable lifts the content's top edge 50 above the view's, without a frame
    // in between.
    EXPECT_FLOAT_EQ(content->WorldRect().y + content->WorldRect().h, 460 + 50);
}

TEST_F(UIWidgetTest, ScaleXTweensOnGameTimeAndCompletesOnce) {
    GameObject* g = Make("Bar");
    // The y scale differs from 1 so that the last checks can tell if the tween touches it.
    g->transform()->SetLocalScale({1, 2, 1});
    int done = 0;
    Tween::ScaleX(g, 0.5f, 1.0f, [&] { ++done; });
    StepSeconds(0.5f);
    // Halfway from 1 to 0.5 is 0.75; the tolerance allows for time advancing in whole frames.
    EXPECT_NEAR(g->transform()->localScale().x, 0.75f, 0.02f);
    Time::SetTimeScale(0);
    // Frames still run at time scale 0, but the tween must neither move nor complete.
    StepSeconds(5);
    EXPECT_NEAR(g->transform()->localScale().x, 0.75f, 0.02f);
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(g->transform()->localScale().y, 2);
    // A further second after the end would expose a callback that fires again.
    StepSeconds(1);
    EXPECT_EQ(done, 1);
}

}  // namespace
