// The registry of named font resources.
#include "platform/Fonts.h"

#include <map>
#include <memory>

namespace {
// Resources stay where they are for the whole run, so labels may keep pointers to them.
std::map<std::string, std::unique_ptr<FontResource>>& Registry() {
    static std::map<std::string, std::unique_ptr<FontResource>> fonts;
    return fonts;
}
}  // namespace

void Fonts::Register(const std::string& name, const std::string& file) {
    auto& slot = Registry()[name];
    if (!slot) slot = std::make_unique<FontResource>();
    slot->name = name;
    slot->file = file;
}

Font Fonts::Load(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}
