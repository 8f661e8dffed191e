// UI widgets as components of objects with a RectTransform: canvas, images, text, buttons, input fields,
// dropdowns, scroll views and grid layouts, plus the pointer routing that decides what a press hits.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Transform.h"

// The root of a UI tree. Children's rectangles are laid out in the reference resolution (1280 x 720) and
// scaled to the window.
class Canvas : public Behaviour<Canvas> {
public:
    int sortingOrder = 0;  // canvases draw in this order, above the world
    // A canvas inside another draws in place with its parent's tree unless it overrides the sorting; then it
    // draws on its own at its sortingOrder (the open list of a dropdown does this to cover everything).
    bool overrideSorting = false;
    // A root canvas always covers the whole reference resolution, whatever its rectangle was set to.
    void Awake() override;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // takes the pointer (and so blocks the world beneath)
    RectTransform* rectTransform() const { return As<RectTransform>(transform()); }
};

class Image : public Behaviour<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Sprite sprite = nullptr;  // nullptr: a plain rectangle of color
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1 of the picture shown for Filled
    int fillOrigin = 0;    // Horizontal: 0 left, 1 right; Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Whether canvas point p (inside the rect) is drawn by the fill.
    bool FillContains(Vector2 p) const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Behaviour<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;  // UTF-8; "\n" breaks lines; long lines wrap inside the rect
    int fontSize = 28;
    Font font = nullptr;  // nullptr: the bundled face
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool outline = false;  // a dark edge for text over the battlefield
};

// A button fires its click handlers when a press that began on it is released on it, and only while it
// is interactable. Handlers bound with lambdas are not redirected by cloning; bind them on the object
// that owns the button, not inside templates.
class Button : public Behaviour<Button> {
public:
    bool interactable = true;
    Ref<Image> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.8f};
    std::vector<std::function<void()>> onClick;
    // A press and release on the button while it is not interactable: what the game says about a control
    // that is locked. Nothing is clicked.
    std::vector<std::function<void()>> onRefused;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
    void Refuse();
    // Runs the handlers as a click would (scenario scripts, tests).
    void Click();
    bool pressed() const { return pressed_; }
    // The tint its target graphic shows: normal, pressed or disabled colour.
    Color tint() const;

private:
    friend class EventSystem;
    bool pressed_ = false;
};

class InputField : public Behaviour<InputField> {
public:
    // Password: the label shows one dot per character, never the text (screenshots, dumps, onlookers).
    enum class ContentType { Standard, IntegerNumber, Password };
    std::string text;
    int characterLimit = 0;  // 0: no limit; counts characters, not bytes
    ContentType contentType = ContentType::Standard;
    // Characters the field never takes, typed or set (ASCII): a text that ends up inside a format with
    // separators and no escaping cannot be allowed to hold them.
    std::string refusedCharacters;
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;
    bool isFocused() const { return focused_; }
    // How many more characters the limit lets in (characters, not bytes).
    int CharactersLeft() const;
    void ActivateInputField();
    void DeactivateInputField();
    // Typing: inserts what the field accepts (limit, integer mode) and reports the change.
    void Append(const std::string& utf8);
    void Backspace();
    void SetText(const std::string& t);  // as typed, with the same rules
    void Update() override;
    void OnDisable() override;  // loses the focus without ending the edit

private:
    friend class EventSystem;
    void Refresh();
    bool focused_ = false;
};

class Dropdown : public Behaviour<Dropdown> {
public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    Ref<Text> captionText;
    std::vector<std::function<void(int)>> onValueChanged;
    void SetValue(int v);  // clamps, refreshes the caption, reports a change
    void RefreshShownValue();
    bool expanded() const { return expanded_; }
    void Show();
    void Hide();
    // The open list (a child object "Dropdown List"), or nullptr while closed.
    GameObject* list() const { return list_.get(); }
    void Start() override;      // shows the caption of the starting value
    void OnDisable() override;  // closes the list

private:
    friend class EventSystem;
    bool expanded_ = false;
    Ref<GameObject> list_;
};

// Scrolls its content rectangle inside its own by drag and mouse wheel.
class ScrollRect : public Behaviour<ScrollRect> {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;
    float verticalNormalizedPosition() const;  // 1 top, 0 bottom
    void SetVerticalNormalizedPosition(float v);
    void ScrollBy(Vector2 delta);
    void LateUpdate() override;
};

// A child that a layout group leaves where it is (a banner that sits over a grid's top padding).
class LayoutElement : public Behaviour<LayoutElement> {
public:
    bool ignoreLayout = false;
};

// Places the active children in a grid of cells (but those whose LayoutElement ignores layout); the
// content's size follows for scroll views.
class GridLayoutGroup : public Behaviour<GridLayoutGroup> {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int constraintCount = 0;  // columns; 0: as many as fit
    bool resizeContentHeight = true;
    void Layout();
    void LateUpdate() override;
};

// One graphic to draw, in draw order, with what the drawing needs beyond the graphic itself.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    RectTransform::Rect rect;  // its rectangle in canvas pixels
    RectTransform::Rect clip;  // draw only inside this (scroll views clip their contents)
    Color color;               // its colour under the tint of the button it shows
};

// Routes the pointer to the UI: the top-most raycast target under it decides what a press hits.
class EventSystem {
public:
    // Every enabled graphic of the active canvases of s, back to front: canvases by sortingOrder (then
    // creation), and in a canvas every object after its parent and its earlier siblings. Hits use the same
    // order, so what is drawn on top is what a press hits.
    static void CollectGraphics(const Scene& s, std::vector<UIDrawItem>& out);
    // Once per frame, before the frame updates.
    static void Process();
    // The top-most raycast-target graphic under canvas point p in the active scene, or nullptr.
    static Graphic* Hit(Vector2 canvasPoint);
    // Screen (logical) pixels to canvas pixels.
    static Vector2 ScreenToCanvas(Vector2 screen);
    static void Reset();

private:
    static void Collect(const Scene& s, bool withColor, std::vector<UIDrawItem>& out);
};

// Scales an object's x to a value over a time (scaled game time), then calls back.
namespace Tween {
void ScaleX(GameObject* obj, float to, float seconds, std::function<void()> onComplete = nullptr);
}
