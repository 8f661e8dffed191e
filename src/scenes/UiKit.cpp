// The look shared by every screen: framed panels, outlined labels, buttons with a pressed tint.
#include "scenes/UiKit.h"

#include "platform/Layers.h"
#include "platform/Render.h"

namespace ui {

namespace {
// Taken off all four sides, so the icon spans 1 - 2 * 0.18 = 0.64 of the button each way. It must
// stay below 0.5, or the icon's anchors would cross.
constexpr float kIconInset = 0.18f;  // fraction of an icon button left around its icon
}

// The cast is unchecked, so g must be a UI object whose transform really is a RectTransform.
RectTransform* RectOf(GameObject* g) {
    return static_cast<RectTransform*>(g->transform());
}

RectTransform* Place(GameObject* g, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    RectTransform* r = RectOf(g);
    // With both anchors on one point, sizeDelta is the size itself and not a difference from the
    // parent's size.
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

RectTransform* Fill(GameObject* g) {
    RectTransform* r = RectOf(g);
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {0, 0};
    // The anchors sit on the parent's corners, so a zero sizeDelta leaves no margin and the object
    // follows the parent's size.
    r->sizeDelta = {0, 0};
    return r;
}

GameObject* MakeCanvas(Scene& s, const std::string& name, int sortingOrder) {
    GameObject* g = s.CreateUIObject(name);
    g->layer = Layers::UI;
    g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    Fill(g);
    return g;
}

Image* MakeImage(Scene& s, Transform* parent, const std::string& name, const std::string& sprite, Color color,
                 bool blocking) {
    GameObject* g = s.CreateUIObject(name, parent);
    g->layer = Layers::UI;
    Image* img = g->AddComponent<Image>();
    // An empty name skips the lookup and leaves a flat rectangle in the given colour.
    img->sprite = sprite.empty() ? nullptr : SpriteNamed(sprite);
    if (img->sprite && img->sprite->slice > 0) img->type = Image::Type::Sliced;
    img->color = color;
    img->raycastTarget = blocking;
    return img;
}

// Only the look is set here; position and size are left to the caller, unlike MakeShade, which
// fills its parent.
Image* MakePanel(Scene& s, Transform* parent, const std::string& name) {
    Image* img = MakeImage(s, parent, name, "ui/panel", kPanel, true);
    // The art's panel carries its own colours; a plain rectangle needs the palette's.
    if (img->sprite) img->color = Color::white();
    return img;
}

Image* MakeShade(Scene& s, Transform* parent, const std::string& name) {
    Image* img = MakeImage(s, parent, name, "", kDim, true);
    Fill(img->gameObject());
    return img;
}

Text* MakeText(Scene& s, Transform* parent, const std::string& name, const std::string& text, int fontSize,
               TextAnchor align, Color color) {
    GameObject* g = s.CreateUIObject(name, parent);
    g->layer = Layers::UI;
    Text* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->outline = true;
    return t;
}

Button* MakeButton(Scene& s, Transform* parent, const std::string& name, const std::string& label,
                   std::function<void()> onClick, int fontSize) {
    Image* img = MakeImage(s, parent, name, "ui/button", kButton, true);
    // White leaves the sprite's own colours unchanged, while kButton remains for the plain
    // rectangle.
    if (img->sprite) img->color = Color::white();
    Button* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    // An empty handler is not added, since calling an empty std::function throws.
    if (onClick) b->AddListener(std::move(onClick));
    Text* t = MakeText(s, img->transform(), "Label", label, fontSize);
    t->bold = true;
    Fill(t->gameObject());
    return b;
}

Button* MakeIconButton(Scene& s, Transform* parent, const std::string& name, const std::string& iconSprite,
                       std::function<void()> onClick, Image** icon) {
    Image* img = MakeImage(s, parent, name, "ui/button", kButton, true);
    if (img->sprite) img->color = Color::white();
    Button* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    if (onClick) b->AddListener(std::move(onClick));
    // The icon is made with blocking left false, so a press on it reaches the button's image
    // beneath.
    Image* ic = MakeImage(s, img->transform(), "Icon", iconSprite, Color::white());
    ic->preserveAspect = true;
    RectTransform* r = RectOf(ic->gameObject());
    r->anchorMin = {kIconInset, kIconInset};
    // On a 100 pixel button the anchors fall at 18 and 82, which gives a 64 pixel icon box.
    r->anchorMax = {1 - kIconInset, 1 - kIconInset};
    r->sizeDelta = {0, 0};
    // Callers that never change the icon may pass null.
    if (icon) *icon = ic;
    return b;
}

}  // namespace ui
