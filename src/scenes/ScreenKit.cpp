// The kit's widget kinds for declared screens, and the loading of the game's layout files.
#include "scenes/ScreenKit.h"

#include <vector>

#include "menus/LanguageTable.h"
#include "menus/LanguageText.h"
#include "platform/ContentErrors.h"
#include "platform/Layers.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/LevelDesc.h"
#include "scenes/UiKit.h"

namespace ui {

namespace {
constexpr int kTextFontSize = 28;    // canvas pixels, when a label gives none
constexpr int kButtonFontSize = 30;  // canvas pixels, when a button gives none
constexpr float kFieldInset = 12;    // canvas pixels between a text field's edge and its text
constexpr Color kFieldPaper{0.96f, 0.94f, 0.88f, 1};
constexpr Color kFieldInk{0.12f, 0.10f, 0.07f, 1};
constexpr Color kFieldHint{0.45f, 0.42f, 0.36f, 1};

// A label stretched over a text field, short of its edges.
Text* FieldLabel(Scene& s, Transform* field, const std::string& name, const std::string& text, Color ink) {
    Text* t = MakeText(s, field, name, text, kTextFontSize, TextAnchor::MiddleLeft, ink);
    t->outline = false;
    RectTransform* r = Fill(t->gameObject());
    r->sizeDelta = {-2 * kFieldInset, 0};
    return t;
}

std::string TextOf(const WidgetDesc& d) {
    return d.text ? d.text->byLanguage[0] : std::string();
}
}  // namespace

int CurrentLanguage() {
    return LanguageText::ChosenLanguage();
}

ScreenBindings ScreenKit() {
    ScreenBindings b;
    b.language = CurrentLanguage();
    b.lookUpText = &LanguageTable::Find;
    // Every translated label keeps its five versions, and shows the chosen one whenever it is created.
    b.translate = [](GameObject* widget, Text* label, const std::array<std::string, Languages::kCount>& v) {
        widget->AddComponent<LanguageText>(v, label);
    };
    b.AddKind("canvas", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        if (!parent) return MakeCanvas(s, d.name, 0);
        GameObject* g = s.CreateUIObject(d.name, parent);
        g->layer = Layers::UI;
        g->AddComponent<Canvas>();
        return g;
    });
    b.AddKind("group", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        GameObject* g = s.CreateUIObject(d.name, parent);
        g->layer = Layers::UI;
        return g;
    });
    b.AddKind("panel", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        return MakePanel(s, parent, d.name)->gameObject();
    });
    b.AddKind("shade", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        return MakeShade(s, parent, d.name)->gameObject();
    });
    b.AddKind("image", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        return MakeImage(s, parent, d.name, d.sprite, Color::white())->gameObject();
    });
    // The frame of a button without its handler: a slot that holds a picture button.
    b.AddKind("frame", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        Image* img = MakeImage(s, parent, d.name, "ui/button", kButton);
        if (img->sprite) img->color = Color::white();
        return img->gameObject();
    });
    b.AddKind("text", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        return MakeText(s, parent, d.name, TextOf(d), kTextFontSize)->gameObject();
    });
    b.AddKind("button", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        return MakeButton(s, parent, d.name, TextOf(d), nullptr, kButtonFontSize)->gameObject();
    });
    // A one-line text field; the layout's text is the hint shown while it is empty (the first label
    // inside, so the builder's text and font go to it), and the code sets its limit and what it refuses.
    b.AddKind("input", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        Image* box = MakeImage(s, parent, d.name, "", kFieldPaper, true);
        auto* field = box->gameObject()->AddComponent<InputField>();
        field->placeholder = FieldLabel(s, box->transform(), d.name + "Placeholder", TextOf(d), kFieldHint);
        field->textComponent = FieldLabel(s, box->transform(), d.name + "Text", "", kFieldInk);
        return box->gameObject();
    });
    b.AddKind("iconButton", [](Scene& s, Transform* parent, const WidgetDesc& d) {
        return MakeIconButton(s, parent, d.name, d.icon, nullptr)->gameObject();
    });
    b.AddColor("text", kText)
        .AddColor("gold", kGold)
        .AddColor("panel", kPanel)
        .AddColor("button", kButton)
        .AddColor("buttonDark", kButtonDark)
        .AddColor("dim", kDim)
        .AddColor("inset", kInset)
        .AddColor("white", Color::white());
    return b;
}

std::string ScreenFile(const std::string& name) {
    return DataDirectory() + "/ui/" + name + ".json";
}

Screen BuildScreen(Scene& s, Transform* parent, const std::string& name, const ScreenBindings& b) {
    ScreenLayout layout;
    std::vector<std::string> errors;
    LoadScreenLayout(ScreenFile(name), layout, errors);
    for (const std::string& e : errors) ContentErrors::Report(e);
    Screen screen = ::BuildScreen(s, parent, layout, b);
    return screen;
}

void ReportUnusedHandlers(const ScreenBindings& b, const std::string& what) {
    for (const std::string& name : b.UnusedHandlers())
        ContentErrors::Report(what + ": the handler '" + name + "' is bound, but no button names it");
}

}  // namespace ui
