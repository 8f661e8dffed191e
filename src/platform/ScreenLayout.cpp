// Reading layout files: strict about names and types, so a typo in a screen is a message, not a widget
// that silently keeps its default.
#include "platform/ScreenLayout.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/ProcessState.h"

namespace {
using nlohmann::json;

// Turns the JSON text of a layout into a ScreenLayout, a tree of widget descriptions. A Reader
// walks the tree, with Widgets and Widget calling each other for nested children, and adds a
// message with file and widget path for what it rejects; it then goes on, so one pass can show
// many mistakes. Kinds, colours, text keys and handlers stay plain names here and are resolved
// when the screen is built. LoadScreenLayout adds a cache by path in front of ParseScreenLayout
// and gives back the stored result, errors included, while the file's text is unchanged.
struct NamedPoint {
    const char* name;
    Vector2 point;
};
// Anchors, pivots and text alignments share these names.
constexpr NamedPoint kPoints[] = {
    {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
    {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
    {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}},
};
// Must keep the order of kPoints, because "align" finds its index there and uses it here:
// "bottom-left" is entry 6 in both and gives LowerLeft. A name added to one table needs its
// partner at the same position in the other.
constexpr TextAnchor kAlignments[] = {
    TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
    TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
    TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight,
};

std::string PointNames() {
    std::string s;
    for (const NamedPoint& p : kPoints) s += std::string(s.empty() ? "" : ", ") + p.name;
    return s;
}

// One Reader serves one file: names_ collects widget names over the whole tree, so a name repeated
// at another depth is noticed too.
class Reader {
public:
    Reader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    // An empty where leaves its part out. With a path the result reads "menu.json: panel/play: no
    // "kind"".
    void Error(const std::string& where, const std::string& what) {
        errors_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    void Widgets(const json& list, const std::string& parentPath, std::vector<WidgetDesc>& out) {
        if (!list.is_array()) {
            Error(parentPath, "\"widgets\" and \"children\" are lists of widgets");
            return;
        }
        // A bad entry is reported and skipped while its siblings are still read, so the list keeps
        // its order without the rejected ones.
        for (const json& w : list) {
            if (!w.is_object()) {
                Error(parentPath, "a widget is an object with at least \"name\" and \"kind\"");
                continue;
            }
            WidgetDesc d;
            if (Widget(w, parentPath, d)) out.push_back(std::move(d));
        }
    }

private:
    // Returns false only when the name or kind is missing or unusable, and the widget is then
    // dropped before its children are read. A bad value in another field is reported, but the
    // widget stays.
    bool Widget(const json& w, const std::string& parentPath, WidgetDesc& d) {
        auto name = w.find("name");
        if (name == w.end() || !name->is_string() || name->get<std::string>().empty()) {
            Error(parentPath, "a widget without a \"name\"");
            return false;
        }
        d.name = name->get<std::string>();
        // A "play" inside "panel" gets the path "panel/play"; at the top level the path is the
        // name alone.
        d.path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
        // Scenario scripts and the game's code find widgets by name, so one name means one widget.
        if (!names_.insert(d.name).second) Error(d.path, "the name '" + d.name + "' is used twice");
        auto kind = w.find("kind");
        if (kind == w.end() || !kind->is_string()) {
            Error(d.path, "no \"kind\"");
            return false;
        }
        d.kind = kind->get<std::string>();

        // These record what was declared, because the defaults for pivot and size depend on
        // several fields and can be settled only after the loop has seen them all.
        bool stretched = false, pivotGiven = false, sizeGiven = false;
        // The library's default object keeps its keys sorted, so fields arrive in alphabetical
        // order and not as written. "anchor" therefore comes before "anchorMax" and "anchorMin",
        // which override it when both are given.
        for (auto it = w.begin(); it != w.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            const std::string& at = d.path;
            if (key == "name" || key == "kind") continue;
            if (key == "anchor") {
                // "fill" is tested before Point because it names an area with two different
                // corners, which kPoints cannot express.
                if (v.is_string() && v.get<std::string>() == "fill") {
                    d.anchorMin = {0, 0};
                    d.anchorMax = {1, 1};
                    stretched = true;
                } else if (auto p = Point(v, at, key)) {
                    // Equal corners make the anchor a single point: "top" sets both to {0.5, 1}.
                    d.anchorMin = d.anchorMax = *p;
                }
            } else if (key == "anchorMin" || key == "anchorMax") {
                if (auto p = Pair(v, at, key)) (key == "anchorMin" ? d.anchorMin : d.anchorMax) = *p;
                stretched = true;
            } else if (key == "pivot") {
                if (auto p = Point(v, at, key)) d.pivot = *p;
                pivotGiven = true;
            } else if (key == "position") {
                if (auto p = Pair(v, at, key)) d.position = *p;
            } else if (key == "size") {
                if (auto p = Pair(v, at, key)) d.size = *p;
                sizeGiven = true;
            } else if (key == "active") {
                Bool(v, at, key, d.active);
            } else if (key == "template") {
                Bool(v, at, key, d.isTemplate);
            } else if (key == "text") {
                d.text = Text(v, at);
            } else if (key == "fontSize") {
                // The type test comes first, so 24 is accepted while 24.5 and "24" are refused
                // without a conversion.
                if (v.is_number_integer() && v.get<int>() > 0)
                    d.fontSize = v.get<int>();
                else
                    Error(at, "\"fontSize\" is a whole number above 0");
            } else if (key == "align") {
                if (auto p = PointIndex(v, at, key)) d.align = kAlignments[*p];
            } else if (key == "color") {
                d.color = Colour(v, at);
            } else if (key == "bold" || key == "outline" || key == "blocking" || key == "preserveAspect") {
                // Read into a local so that the optional field is set only from a real boolean. An
                // unset field later leaves the kind's own setting alone, which is not the same as
                // false.
                bool b = false;
                if (Bool(v, at, key, b)) {
                    if (key == "bold") d.bold = b;
                    if (key == "outline") d.outline = b;
                    if (key == "blocking") d.blocking = b;
                    if (key == "preserveAspect") d.preserveAspect = b;
                }
            } else if (key == "sprite" || key == "icon") {
                if (v.is_string())
                    (key == "sprite" ? d.sprite : d.icon) = v.get<std::string>();
                else
                    Error(at, "\"" + key + "\" is the name of a sprite");
            } else if (key == "onClick") {
                d.onClick = Handler(v, at, key);
            } else if (key == "onBack") {
                d.onBack = Handler(v, at, key);
            } else if (key == "sortingOrder") {
                if (v.is_number_integer())
                    d.sortingOrder = v.get<int>();
                else
                    Error(at, "\"sortingOrder\" is a whole number");
            } else if (key == "grid") {
                d.grid = Grid(v, at);
            } else if (key == "children") {
                // Passing this widget's path down gives messages about nested widgets their full
                // location.
                Widgets(v, d.path, d.children);
            } else {
                Error(at, "unknown field \"" + key + "\"");
            }
        }
        // Anchor "top-right" without a pivot gives the pivot {1, 1}, while "fill" gives {0.5,
        // 0.5}.
        if (!pivotGiven) {
            // A widget hangs from the point it is anchored at; a stretched one is centred.
            d.pivot = stretched ? Vector2{0.5f, 0.5f} : d.anchorMin;
        }
        // The builder copies size into sizeDelta, so a stretched widget without a declared size
        // gets zero there and not the default of WidgetDesc.
        if (stretched && !sizeGiven) d.size = {0, 0};
        return true;
    }

    // Leaves out untouched on a wrong type, so a bad "active" or "template" keeps its default.
    bool Bool(const json& v, const std::string& at, const std::string& key, bool& out) {
        if (!v.is_boolean()) {
            Error(at, "\"" + key + "\" is true or false");
            return false;
        }
        out = v.get<bool>();
        return true;
    }

    std::optional<Vector2> Pair(const json& v, const std::string& at, const std::string& key) {
        // The size is tested before the elements, since indexing a constant array past its end is
        // undefined. Whole numbers pass as well, so [10, -20.5] is a valid pair.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Error(at, "\"" + key + "\" is a pair of numbers [x, y]");
            return std::nullopt;
        }
        return Vector2{v[0].get<float>(), v[1].get<float>()};
    }

    // Returns the index rather than the point because "align" needs it to look into kAlignments. A
    // value that is not a string falls through to the same message as an unknown name.
    std::optional<size_t> PointIndex(const json& v, const std::string& at, const std::string& key) {
        if (v.is_string())
            for (size_t i = 0; i < std::size(kPoints); ++i)
                if (v.get<std::string>() == kPoints[i].name) return i;
        Error(at, "\"" + key + "\" is one of " + PointNames());
        return std::nullopt;
    }

    // Accepts a free pair such as [0.25, 1] as well as a name, so anchors and pivots are not
    // limited to the nine named points.
    std::optional<Vector2> Point(const json& v, const std::string& at, const std::string& key) {
        if (v.is_array()) return Pair(v, at, key);
        if (auto i = PointIndex(v, at, key)) return kPoints[*i].point;
        return std::nullopt;
    }

    std::optional<DeclaredText> Text(const json& v, const std::string& at) {
        DeclaredText t;
        if (v.is_string()) {
            // A plain string stands for all languages, so whichever version is asked for, In
            // returns the same text.
            t.byLanguage.fill(v.get<std::string>());
            return t;
        }
        if (!v.is_object()) {
            Error(at, "\"text\" is a string, an object with a string per language or {\"key\": NAME}");
            return std::nullopt;
        }
        // Holds for both object forms, by key and by language, and is what makes the builder call
        // translate for the label.
        t.translated = true;
        if (v.contains("key")) {
            // A key excludes versions written in place, so an object with both is refused. The key
            // is not looked up here; the versions stay empty until the builder asks lookUpText.
            if (v.size() != 1 || !v["key"].is_string() || v["key"].get<std::string>().empty()) {
                Error(at, "a \"text\" given by key is {\"key\": NAME} and nothing else");
                return std::nullopt;
            }
            t.key = v["key"].get<std::string>();
            return t;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            size_t lang = 0;
            while (lang < Languages::kCodes.size() && it.key() != Languages::kCodes[lang]) ++lang;
            // The search stops at the size of kCodes when no code matches, which would be an
            // invalid index below.
            if (lang == Languages::kCodes.size()) {
                Error(at, "\"text\" has an unknown language \"" + it.key() + "\"");
                continue;
            }
            if (!it.value().is_string()) {
                Error(at, "the \"" + it.key() + "\" text is not a string");
                continue;
            }
            t.byLanguage[lang] = it.value().get<std::string>();
        }
        // contains() is also true for a version of the wrong type, so that one gets its own
        // message from the loop above and is not reported as lacking too.
        for (size_t lang = 0; lang < Languages::kCodes.size(); ++lang)
            if (!v.contains(Languages::kCodes[lang]))
                Error(at, std::string("\"text\" lacks its \"") + Languages::kCodes[lang] + "\" version");
        return t;
    }

    std::optional<DeclaredColor> Colour(const json& v, const std::string& at) {
        DeclaredColor c;
        if (v.is_string()) {
            c.name = v.get<std::string>();
            return c;
        }
        bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
        // Stops at the first element that is not a number, and does not run at all when the length
        // is wrong.
        for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
        if (!ok) {
            Error(at, "\"color\" is a palette name or [red, green, blue] or [red, green, blue, alpha]");
            return std::nullopt;
        }
        // Alpha is 1 when three numbers are given: [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
        c.value = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                   v.size() == 4 ? v[3].get<float>() : 1};
        return c;
    }

    std::optional<DeclaredHandler> Handler(const json& v, const std::string& at, const std::string& key) {
        DeclaredHandler h;
        if (v.is_string()) {
            h.name = v.get<std::string>();
            return h;
        }
        // find is called only on an object. For other types the end iterator takes its place, and
        // the test below returns before name is dereferenced.
        auto name = v.is_object() ? v.find("handler") : v.end();
        if (!v.is_object() || name == v.end() || !name->is_string()) {
            Error(at, "\"" + key + "\" is a handler name or {\"handler\": NAME, \"argument\": VALUE}");
            return std::nullopt;
        }
        h.name = name->get<std::string>();
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "handler") continue;
            if (it.key() != "argument") {
                Error(at, "unknown field \"" + it.key() + "\" in \"" + key + "\"");
            } else if (it.value().is_number_integer()) {
                // The JSON type chooses the kind of handler the builder looks for: 3 asks for one
                // that takes an int, "3" for one that takes a string, and 3.5 is refused.
                h.argument = DeclaredHandler::Argument::Int;
                h.intArgument = it.value().get<int>();
            } else if (it.value().is_string()) {
                h.argument = DeclaredHandler::Argument::String;
                h.stringArgument = it.value().get<std::string>();
            } else {
                Error(at, "a handler's \"argument\" is a whole number or a string");
            }
        }
        // Returned even when the argument was bad, so the name is kept and the builder treats the
        // handler as having no argument given.
        return h;
    }

    std::optional<DeclaredGrid> Grid(const json& v, const std::string& at) {
        if (!v.is_object()) {
            Error(at, "\"grid\" is an object");
            return std::nullopt;
        }
        DeclaredGrid g;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const json& x = it.value();
            if (key == "cell" || key == "spacing") {
                if (auto p = Pair(x, at, "grid " + key)) (key == "cell" ? g.cell : g.spacing) = *p;
            } else if (key == "columns") {
                // Zero is allowed and means as many columns as fit. A negative or fractional count
                // is reported and leaves the default in place.
                if (x.is_number_integer() && x.get<int>() >= 0)
                    g.columns = x.get<int>();
                else
                    Error(at, "\"grid columns\" is a whole number, 0 for as many as fit");
            } else if (key == "left" || key == "right" || key == "top" || key == "bottom") {
                if (!x.is_number()) {
                    Error(at, "\"grid " + key + "\" is a number");
                    continue;
                }
                float p = x.get<float>();
                (key == "left" ? g.left : key == "right" ? g.right : key == "top" ? g.top : g.bottom) = p;
            } else {
                Error(at, "unknown field \"" + key + "\" in \"grid\"");
            }
        }
        return g;
    }

    // A reference, so the string given to the constructor has to live as long as the Reader.
    const std::string& file_;
    std::vector<std::string>& errors_;
    std::set<std::string> names_;
};
}  // namespace

