// Fuzz target: the unit data reader on any bytes.
#include <string>

#include "FuzzSupport.h"
#include "scenes/FireSupportValues.h"
#include "scenes/UnitTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UnitTable table;
    std::string error;
    if (ParseUnitTable(fuzz::Text(data, size), table, error)) {
        for (const char* kind : {"rifleman", "assault", "machinegunner", "sniper", "tank"}) table.Kind(kind);
        table.ArmyName("british");
        table.Fielded("french");
    }
    // The same file's explosion and fire-support blocks.
    FireSupportTable fire;
    std::string fireError;
    if (ParseFireSupportTable(fuzz::Text(data, size), fire, fireError)) fire.Of(ExplosionSize::Heavy);
    return 0;
}
