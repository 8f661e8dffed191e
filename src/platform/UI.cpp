// UI widgets: canvas, image fill, buttons, input fields, dropdowns, scroll views and grid layouts.
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace {
constexpr int kDropdownListSortingOrder = 30000;  // above every canvas the game makes
constexpr float kDropdownMinItemHeight = 24;      // canvas pixels
constexpr float kDropdownScreenMargin = 8;        // canvas pixels kept free at the screen edge
constexpr float kDropdownLabelPadding = 10;       // canvas pixels each side
constexpr Color kDropdownListColor{0.16f, 0.16f, 0.14f, 0.96f};
constexpr Color kDropdownItemColor{0.93f, 0.91f, 0.86f, 1};
constexpr Color kDropdownSelectedColor{0.78f, 0.85f, 0.95f, 1};
constexpr Color kDropdownTextColor{0.1f, 0.1f, 0.1f, 1};

// True for the UTF-8 bytes 10xxxxxx, which follow a lead byte. Counting or erasing characters
// means skipping these.
bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte stands for itself
}

// Counts code points by their first bytes, so "aé" is 3 bytes but 2 characters.
int CountCharacters(const std::string& s) {
    int n = 0;
    for (unsigned char b : s)
        if (!IsContinuation(b)) ++n;
    return n;
}

// base with as much of typed appended as a field with these rules accepts.
std::string Accept(std::string base, const std::string& typed, int limit, bool integer,
                   const std::string& refused) {
    // Counted once here and then kept in step below, so a long paste does not recount base for
    // each character.
    int count = CountCharacters(base);
    for (size_t i = 0; i < typed.size();) {
        // Cut to the bytes that are left, so a sequence broken off at the end of typed does not
        // run past it.
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        std::string ch = typed.substr(i, len);
        i += len;
        auto c0 = static_cast<unsigned char>(ch[0]);
        if (len == 1 && (c0 < 0x20 || c0 == 0x7F)) continue;  // a one-line field takes no control keys
        // Tests base as built so far, so a minus sign gets in only as the very first character:
        // typing "1-2" into an empty integer field gives "12".
        if (integer && !(c0 >= '0' && c0 <= '9') && !(c0 == '-' && base.empty())) continue;
        if (len == 1 && refused.find(ch[0]) != std::string::npos) continue;
        // Stands after the filters: refused characters use up none of the limit, and the first
        // acceptable one over it ends the loop.
        if (limit > 0 && count >= limit) break;
        base += ch;
        ++count;
    }
    return base;
}

// A handler removed by an earlier one still runs in this round, and one added waits for the next.
// Arguments go by reference, so if a handler changes the field's text, the handlers after it get
// the new text.
template <class... A, class F>
void Fire(const std::vector<F>& handlers, const A&... args) {
    // A copy, because a handler may add or remove handlers.
    std::vector<F> copy = handlers;
    for (auto& h : copy)
        if (h) h(args...);
}

// Gives nullptr for an object with a plain Transform, so callers test the result before they use
// it.
RectTransform* RectOf(const Component* c) {
    return dynamic_cast<RectTransform*>(c->transform());
}

// Falls back to the whole canvas for a root, or for a parent that has no rectangle of its own.
RectTransform::Rect ParentRectOf(const RectTransform* rt) {
    auto* pr = rt->parent() ? dynamic_cast<const RectTransform*>(rt->parent()) : nullptr;
    return pr ? pr->WorldRect() : RectTransform::CanvasRect();
}

RectTransform* MakeRect(Scene& s, const std::string& name, Transform* parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    // The unchecked cast relies on CreateUIObject giving its objects a RectTransform.
    auto* rt = static_cast<RectTransform*>(s.CreateUIObject(name, parent)->transform());
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = anchoredPosition;
    rt->sizeDelta = sizeDelta;
    return rt;
}
}  // namespace

// --- Canvas

