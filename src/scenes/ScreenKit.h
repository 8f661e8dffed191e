// The game's side of declared screens: the kit's widget kinds and palette as bindings, the chosen
// language, and building a layout of data/ui/ by its name.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/Object.h"
#include "platform/ScreenBuilder.h"

namespace ui {

// The language the player chose ("language" preference: 0 English, 1 Russian, 2 French, 3 Spanish,
// 4 Chinese).
int CurrentLanguage();

// Bindings every screen starts from: the kinds canvas, group, panel, shade, image, frame, text, button
// and iconButton in the kit's look, the palette's colours by name, and the current language.
ScreenBindings ScreenKit();

// The layout file of a screen: data/ui/NAME.json.
std::string ScreenFile(const std::string& name);

// Loads data/ui/NAME.json and builds it under parent (nullptr for a screen that brings its own
// canvases). A file that cannot be read, and everything its build cannot resolve, is reported as a
// content error; the widgets that could be built are there.
Screen BuildScreen(Scene& s, Transform* parent, const std::string& name, const ScreenBindings& b);

// Reports as content errors the handlers that none of the screens built with b named; what names the
// screens they were meant for.
void ReportUnusedHandlers(const ScreenBindings& b, const std::string& what);

// Binds handlers to members of one component through a weak reference: a click after the component is
// gone does nothing.
template <class T>
void BindMethods(ScreenBindings& b, T* target,
                 std::initializer_list<std::pair<const char*, void (T::*)()>> table) {
    Ref<T> ref(target);
    for (const auto& [name, method] : table)
        b.On(name, std::function<void()>([ref, m = method] {
                 if (ref) (ref.get()->*m)();
             }));
}

}  // namespace ui
