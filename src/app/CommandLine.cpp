// Strict command-line parsing: one table of flags, each with its help line and the reader of its value.
#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "app/AutoPlayer.h"
#include "app/DemoScene.h"
#include "battle/Vocabulary.h"

namespace {

// Turns the command line into an Options record, or into a message and a stop. Parse walks the
// arguments from left to right, finds each flag in the one static table, and lets that entry write
// its setting straight into the Options. The same table produces the help text, so a new entry
// shows up in both places. After the last argument CheckTogether judges the combinations, which is
// why the order of the flags doesn't matter there. The number readers take the text whole or not
// at all, and leave their output untouched when they refuse it.
constexpr int kShowcaseScene = 500;
// Seconds of game time; a limit beyond this is a typo, not a wish to run for weeks.
constexpr double kMaxSeconds = 1e7;
constexpr long long kMaxFrames = 1'000'000'000'000LL;  // frames; the same, at 60 frames a second
constexpr long long kMaxExtraFunds = 1'000'000;        // funds; more than any level could spend

// A flag's reader returns "" when the value was taken, or what the value must be.
using Reader = std::function<std::string(Options&, const std::string&)>;

// An entry fills in either read or set, and value decides which one Parse calls. An entry with a
// placeholder but no read, or with neither placeholder nor set, would make Parse call an empty
// std::function, which throws.
struct Flag {
    const char* name;
    const char* value;  // the placeholder in the help text; nullptr for a flag without a value
    const char* help;
    Reader read;                        // for a flag with a value
    std::function<void(Options&)> set;  // for a flag without one
};

// Passes the range on to ReadWhole and words the same range for the error. With 0 and 6, the text
// "7" gives "a whole number from 0 to 6", which Parse puts after "needs".
std::string WholeIn(long long lo, long long hi, long long& out, const std::string& text) {
    if (CommandLine::ReadWhole(text, lo, hi, out)) return {};
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

std::string SecondsIn(double& out, const std::string& text) {
    if (CommandLine::ReadFinite(text, 0, kMaxSeconds, out)) return {};
    // The cast makes the limit print as 10000000; to_string on the double would add six decimals.
    return "a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds));
}

// The table is built on the first call and lives until the program ends, so the pointers Find
// returns stay valid. The order of the entries is the order of the help text.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless",
         nullptr,
         "run without a window at a fixed 1/60 s frame time, as fast as possible",
         {},
         [](Options& o) { o.headless = true; }},
        {"--offscreen",
         nullptr,
         "with --headless: render frames offscreen (screenshots need this)",
         {},
         [](Options& o) { o.offscreen = true; }},
        {"--scene",
         "N",
         "start in scene N (default 0, the main menu)",
         [](Options& o, const std::string& v) {
             // WholeIn writes a long long, so the number lands here first; the INT_MAX bound then
             // makes the cast to int lossless.
             long long n = 0;
             std::string need = WholeIn(0, INT_MAX, n, v);
             if (need.empty()) {
                 o.scene = static_cast<int>(n);
                 // Tells "--scene 0" apart from no scene flag at all; CheckTogether relies on it
                 // to refuse a scene beside --open-level.
                 o.hasScene = true;
             }
             return need;
         },
         {}},
        {"--demo",
         nullptr,
         "start in the engine demonstration scene",
         {},
         [](Options& o) {
             o.scene = kEngineDemoScene;
             // Counts as choosing a scene, just as --scene does. When several scene flags are
             // given, the last one sets the scene.
             o.hasScene = true;
         }},
        {"--showcase",
         nullptr,
         "start in the showcase of every sprite, animation and widget",
         {},
         [](Options& o) {
             o.scene = kShowcaseScene;
             o.hasScene = true;
         }},
        {"--scenario",
         "FILE",
         "run a scenario script (see docs/scenario.md); exits 1 when a check fails",
         [](Options& o, const std::string& v) {
             o.scenario = v;
             return std::string();
         },
         {}},
        {"--record",
         "FILE",
         "record the game (seed, preferences, every input) as a scenario script that replays it",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("a file name");
             o.record = v;
             return std::string();
         },
         {}},
        {"--seed",
         "N",
         "seed the random draws so a run repeats exactly",
         [](Options& o, const std::string& v) {
             // The largest seed is 2^64 - 1, which doesn't fit the long long of WholeIn, so seeds
             // have their own reader.
             if (!CommandLine::ReadUnsigned(v, o.seed))
                 return std::string("a whole number from 0 to 18446744073709551615");
             // Zero is a valid seed, so the number alone couldn't show that one was given.
             o.hasSeed = true;
             return std::string();
         },
         {}},
        {"--data-dir",
         "DIR",
         "keep preferences in DIR instead of the user's data directory",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("a directory");
             o.dataDir = v;
             return std::string();
         },
         {}},
        {"--frames",
         "N",
         "stop after N frames (when no scenario ends the run)",
         [](Options& o, const std::string& v) { return WholeIn(0, kMaxFrames, o.frames, v); },
         {}},
        {"--seconds",
         "S",
         "stop after S seconds of game time (when no scenario ends the run)",
         [](Options& o, const std::string& v) { return SecondsIn(o.seconds, v); },
         {}},
        {"--screenshot",
         "FILE",
         "write a PNG of the frame at --at seconds (default 1) of game time",
         [](Options& o, const std::string& v) {
             o.screenshot = v;
             return std::string();
         },
         {}},
        {"--at",
         "S",
         "when to take --screenshot",
         [](Options& o, const std::string& v) { return SecondsIn(o.at, v); },
         {}},
        {"--autoplay",
         "POLICY",
         "play the --scene level (or every level of --campaign) by itself and print one JSON line per level; "
         "POLICY is idle or greedy",
         [](Options& o, const std::string& v) {
             // Parsed just to check the spelling; the policy is kept as its name, and
             // CheckTogether takes an empty name to mean no automatic play.
             AutoPlayer::Policy p;
             if (!AutoPlayer::ParsePolicy(v, p)) return std::string("idle or greedy");
             o.autoplay = v;
             return std::string();
         },
         {}},
        {"--campaign",
         "NAME",
         "with --autoplay: every level of the campaign NAME (British, German, ...) in order",
         [](Options& o, const std::string& v) {
             // An empty name would look to CheckTogether as if the flag had not been given, so it
             // is refused here. Whether a campaign of that name exists is not checked at this
             // point.
             if (v.empty()) return std::string("a campaign name");
             o.campaign = v;
             return std::string();
         },
         {}},
        {"--extra-funds",
         "N",
         "with --autoplay: N more funds at the start of every level, to show that a hard level can be won",
         [](Options& o, const std::string& v) { return WholeIn(0, kMaxExtraFunds, o.extraFunds, v); },
         {}},
        {"--country",
         "N",
         "with --autoplay --scene 173: survival as player country N (0 British ... 6 White Army), chosen as "
         "the survival menu's button would",
         [](Options& o, const std::string& v) { return WholeIn(0, kPlayerCountryCount - 1, o.country, v); },
         {}},
        {"--veteran",
         nullptr,
         "with --autoplay --scene 173: as a player who has seen every campaign's new units, so that "
         "survival offers them all",
         {},
         [](Options& o) { o.veteran = true; }},
        {"--weapons",
         nullptr,
         "with --autoplay --scene 173: also buys the dearest gun the survival points pay for and fires it at "
         "the nearest enemy in view",
         {},
         [](Options& o) { o.weapons = true; }},
        {"--open-level",
         "FILE",
         "open the editor's level in FILE (a level-data string, see docs/levels.md) in the editor "
         "battlefield, "
         "ready to play",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("a file name");
             o.openLevel = v;
             return std::string();
         },
         {}},
        {"--play",
         nullptr,
         "with --open-level: start its battle at once (with --autoplay, played by itself)",
         {},
         [](Options& o) { o.play = true; }},
        {"--quiet", nullptr, "fewer log lines", {}, [](Options& o) { o.quiet = true; }},
    };
    return flags;
}