const std::string& DeclaredText::In(int language) const {
    // An index outside the range, such as -1, gives the first version instead of reading past the
    // array.
    if (language < 0 || language >= Languages::kCount) return byLanguage[0];
    return byLanguage[size_t(language)];
}

bool ParseScreenLayout(const std::string& jsonText, const std::string& file, ScreenLayout& out,
                       std::vector<std::string>& errors) {
    // Cleared first because the cache passes in a layout it has already filled, and nothing of the
    // earlier reading may remain.
    out = ScreenLayout{};
    out.file = file;
    // The caller's list may already hold messages from other files, so success means that this
    // call added none: 2 before and 2 after is true, 2 and 3 is false.
    size_t before = errors.size();
    Reader r(file, errors);
    json root;
    // Only syntax errors are caught here. A get of the wrong type throws another exception, which
    // is why the Reader tests the type before it converts a value.
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        // The library's message names the line and column.
        r.Error("", std::string("not valid JSON (") + e.what() + ")");
        return false;
    }
    if (!root.is_object()) {
        r.Error("", "a layout is an object with a \"widgets\" list");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "widgets") r.Error("", "unknown field \"" + it.key() + "\"");
    auto widgets = root.find("widgets");
    if (widgets == root.end()) {
        r.Error("", "no \"widgets\" list");
        return false;
    }
    // The widgets that could be read stay in out even when the result is false, so a caller can
    // still build part of a faulty screen.
    r.Widgets(*widgets, "", out.widgets);
    return errors.size() == before;
}

