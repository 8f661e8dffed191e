// Building a declared screen into UI objects: widget kinds, handlers, colours and values come from a
// table of bindings that is checked against the layout while the screen is built.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ScreenLayout.h"

// Everything a layout may name. A name the layout uses and the bindings lack is an error of the build.
class ScreenBindings {
public:
    // Makes the object of one kind of widget under parent (a canvas's parent is null). The builder then
    // places it and applies the declared properties; the declaration is passed with its texts and
    // sprite names already resolved, for what only the kind understands (an icon).
    using Kind = std::function<GameObject*(Scene&, Transform* parent, const WidgetDesc&)>;

    ScreenBindings& AddKind(const std::string& name, Kind make);
    ScreenBindings& On(const std::string& name, std::function<void()> handler);
    ScreenBindings& On(const std::string& name, std::function<void(int)> handler);
    ScreenBindings& On(const std::string& name, std::function<void(const std::string&)> handler);
    // A handler that only a back action (`onBack`) names. A back action may also name any handler above,
    // but naming one does not stand in for the button that should: a handler above that no button names
    // is still reported.
    ScreenBindings& OnBack(const std::string& name, std::function<void()> handler);
    ScreenBindings& AddColor(const std::string& name, Color c);
    // "{name}" in a text or a sprite name shows this value.
    ScreenBindings& AddValue(const std::string& name, const std::string& value);
    // Which of the declared versions of a text is shown (0 to Languages::kCount - 1).
    int language = 0;
    // The game's text tables: the versions of a text a layout names by key ({"key": NAME}), or nullopt
    // for a key the tables lack (reported as an error of the build). Without it no key resolves.
    std::function<std::optional<DeclaredText>(const std::string& key)> lookUpText;
    // Called for every label built from a translated text (five versions, by key or declared in place),
    // with its versions after "{value}" substitution: where the game installs what keeps the label in
    // the chosen language. The label already shows the version of `language`.
    std::function<void(GameObject* widget, Text* label, const std::array<std::string, Languages::kCount>&)>
        translate;
    // The handlers no button of the screens built with these bindings has named (a button that went
    // missing from a layout leaves its handler here), and the back-only ones no back action named.
    std::vector<std::string> UnusedHandlers() const;

private:
    friend class ScreenBuild;
    std::map<std::string, Kind> kinds_;
    std::map<std::string, std::function<void()>> plain_;
    std::map<std::string, std::function<void(int)>> withInt_;
    std::map<std::string, std::function<void(const std::string&)>> withString_;
    std::map<std::string, std::function<void()>> backOnly_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::string> values_;
    mutable std::set<std::string> used_, usedBack_;
};

// What a build made: its widgets by name, and the problems found. Every problem is also reported as a
// content error when it is found.
class Screen {
public:
    std::string file;
    std::vector<GameObject*> roots;  // the top-level widgets that were built, in order

    // The widget declared under that name, or nullptr.
    GameObject* Find(const std::string& name) const;
    // The widget the game's code needs: its absence is an error.
    GameObject* Require(const std::string& name);
    // A component the game's code needs on a declared widget.
    template <class T>
    T* Require(const std::string& name) {
        GameObject* g = Require(name);
        if (!g) return nullptr;
        T* c = g->GetComponent<T>();
        if (!c) Error(name + ": the game needs a widget of another kind here");
        return c;
    }
    // Builds a copy of a template of this screen under parent, its top widget named name (the template's
    // own name when empty). The copy's widgets are found in the screen returned.
    Screen Instantiate(Scene& scene, const std::string& templateName, Transform* parent,
                       const ScreenBindings& bindings, const std::string& name = "");
    void Error(const std::string& what);
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

private:
    friend class ScreenBuild;
    std::map<std::string, GameObject*> widgets_;
    std::map<std::string, WidgetDesc> templates_;
    std::vector<std::string> errors_;
};

// Builds every widget of the layout under parent, in order (later ones draw above earlier ones), except
// templates, which wait for Screen::Instantiate. Widgets of an unknown kind are left out with their
// children; an unknown handler leaves its button without one.
Screen BuildScreen(Scene& scene, Transform* parent, const ScreenLayout& layout,
                   const ScreenBindings& bindings);