// The whole argument must match a name exactly, so "--scene=3" is not found; the value has to be
// the next argument. Returns nullptr for an unknown name.
const Flag* Find(const std::string& name) {
    for (const Flag& f : Flags())
        if (name == f.name) return &f;
    return nullptr;
}

// Settings that can only be judged once every flag is read, and before anything runs.
std::string CheckTogether(const Options& o) {
    if (!o.campaign.empty() && o.autoplay.empty()) return "--campaign needs --autoplay";
    if (o.extraFunds > 0 && o.autoplay.empty()) return "--extra-funds needs --autoplay";
    // Country 0 is a real choice, so the test is for zero or more, and a negative number stands
    // for not chosen. A campaign is ruled out as well, since it plays its own levels instead of
    // the one scene.
    if ((o.country >= 0 || o.veteran || o.weapons) &&
        (o.autoplay.empty() || o.scene != Scenes::Survival || !o.campaign.empty()))
        return "--country, --veteran and --weapons need --autoplay --scene 173";
    if (o.play && o.openLevel.empty()) return "--play needs --open-level";
    if (!o.openLevel.empty()) {
        // This also catches --demo and --showcase, which set hasScene too.
        if (o.hasScene)
            return "--open-level opens the editor battlefield; it cannot be combined with another scene";
        if (!o.campaign.empty()) return "--open-level and --campaign cannot be combined";
        // A recording holds the preferences and the input, not the file, so its replay would open another
        // level.
        if (!o.record.empty()) return "--open-level and --record cannot be combined";
        // The automatic player only fights; a level in design mode would wait for a Play it never presses.
        if (!o.autoplay.empty() && !o.play) return "--autoplay with --open-level needs --play";
    }
    if (!o.autoplay.empty() && !o.scenario.empty()) return "--autoplay and --scenario cannot be combined";
    // The automatic player changes levels by itself, not by input, so a recording of it would not replay.
    if (!o.autoplay.empty() && !o.record.empty()) return "--autoplay and --record cannot be combined";
    if (!o.dataDir.empty()) {
        // The nearest part of the path that exists must be a directory, or the store could only live in
        // memory and the player's progress would quietly go nowhere.
        namespace fs = std::filesystem;
        std::error_code ec;
        // Walks from the full path up towards the root until something exists. For /a/b/c with
        // just /a there, c and b are passed over and /a decides. The path is made absolute first
        // so that a relative name has parents to climb to.
        for (fs::path p = fs::absolute(o.dataDir, ec); !ec && !p.empty(); p = p.parent_path()) {
            const auto st = fs::status(p, ec);
            // A missing path can leave an error in ec, and the loop condition would then end the
            // walk before a parent was looked at.
            ec.clear();
            if (!fs::exists(st)) {
                // The root is its own parent, so without this stop a root that doesn't exist would
                // be tested forever.
                if (p == p.parent_path()) break;
                continue;
            }
            if (fs::is_directory(st)) break;
            // Equal on the first round, when the named path itself exists; later rounds have
            // climbed to a parent, and the message names that one instead.
            if (p == fs::absolute(o.dataDir, ec))
                return "--data-dir '" + o.dataDir + "' names a file, not a directory";
            return "--data-dir '" + o.dataDir + "' lies under the file '" + p.string() + "'";
        }
    }
    if (!o.record.empty()) {
        namespace fs = std::filesystem;
        // Errors are collected here and not acted on: a recording file that doesn't exist yet
        // makes both tests below false, which is the usual case. The second compares the files
        // themselves, so "a.txt" and "./a.txt" count as the same script.
        std::error_code ec;
        if (fs::is_directory(o.record, ec))
            return "--record '" + o.record + "' names a directory, not a file";
        // Recording over the script being run would lose the script.
        if (!o.scenario.empty() && fs::equivalent(o.record, o.scenario, ec))
            return "--record '" + o.record + "' would overwrite the scenario it runs";
    }
    return {};
}

}  // namespace

