// Font resources by name: the faces a text label can ask for, each the file that draws it.
#pragma once
#include <string>

struct FontResource {
    std::string name;
    std::string file;  // empty: the game's bundled face
};
using Font = const FontResource*;

namespace Fonts {
// Makes a face available under a name; a second registration of the name replaces the file.
void Register(const std::string& name, const std::string& file = "");
// The face registered under the name, or nullptr: a label without a face draws with the bundled one.
Font Load(const std::string& name);
}  // namespace Fonts
