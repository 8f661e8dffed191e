// The screen builder: resolves a layout's names against its bindings and makes, places and binds the
// widgets, reporting everything it cannot resolve.
#include "platform/ScreenBuilder.h"

#include "platform/BackHandler.h"
#include "platform/ContentErrors.h"

// Turns a parsed layout into live UI objects by looking its names up in tables the game fills
// beforehand through chained calls. BuildScreen hands the top-level widgets to ScreenBuild, which
// makes each object through its kind, applies the declared properties and handlers, and then goes
// down into the children. Templates are stored in the Screen instead, and Instantiate later sends
// a copy of one down the same path. Problems do not stop the build: they gather in the Screen's
// error list. The build also marks handler names as used inside the bindings, so UnusedHandlers
// means something only after the screens have been built.
ScreenBindings& ScreenBindings::AddKind(const std::string& name, Kind make) {
    kinds_[name] = std::move(make);
    return *this;
}
// The three On overloads fill separate tables, one per argument type, so one name may have a
// handler in each. Registering a name again with the same type replaces the earlier handler.
ScreenBindings& ScreenBindings::On(const std::string& name, std::function<void()> handler) {
    plain_[name] = std::move(handler);
    return *this;
}
ScreenBindings& ScreenBindings::On(const std::string& name, std::function<void(int)> handler) {
    withInt_[name] = std::move(handler);
    return *this;
}
ScreenBindings& ScreenBindings::On(const std::string& name, std::function<void(const std::string&)> handler) {
    withString_[name] = std::move(handler);
    return *this;
}
ScreenBindings& ScreenBindings::OnBack(const std::string& name, std::function<void()> handler) {
    backOnly_[name] = std::move(handler);
    return *this;
}
ScreenBindings& ScreenBindings::AddColor(const std::string& name, Color c) {
    colors_[name] = c;
    return *this;
}
ScreenBindings& ScreenBindings::AddValue(const std::string& name, const std::string& value) {
    values_[name] = value;
    return *this;
}

// Usage is recorded by name alone, so a button that names a handler clears that name from all
// three On tables at once. Back-only handlers are checked against their own set.
std::vector<std::string> ScreenBindings::UnusedHandlers() const {
    std::vector<std::string> out;
    auto collect = [&](const auto& table) {
        for (const auto& entry : table)
            if (!used_.count(entry.first)) out.push_back(entry.first);
    };
    collect(plain_);
    collect(withInt_);
    collect(withString_);
    for (const auto& entry : backOnly_)
        if (!usedBack_.count(entry.first)) out.push_back(entry.first);
    return out;
}