namespace CommandLine {

// Takes an optional minus sign and then digits to the end, so "12x", "+5" and " 5" fail while
// "007" gives 7. Both bounds are included.
bool ReadWhole(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll skips leading blanks and accepts a '+'; a number on the command line is the digits alone.
    const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Refuses "" and a lone "-", which have no digits and which strtoll would read as 0.
    if (text.size() == start) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // On overflow strtoll returns the nearest limit of long long, which could pass a range
    // reaching that far; errno tells the two apart.
    if (errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadUnsigned(const std::string& text, std::uint64_t& out) {
    // strtoull would turn "-1" into the largest number; only digits get this far.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

// Unlike the whole-number readers this accepts all that strtod does, so "1.5" and "1e3" are both
// fine. Empty text must be refused first: strtod would read nothing, return 0 and stop at the end
// of the text, which looks like success.
bool ReadFinite(const std::string& text, double lo, double hi, double& out) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '\n') return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer catches trailing text such as "5s". The finite test is needed for "nan",
    // because both range comparisons are false for it.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

std::string HelpText() {
    std::string text = "Usage: firestep [options]\n";
    for (const Flag& f : Flags()) {
        std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
        // Pads the left column to 22 characters, or by one blank if the flag and its placeholder
        // are longer. The hand-written --help line below has its text at the same column, so a new
        // width must be changed there too.
        left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
        text += left + f.help + "\n";
    }
    text += "  --help              this text\n";
    return text;
}

// The result's first field is true when the whole line was accepted; the second is 0 after help
// and 2 after an error. On an error, o keeps whatever the earlier flags had already set.
Outcome Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before the lookup because help has no entry in the table. It ends the parsing at
        // once, so the arguments after it are not checked.
        if (a == "--help" || a == "-h") {
            std::fputs(HelpText().c_str(), stdout);
            return {false, 0};
        }
        const Flag* flag = Find(a);
        if (!flag) {
            std::fprintf(stderr, "firestep: unknown option '%s' (try --help)\n", a.c_str());
            return {false, 2};
        }
        if (!flag->value) {
            flag->set(o);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "firestep: %s needs a value (%s)\n", a.c_str(), flag->value);
            return {false, 2};
        }
        // Takes the next argument whatever it looks like, so "--record --quiet" records to a file
        // called "--quiet". Moving i on keeps the value from being read as a flag.
        const std::string value = argv[++i];
        const std::string need = flag->read(o, value);
        if (!need.empty()) {
            std::fprintf(stderr, "firestep: %s needs %s, not '%s'\n", a.c_str(), need.c_str(), value.c_str());
            return {false, 2};
        }
    }
    const std::string problem = CheckTogether(o);
    if (!problem.empty()) {
        std::fprintf(stderr, "firestep: %s\n", problem.c_str());
        return {false, 2};
    }
    return {true, 0};
}

}  // namespace CommandLine
