// Fuzz target: the scenario script reader on any bytes.
#include "FuzzSupport.h"
#include "platform/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScenarioRunner runner;
    runner.LoadText(fuzz::Text(data, size), "fuzz.txt");
    return 0;
}