GameObject* Screen::Find(const std::string& name) const {
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

GameObject* Screen::Require(const std::string& name) {
    GameObject* g = Find(name);
    if (!g) Error("no widget '" + name + "', which the game needs");
    return g;
}

void Screen::Error(const std::string& what) {
    // With file "menu.json" and a missing widget "play" this gives "menu.json: no widget 'play',
    // which the game needs". The message is reported first, because the push below moves it away.
    std::string message = file + ": " + what;
    ContentErrors::Report(message);
    errors_.push_back(std::move(message));
}

// Holds the scene, bindings and output screen by reference, so it must not outlive the call that
// creates it. It is a friend of ScreenBindings and Screen because it reads the one's tables and
// fills the other's.
class ScreenBuild {
public:
    ScreenBuild(Scene& scene, const ScreenBindings& b, Screen& out) : scene_(scene), b_(b), out_(out) {}

    void Widget(const WidgetDesc& d, Transform* parent, bool topLevel) {
        // The children of a template are not visited here, so handlers they name count as used
        // only once a copy has been built.
        if (d.isTemplate) {
            out_.templates_[d.name] = d;
            return;
        }
        auto kind = b_.kinds_.find(d.kind);
        if (kind == b_.kinds_.end()) {
            std::string known;
            for (auto& [name, make] : b_.kinds_) known += (known.empty() ? "" : ", ") + name;
            Error(d, "unknown kind '" + d.kind + "' (known: " + known + ")");
            return;
        }
        // The kind receives this copy with its placeholders filled in, while d stays as declared
        // and serves for the path in messages.
        WidgetDesc resolved = d;
        resolved.sprite = Substitute(d, d.sprite);
        resolved.icon = Substitute(d, d.icon);
        std::string shown;
        std::array<std::string, Languages::kCount> versions;
        bool translated = false;
        if (d.text) {
            DeclaredText text = *d.text;
            if (!text.key.empty()) {
                std::optional<DeclaredText> found;
                if (b_.lookUpText) found = b_.lookUpText(text.key);
                if (found) {
                    text = *found;
                    text.translated = true;
                } else {
                    Error(d, "no text '" + text.key + "' in the text tables");
                    text.byLanguage.fill(text.key);  // the key shows where the text is missing
                    // A text given by key arrives marked as translated. Unmarking it keeps
                    // translate from being called for a label that shows a bare key.
                    text.translated = false;
                }
            }
            translated = text.translated;
            // A language outside the range falls back to version 0, which keeps the index into
            // versions valid.
            int language = b_.language >= 0 && b_.language < Languages::kCount ? b_.language : 0;
            for (int l = 0; l < Languages::kCount; ++l)
                versions[size_t(l)] =
                    l == language ? Substitute(d, text.In(l)) : Substitute(d, text.In(l), false);
            shown = versions[size_t(language)];
            resolved.text = text;
            // Whichever language a kind asks for, it gets the version that is shown, already
            // substituted.
            resolved.text->byLanguage.fill(shown);
        }
        GameObject* g = kind->second(scene_, parent, resolved);
        if (!g) {
            Error(d, "its kind '" + d.kind + "' made nothing");
            return;
        }
        out_.widgets_[d.name] = g;
        if (topLevel) out_.roots.push_back(g);
        // A widget whose transform is not a RectTransform keeps the place its kind gave it, and no
        // error is recorded.
        if (auto* r = dynamic_cast<RectTransform*>(g->transform())) {
            r->anchorMin = d.anchorMin;
            r->anchorMax = d.anchorMax;
            r->pivot = d.pivot;
            r->anchoredPosition = d.position;
            r->sizeDelta = d.size;
        }
        // Properties must run before the children are built. It may search below the widget for a
        // label, and at this point it can find only what the kind itself made, not the text of a
        // declared child.
        Text* label = Properties(d, g, shown);
        if (translated && label && b_.translate) b_.translate(g, label, versions);
        for (const WidgetDesc& c : d.children) Widget(c, g->transform(), false);
        // Comes after the children because Grid lays out within the call and can place only what
        // already exists.
        if (d.grid) Grid(*d.grid, g);
        // Hidden only once its children exist, as a panel that is built and then put away.
        if (!d.active) g->SetActive(false);
    }

private:
    void Error(const WidgetDesc& d, const std::string& what) { out_.Error(d.path + ": " + what); }

    // "{name}" shows the bound value; anything else stays as written.
    // A missing value is said once per text: report is false for the versions not shown.
    std::string Substitute(const WidgetDesc& d, const std::string& s, bool report = true) {
        std::string out;
        size_t i = 0;
        while (i < s.size()) {
            size_t open = s.find('{', i);
            size_t close = open == std::string::npos ? open : s.find('}', open);
            // One test covers both a text with no further brace and a brace that is never closed;
            // the rest is then copied unchanged after the loop.
            if (close == std::string::npos) break;
            out.append(s, i, open - i);
            std::string name = s.substr(open + 1, close - open - 1);
            auto v = b_.values_.find(name);
            if (v != b_.values_.end()) {
                out += v->second;
            } else if (report) {
                Error(d, "no value '" + name + "' for \"{" + name + "}\"");
            }
            i = close + 1;
        }
        out.append(s, i, std::string::npos);
        return out;
    }

    // Returns the label that shows the widget's text, if it has one.
    Text* Properties(const WidgetDesc& d, GameObject* g, const std::string& shown) {
        // These fields are optional, and the test is whether they were declared, not their value:
        // "bold": false still sets the label to not bold, while a missing "bold" leaves what the
        // kind chose.
        bool textual = d.text || d.fontSize || d.align || d.bold || d.outline;
        Text* t = nullptr;
        if (textual) {
            // A label of its own, or the label inside it (a button's caption).
            t = g->GetComponent<Text>();
            if (!t) t = g->GetComponentInChildren<Text>(true);
            if (!t) {
                Error(d, "a '" + d.kind + "' shows no text");
            } else {
                if (d.text) t->text = shown;
                if (d.fontSize) t->fontSize = *d.fontSize;
                if (d.align) t->alignment = *d.align;
                if (d.bold) t->bold = *d.bold;
                if (d.outline) t->outline = *d.outline;
            }
        }
        if (d.color || d.blocking) {
            Graphic* graphic = g->GetComponent<Graphic>();
            if (!graphic) {
                Error(d, "a '" + d.kind + "' has no colour of its own");
            } else {
                // The present colour goes in as the fallback, so an unknown palette name leaves
                // the graphic as it was.
                if (d.color) graphic->color = Colour(d, *d.color, graphic->color);
                if (d.blocking) graphic->raycastTarget = *d.blocking;
            }
        }
        if (d.preserveAspect) {
            if (auto* img = g->GetComponent<Image>())
                img->preserveAspect = *d.preserveAspect;
            else
                Error(d, "a '" + d.kind + "' is no picture to keep the aspect of");
        }
        if (d.sortingOrder) {
            if (auto* c = g->GetComponent<Canvas>())
                c->sortingOrder = *d.sortingOrder;
            else
                Error(d, "\"sortingOrder\" belongs to a canvas");
        }
        if (d.onClick) Bind(d, g, *d.onClick);
        if (d.onBack) BindBack(d, g, *d.onBack);
        return t;
    }

    // Laid out at once, so the children stand in their cells before the first frame.
    void Grid(const DeclaredGrid& d, GameObject* g) {
        auto* grid = g->AddComponent<GridLayoutGroup>();
        grid->cellSize = d.cell;
        grid->spacing = d.spacing;
        grid->paddingLeft = d.left;
        grid->paddingRight = d.right;
        grid->paddingTop = d.top;
        grid->paddingBottom = d.bottom;
        grid->constraintCount = d.columns;
        grid->resizeContentHeight = false;  // the declared size stands
        // Runs last because the layout depends on the settings above.
        grid->Layout();
    }

    Color Colour(const WidgetDesc& d, const DeclaredColor& c, Color current) {
        if (c.name.empty()) return c.value;
        auto it = b_.colors_.find(c.name);
        if (it != b_.colors_.end()) return it->second;
        Error(d, "unknown colour '" + c.name + "'");
        return current;
    }

    void Bind(const WidgetDesc& d, GameObject* g, const DeclaredHandler& h) {
        auto* button = g->GetComponent<Button>();
        if (!button) {
            Error(d, "a '" + d.kind + "' is no button, so it takes no \"onClick\"");
            return;
        }
        // Marked before Resolve, so a button that names a handler with the wrong argument is
        // reported for that and not also as an unused handler.
        b_.used_.insert(h.name);
        if (std::function<void()> f = Resolve(d, h)) button->AddListener(std::move(f));
    }

    void BindBack(const WidgetDesc& d, GameObject* g, const DeclaredHandler& h) {
        auto backOnly = b_.backOnly_.find(h.name);
        std::function<void()> f;
        // A back-only handler takes no argument and wins over an On handler of the same name.
        // Otherwise Resolve searches the On tables, and used_ is left alone because only buttons
        // count there.
        if (backOnly != b_.backOnly_.end() && h.argument == DeclaredHandler::Argument::None) {
            b_.usedBack_.insert(h.name);
            f = backOnly->second;
        } else {
            f = Resolve(d, h);
        }
        // The component is added only when there is something to call, since Resolve returns an
        // empty function after reporting a problem.
        if (f) g->AddComponent<BackHandler>()->onBack = std::move(f);
    }

    // The handler with its argument bound, or empty (and said) when the bindings have none that fits.
    std::function<void()> Resolve(const WidgetDesc& d, const DeclaredHandler& h) {
        using Arg = DeclaredHandler::Argument;
        auto plain = b_.plain_.find(h.name);
        auto withInt = b_.withInt_.find(h.name);
        auto withString = b_.withString_.find(h.name);
        // The declared argument has to match the table: "buy" with argument 2 finds only an int
        // handler and becomes a call of f(2). The lambdas below copy both the function and the
        // value, so the listener does not depend on the layout or the bindings staying alive.
        if (h.argument == Arg::None && plain != b_.plain_.end()) return plain->second;
        if (h.argument == Arg::Int && withInt != b_.withInt_.end())
            return [f = withInt->second, v = h.intArgument] { f(v); };
        if (h.argument == Arg::String && withString != b_.withString_.end())
            return [f = withString->second, v = h.stringArgument] { f(v); };
        // Reached when no handler fits. The message describes the first table that has the name,
        // so a plain handler given argument 2 is reported as taking no argument.
        if (plain != b_.plain_.end())
            Error(d, "the handler '" + h.name + "' takes no argument");
        else if (withInt != b_.withInt_.end())
            Error(d, "the handler '" + h.name + "' takes a whole-number argument");
        else if (withString != b_.withString_.end())
            Error(d, "the handler '" + h.name + "' takes a string argument");
        else
            Error(d, "unknown handler '" + h.name + "'");
        return nullptr;
    }

    Scene& scene_;
    const ScreenBindings& b_;
    Screen& out_;
};

Screen BuildScreen(Scene& scene, Transform* parent, const ScreenLayout& layout,
                   const ScreenBindings& bindings) {
    Screen out;
    out.file = layout.file;
    ScreenBuild build(scene, bindings, out);
    for (const WidgetDesc& d : layout.widgets) build.Widget(d, parent, true);
    return out;
}

Screen Screen::Instantiate(Scene& scene, const std::string& templateName, Transform* parent,
                           const ScreenBindings& bindings, const std::string& name) {
    Screen out;
    out.file = file;
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        // Recorded in this screen, not in the empty one that is returned, so a caller has to look
        // for the problem here.
        Error("no template '" + templateName + "'");
        return out;
    }
    WidgetDesc d = it->second;
    // With the flag still set, Widget would store the copy as a template again instead of building
    // it.
    d.isTemplate = false;
    // Only the top widget is renamed. The children keep their names, which do not clash between
    // copies because each copy has a Screen of its own.
    if (!name.empty()) d.name = name;
    ScreenBuild(scene, bindings, out).Widget(d, parent, true);
    // The copy's own problems are this screen's too.
    errors_.insert(errors_.end(), out.errors_.begin(), out.errors_.end());
    return out;
}
