// Fuzz target: the level-data string of the save slots and online levels, read and written back.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "editor/LevelDataString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::string error;
    auto settings = level_data::ReadSettings(text, &error);
    level_data::FieldFromEnd(text, 3);
    level_data::FieldFromEnd(text, 2);
    auto objects = level_data::ReadObjects(text);
    // What was read is written again as the editor would save it, and reads back as the same objects
    // once rounded: a level survives being saved again.
    const std::string again = level_data::WritePlain(settings.value_or(LevelSettings{}), objects);
    auto reread = level_data::ReadObjects(again);
    if (reread.size() != objects.size()) std::abort();
    for (size_t i = 0; i < objects.size(); ++i)
        if (reread[i].templateIndex != objects[i].templateIndex ||
            level_data::FormatCoordinate(reread[i].x) != level_data::FormatCoordinate(objects[i].x))
            std::abort();
    if (settings && level_data::ReadSettings(again) != settings) std::abort();
    return 0;
}
