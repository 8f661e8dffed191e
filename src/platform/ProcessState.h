// The process-wide state of the engine and of the game, put back as a new process starts with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ProcessState {
// Puts back every process-wide field: the scenes are closed and the frame hooks cleared, then time,
// input, the pointer's UI state, the random generator (seeded with `seed`), an empty preferences store in
// memory, the silent mixer at full volume, the content errors and the analytics events sent, and last
// every field that a game module registered. Tests call
// it before and after each case; nothing in a running game needs it.
void Reset(uint64_t seed);
// The same, but leaves the registered resets named in `keep` out (state that is known not to have changed
// and costs to rebuild, such as the loaded level data between fuzz inputs).
void Reset(uint64_t seed, const std::vector<std::string>& keep);

// Registers how a module puts its own process-wide fields back (`what` names them). Call it from a
// static initialiser in the .cpp that defines those fields (never inline in a header): whatever uses a
// field then links that file, and with it the reset. Returns true, to initialise that static with.
bool Register(const char* what, void (*reset)());

// The names of the registered resets, in registration order (for the test that none is lost).
std::vector<std::string> Registered();
}  // namespace ProcessState
