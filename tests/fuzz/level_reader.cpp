// Fuzz target: the level data reader on any bytes.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "scenes/LevelDesc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<LevelDesc> levels;
    std::string error;
    ParseLevels(fuzz::Text(data, size), levels, error);
    return 0;
}
