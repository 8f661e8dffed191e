// The declared form of a screen: a tree of widgets with anchors, sizes, texts in every language and
// handler names, read from a JSON layout file. Building it into objects is ScreenBuilder's part.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/UI.h"

// The languages every translated text is given in, in the order of the "language" preference.
namespace Languages {
inline constexpr int kCount = 5;
inline constexpr std::array<const char*, kCount> kCodes = {"en", "ru", "fr", "es", "zh"};
}  // namespace Languages

// A text as declared: one string for every language, one string that is the same in all of them, or
// the key of a text in the game's text tables ({"key": "pause.resume"}), resolved when it is built.
struct DeclaredText {
    std::array<std::string, Languages::kCount> byLanguage;
    bool translated = false;
    std::string key;  // set: byLanguage is empty until the screen's bindings look the key up
    // The text of a language; an unknown language shows the first (English).
    const std::string& In(int language) const;
};

// A colour as declared: a name the screen's bindings resolve, or red, green, blue and alpha.
struct DeclaredColor {
    std::string name;  // empty: value holds the colour
    Color value;
};

// A button's handler as declared: its name in the handler table and the argument it is called with.
struct DeclaredHandler {
    std::string name;
    enum class Argument { None, Int, String } argument = Argument::None;
    int intArgument = 0;
    std::string stringArgument;
};

// Children of a widget placed in a grid of equal cells, row by row.
struct DeclaredGrid {
    Vector2 cell{100, 100};
    Vector2 spacing;
    float left = 0, right = 0, top = 0, bottom = 0;  // padding inside the widget, canvas pixels
    int columns = 0;                                 // 0: as many as fit
};

struct WidgetDesc {
    std::string name;
    std::string kind;
    std::string path;  // "Parent/Child" inside its file, for messages
    // The rectangle inside the parent's (the screen's for a top-level widget): anchors as fractions of
    // the parent, the pivot inside the widget, the pivot's offset from the anchor and the size in canvas
    // pixels. With stretched anchors the size is added to the stretched span.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
    bool active = true;
    // A template is not built with its screen: the game builds one copy of it per item of a list it
    // makes (a button per unit the level offers), each under the parent it chooses.
    bool isTemplate = false;
    // Properties a kind may take; unset ones keep what the kind makes.
    std::optional<DeclaredText> text;
    std::optional<int> fontSize;
    std::optional<TextAnchor> align;
    std::optional<DeclaredColor> color;
    std::optional<bool> bold;
    std::optional<bool> outline;
    std::optional<bool> blocking;  // takes the pointer, so nothing beneath reacts
    std::optional<bool> preserveAspect;
    std::string sprite;  // may hold {value} names
    std::string icon;
    std::optional<DeclaredHandler> onClick;
    // What the back key does while this widget is the topmost shown one that says (a popup: close it).
    std::optional<DeclaredHandler> onBack;
    std::optional<int> sortingOrder;
    std::optional<DeclaredGrid> grid;
    std::vector<WidgetDesc> children;
};

struct ScreenLayout {
    std::string file;  // where it was read from, for messages
    std::vector<WidgetDesc> widgets;
};

// Reads a layout. Every problem (not JSON, an unknown field, a value of the wrong type, a repeated name,
// a text missing a language) is added to errors as "file: widget path: what"; the widgets that could be
// read are kept. Returns whether there was none.
bool ParseScreenLayout(const std::string& jsonText, const std::string& file, ScreenLayout& out,
                       std::vector<std::string>& errors);
// The same from a file; a missing file is one error.
bool LoadScreenLayout(const std::string& path, ScreenLayout& out, std::vector<std::string>& errors);