namespace {
// What a layout file held when it was last read, and what reading it gave.
struct ReadLayout {
    std::string text;
    ScreenLayout layout;
    // Kept beside the layout so that a cached file with mistakes reports them again on later
    // loads.
    std::vector<std::string> errors;
    bool ok = false;
};

// Every scene builds its screens again, and parsing is most of that: a layout read before is taken as it
// was while its file holds the same bytes. Keyed by content, so an edited file is read anew.
std::unordered_map<std::string, ReadLayout>& ReadLayouts() {
    static std::unordered_map<std::string, ReadLayout> read;
    return read;
}
// The constant itself is not read; its initialiser registers, at program start, the function that
// empties the cache.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("screen layouts", [] { ReadLayouts().clear(); });
}  // namespace

bool LoadScreenLayout(const std::string& path, ScreenLayout& out, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        out = ScreenLayout{};
        out.file = path;
        errors.push_back(path + ": no such layout file");
        return false;
    }
    // The file is read in full on each call, since its text decides whether the cache still holds;
    // only the parsing is saved.
    std::stringstream text;
    text << in.rdbuf();
    ReadLayout& read = ReadLayouts()[path];
    // A new entry has an empty text, which would equal that of an empty file, and the missing
    // layout would then pass as already read. ParseScreenLayout sets layout.file before it parses,
    // so an empty name there marks an entry that was never read.
    if (read.text != text.str() || read.layout.file.empty()) {
        read.text = text.str();
        // ParseScreenLayout only adds to the list, so messages about the earlier text would
        // otherwise remain.
        read.errors.clear();
        read.ok = ParseScreenLayout(read.text, path, read.layout, read.errors);
    }
    // A layout's problems are said every time it is built, as they were when each build parsed it.
    out = read.layout;
    errors.insert(errors.end(), read.errors.begin(), read.errors.end());
    return read.ok;
}