void Canvas::Awake() {
    auto* rt = RectOf(this);
    // Only a root is stretched. A nested canvas, such as the open list of a dropdown, keeps the
    // rectangle it was given.
    if (!rt || rt->parent()) return;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

// --- Image

bool Image::FillContains(Vector2 p) const {
    auto* rt = rectTransform();
    if (!rt) return false;
    RectTransform::Rect r = rt->WorldRect();
    if (!r.Contains(p)) return false;
    // fillAmount counts for Filled images only; the other types are solid over their whole
    // rectangle.
    if (type != Type::Filled || fillAmount >= 1) return true;
    if (fillAmount <= 0) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // t runs from 0 at the left edge to 1 at the right. With x 100, width 200 and p.x 150
            // it is 0.25: a fill of 0.3 covers the point from origin 0, but not from origin 1,
            // where the distance is 0.75.
            float t = r.w > 0 ? (p.x - r.x) / r.w : 0;
            return (fillOrigin == 1 ? 1 - t : t) <= fillAmount;
        }
        case FillMethod::Vertical: {
            // y grows upwards, so origin 0 fills from the bottom edge and origin 1 from the top.
            float t = r.h > 0 ? (p.y - r.y) / r.h : 0;
            return (fillOrigin == 1 ? 1 - t : t) <= fillAmount;
        }
        case FillMethod::Radial360: {
            // Angles are taken in the rectangle's own unit square, so a wide image fills like a stretched
            // circle rather than a clipped one.
            float u = r.w > 0 ? (p.x - (r.x + r.w / 2)) / (r.w / 2) : 0;
            float v = r.h > 0 ? (p.y - (r.y + r.h / 2)) / (r.h / 2) : 0;
            // The centre has no angle, so it belongs to every fill above zero.
            if (u == 0 && v == 0) return true;
            static constexpr float kOriginAngle[] = {-90, 0, 90, 180};  // bottom, right, top, left
            float origin = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
            float a = std::atan2(v, u) * 180.0f / 3.14159265358979f;
            // How far the fill must turn from its origin to reach the point. From the top (90)
            // clockwise, a point to the right (0) needs 90 degrees and is covered from fillAmount
            // 0.25. A point to the left (180) gives -90, which wraps to 270 and is covered from
            // 0.75.
            float sweep = fillClockwise ? origin - a : a - origin;
            sweep = std::fmod(sweep, 360.0f);
            // fmod keeps the sign of its input, so a negative turn is brought into 0..360 here.
            if (sweep < 0) sweep += 360;
            return sweep <= fillAmount * 360;
        }
    }
    return true;
}

// --- Button

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    Fire(onClick);
}

// The counterpart of Click: an active button answers to just one of the two, and an inactive or
// disabled one to neither.
void Button::Refuse() {
    if (interactable || !isActiveAndEnabled()) return;
    Fire(onRefused);
}

// The disabled colour wins even while the button is held down.
Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// --- InputField

int InputField::CharactersLeft() const {
    return characterLimit - CountCharacters(text);
}

void InputField::ActivateInputField() {
    if (!interactable || focused_) return;
    // The other fields give up the focus first, so their onEndEdit handlers run before this field
    // counts as focused.
    if (Scene* s = scene())
        for (InputField* other : s->FindObjectsOfType<InputField>(true))
            if (other != this) other->DeactivateInputField();
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the handlers run, so one that calls this again returns at once and the edit
    // ends only once.
    focused_ = false;
    Fire(onEndEdit, text);
}

