// The firestep command line: the table of flags, their help text and strict reading of every value.
#pragma once
#include <cstdint>
#include <string>

struct Options {
    bool headless = false, offscreen = false, quiet = false;
    int scene = 0;
    bool hasScene = false;  // --scene, --demo or --showcase was given
    std::string scenario, dataDir, screenshot;
    std::string record;        // write the game as a scenario script to this file
    std::string autoplay;      // the automatic player's policy; empty: a person plays
    std::string campaign;      // with autoplay: every level of this campaign instead of --scene
    std::string openLevel;     // a file holding a level-data string, opened in the editor battlefield
    bool play = false;         // with openLevel: the battle starts at once
    long long extraFunds = 0;  // with autoplay: funds added at the start of every level
    long long country = -1;    // with autoplay in survival: the player's country; -1: the stored one
    bool weapons = false;      // with autoplay in survival: buys, carries and fires the player's own gun
    bool veteran = false;      // with autoplay in survival: every campaign's new units announced
    bool hasSeed = false;
    std::uint64_t seed = 0;
    long long frames = -1;        // -1: no limit
    double seconds = -1, at = 1;  // game-time seconds; -1: no limit
};

namespace CommandLine {

// What reading the command line decided: run the game, or leave at once with exitCode (0 after --help,
// 2 after a mistake, which has been explained on stderr).
struct Outcome {
    bool run = true;
    int exitCode = 0;
};
Outcome Parse(int argc, char** argv, Options& options);
std::string HelpText();

// Strict readers of one value: the whole text must be the number and lie within [lo, hi]; there is no
// rounding, wrapping or clamping. Each returns false and leaves out alone otherwise.
bool ReadWhole(const std::string& text, long long lo, long long hi, long long& out);
bool ReadUnsigned(const std::string& text, std::uint64_t& out);
bool ReadFinite(const std::string& text, double lo, double hi, double& out);

}  // namespace CommandLine