void InputField::Append(const std::string& utf8) {
    std::string next =
        Accept(text, utf8, characterLimit, contentType == ContentType::IntegerNumber, refusedCharacters);
    // Nothing was accepted, so there is no change to report.
    if (next == text) return;
    text = std::move(next);
    Refresh();
    Fire(onValueChanged, text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Walks back from the last byte to the lead byte of its character, so "é" goes as a whole and
    // no half sequence stays behind.
    size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
    text.erase(i);
    Refresh();
    Fire(onValueChanged, text);
}

void InputField::SetText(const std::string& t) {
    std::string next =
        Accept({}, t, characterLimit, contentType == ContentType::IntegerNumber, refusedCharacters);
    if (next == text) {
        // The label is brought up to date even when the text is the same, but no change is
        // reported.
        Refresh();
        return;
    }
    text = std::move(next);
    Refresh();
    Fire(onValueChanged, text);
}

void InputField::Refresh() {
    if (textComponent) {
        if (contentType == ContentType::Password) {
            std::string dots;
            for (unsigned char c : text)
                if (!IsContinuation(c)) dots += "\u2022";
            textComponent->text = dots;
        } else {
            textComponent->text = text;
        }
    }
    if (placeholder) placeholder->SetEnabled(text.empty());
}

void InputField::Update() {
    // Game code may assign text directly; the label follows it.
    Refresh();
    if (!focused_) return;
    // A field locked while it is being edited ends the edit, and onEndEdit gets the text so far.
    if (!interactable) {
        DeactivateInputField();
        return;
    }
    // Typed text goes in before the keys are looked at, so characters that arrive in the same
    // frame as Return are part of the text that onEndEdit gets.
    if (!Input::inputString().empty()) Append(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
    focused_ = false;
}

// --- Dropdown

void Dropdown::SetValue(int v) {
    int n = int(options.size());
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    bool changed = v != value;
    value = v;
    RefreshShownValue();
    if (changed) Fire(onValueChanged, value);
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    // value and options are public and can disagree until SetValue is called, so an index out of
    // range shows an empty caption.
    captionText->text = value >= 0 && value < int(options.size()) ? options[size_t(value)] : std::string();
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
}

// Builds the list anew from the current options each time, as children of the dropdown; Hide
// throws it away. Options changed while it is open show up at the next opening.
void Dropdown::Show() {
    auto* rt = RectOf(this);
    Scene* s = scene();
    if (expanded_ || !rt || !s || options.empty()) return;
    RectTransform::Rect r = rt->WorldRect();
    int n = int(options.size());
    float itemH = std::max(r.h, kDropdownMinItemHeight);
    float full = itemH * float(n);
    float below = r.y - kDropdownScreenMargin;
    float above = RectTransform::kReferenceHeight - (r.y + r.h) - kDropdownScreenMargin;
    // Opens downwards if the whole list fits there or there is at least as much room as above.
    // With y 200, height 40 and ten options, 400 is needed and 192 is free below but 472 above, so
    // it opens upwards at its full 400.
    bool down = below >= full || below >= above;
    // Never shorter than one item, even when the room is; what does not fit is reached by
    // scrolling.
    float listH = std::clamp(down ? below : above, itemH, full);

    // Anchored along the dropdown's bottom or top edge with the pivot on that same edge, so the
    // list takes the dropdown's width and grows away from it.
    RectTransform* list =
        down ? MakeRect(*s, "Dropdown List", rt, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, listH})
             : MakeRect(*s, "Dropdown List", rt, {0, 1}, {1, 1}, {0.5f, 0}, {0, 0}, {0, listH});
    GameObject* lg = list->gameObject();
    auto* canvas = lg->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kDropdownListSortingOrder;
    lg->AddComponent<Image>()->color = kDropdownListColor;
    auto* scroll = lg->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect(*s, "Content", list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, full});
    scroll->content = content;

    int fontSize = captionText ? captionText->fontSize : 24;
    // The item handlers hold this reference and test it, rather than keep a bare pointer to the
    // dropdown.
    Ref<Dropdown> self(this);
    for (int i = 0; i < n; ++i) {
        RectTransform* item = MakeRect(*s, "Item " + std::to_string(i), content, {0, 1}, {1, 1}, {0.5f, 1},
                                       {0, -itemH * float(i)}, {0, itemH});
        auto* img = item->gameObject()->AddComponent<Image>();
        img->color = i == value ? kDropdownSelectedColor : kDropdownItemColor;
        auto* button = item->gameObject()->AddComponent<Button>();
        button->targetGraphic = img;
        button->AddListener([self, i] {
            if (!self) return;
            // The value is set first, so onValueChanged handlers run while the list is still open.
            self->SetValue(i);
            self->Hide();
        });
        // Stretched over the item; the negative width takes 10 pixels off each side.
        RectTransform* label = MakeRect(*s, "Item Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                        {-2 * kDropdownLabelPadding, 0});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->text = options[size_t(i)];
        text->fontSize = fontSize;
        text->alignment = TextAnchor::MiddleLeft;
        text->color = kDropdownTextColor;
    }
    list_ = lg;
    expanded_ = true;
    // Opens with the chosen option in view.
    scroll->ScrollBy({0, itemH * float(value)});
}

// Also called by OnDisable with no list open, when it just resets the state.
void Dropdown::Hide() {
    if (GameObject* l = list_.get()) {
        // Hidden at once, so nothing of it is hit or drawn before its removal at the end of the frame.
        l->SetActive(false);
        Destroy(l);
    }
    list_ = nullptr;
    expanded_ = false;
}

// --- ScrollRect

namespace {
// Moves content back so that it covers the view where it can, and starts at its top-left where it is
// smaller than the view.
void ClampContent(const RectTransform& view, RectTransform& content, bool horizontal, bool vertical) {
    // y grows upwards, so the top edge is y + h. With a view from 100 to 300 and content from 150
    // to 650, there is a gap of 50 at the bottom and dy is -50.
    RectTransform::Rect v = view.WorldRect();
    RectTransform::Rect c = content.WorldRect();
    float dx = 0, dy = 0;
    if (vertical) {
        if (c.h <= v.h)
            dy = (v.y + v.h) - (c.y + c.h);
        else if (c.y + c.h < v.y + v.h)
            dy = (v.y + v.h) - (c.y + c.h);
        else if (c.y > v.y)
            dy = v.y - c.y;
    }
    if (horizontal) {
        if (c.w <= v.w)
            dx = v.x - c.x;
        else if (c.x > v.x)
            dx = v.x - c.x;
        else if (c.x + c.w < v.x + v.w)
            dx = (v.x + v.w) - (c.x + c.w);
    }
    content.anchoredPosition = content.anchoredPosition + Vector2{dx, dy};
}
}  // namespace

float ScrollRect::verticalNormalizedPosition() const {
    auto* view = RectOf(this);
    if (!view || !content) return 1;
    RectTransform::Rect v = view->WorldRect();
    RectTransform::Rect c = content->WorldRect();
    float excess = c.h - v.h;
    // Content that fits counts as being at the top, which also keeps the division below from a
    // zero excess.
    if (excess <= 0) return 1;
    float scrolled = (c.y + c.h) - (v.y + v.h);
    return Mathf::Clamp01(1 - scrolled / excess);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    auto* view = RectOf(this);
    if (!view || !content) return;
    RectTransform::Rect v = view->WorldRect();
    RectTransform::Rect c = content->WorldRect();
    float excess = c.h - v.h;
    if (excess > 0) {
        float scrolled = (c.y + c.h) - (v.y + v.h);
        // Moves by the difference between the wanted and the current scroll. For value 0.25 with
        // an excess of 300 and 75 already scrolled, that is 225 - 75 = 150 upwards.
        content->anchoredPosition.y += (1 - Mathf::Clamp01(value)) * excess - scrolled;
    }
    ClampContent(*view, *content, horizontal, vertical);
}

// A positive y moves the content up and brings its lower part into view. An overshoot is cut back
// to the edge, so callers need not work out the range.
void ScrollRect::ScrollBy(Vector2 delta) {
    auto* view = RectOf(this);
    if (!view || !content) return;
    if (horizontal) content->anchoredPosition.x += delta.x;
    if (vertical) content->anchoredPosition.y += delta.y;
    ClampContent(*view, *content, horizontal, vertical);
}

void ScrollRect::LateUpdate() {
    // The content may have grown or shrunk this frame (a layout, a list refilled).
    if (auto* view = RectOf(this); view && content) ClampContent(*view, *content, horizontal, vertical);
}

// --- GridLayoutGroup

void GridLayoutGroup::Layout() {
    auto* rt = RectOf(this);
    if (!rt) return;
    std::vector<RectTransform*> cells;
    for (Transform* ch : rt->children())
        if (ch->gameObject()->activeSelf())
            if (auto* c = dynamic_cast<RectTransform*>(ch)) {
                auto* e = ch->gameObject()->GetComponent<LayoutElement>();
                if (!e || !e->ignoreLayout) cells.push_back(c);
            }
    RectTransform::Rect r = rt->WorldRect();
    int cols = constraintCount;
    if (cols <= 0) {
        // n columns have only n - 1 gaps, so one spacing is added before dividing by a step that
        // includes it. Width 340, paddings of 10, cells of 100 and spacing 10 give 330 / 110 = 3
        // columns.
        float usable = r.w - paddingLeft - paddingRight + spacing.x;
        float step = cellSize.x + spacing.x;
        // The small addition keeps an exact fit from losing a column to rounding. At least one
        // column is needed, as the row count divides by it.
        cols = step > 0 ? std::max(1, int(std::floor(usable / step + 1e-4f))) : 1;
    }
    // Rounds up: 7 cells in 3 columns make 3 rows, and no cells make none.
    int rows = (int(cells.size()) + cols - 1) / cols;
    if (resizeContentHeight) {
        float needed =
            paddingTop + paddingBottom + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
        // sizeDelta is added to the height the anchors already span. Stretched over a parent 300
        // high and needing 500, the content gets 200.
        float span = ParentRectOf(rt).h * (rt->anchorMax.y - rt->anchorMin.y);
        rt->sizeDelta.y = needed - span;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        RectTransform* c = cells[i];
        int col = int(i) % cols, row = int(i) / cols;
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        // The position is that of the pivot, measured from the top-left corner with y negative
        // downwards. Cell 4 of 3 columns, size 100, spacing 10, no padding and a centred pivot,
        // lands at (160, -160).
        c->anchoredPosition = {
            paddingLeft + float(col) * (cellSize.x + spacing.x) + c->pivot.x * cellSize.x,
            -(paddingTop + float(row) * (cellSize.y + spacing.y)) - (1 - c->pivot.y) * cellSize.y};
    }
}

// Runs every frame, so anchors, size and position set on a cell by other code do not last; its
// pivot is kept.
void GridLayoutGroup::LateUpdate() {
    Layout();
}
