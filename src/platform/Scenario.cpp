// Scenario scripts: the table of verbs (what each one takes and what it does), parsing, execution between
// frames, checks and the JSON scene dump.
#include "platform/Scenario.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/Camera.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/LocaleFree.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// The standard library's regex compiler overflows on huge repeat counts and recurses once per nested
// group, and its matcher backtracks without bound: a check needs neither.
constexpr size_t kLongestPattern = 200;  // characters
constexpr long kLargestRepeat = 1000;    // the n and m of {n,m}
// The product runs over the whole pattern: "(a{100}){100}" gives 100 x 100 = 10000 and is just
// accepted, while "(a{100}){101}" gives 10100 and is refused.
constexpr long kMostCopies = 10000;      // repeat counts multiplied, as nested repeats copy the automaton

// Returns the reason a pattern is refused, or an empty string when it may be compiled. It scans
// characters rather than parsing the expression, so it errs on the strict side: repeats that stand
// side by side multiply as nested ones do, and a brace after a backslash is counted too. The
// length limit also bounds the nesting, since each group needs at least its two parentheses.
std::string UnsafePattern(const std::string& p) {
    if (p.size() > kLongestPattern) return "longer than " + std::to_string(kLongestPattern) + " characters";
    long copies = 1;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '\\') {
            // A back-reference is a number the compiler reads the same way as a repeat count. Digits after
            // any backslash count, whatever escapes it: "\\c" takes the character after it as its letter.
            size_t k = i + 1;
            while (k < p.size() && std::isdigit(static_cast<unsigned char>(p[k]))) ++k;
            // k - i - 1 is the number of digits after the backslash, so "\99" passes and "\100" is
            // refused by its length, without being converted.
            if (k - i - 1 > 2) return "a back-reference above 99";
            continue;
        }
        if (p[i] != '{') continue;
        // Each run of digits inside the braces, "{3}", "{3,}" and "{3,5}" alike.
        for (size_t j = i + 1; j < p.size();) {
            // j is where a run of digits starts and k is one past its end; k == j means there are
            // none, as after the comma of "{3,}".
            size_t k = j;
            while (k < p.size() && std::isdigit(static_cast<unsigned char>(p[k]))) ++k;
            // An absent number counts as 1. A run of more than four digits becomes 1001 without
            // reaching std::stol, which would throw on a number too large for a long, so the
            // length has to be tested first.
            const long n = k == j ? 1 : k - j > 4 ? kLargestRepeat + 1 : std::stol(p.substr(j, k - j));
            if (n > kLargestRepeat) return "a repeat count above " + std::to_string(kLargestRepeat);
            // A count of 0 multiplies as 1; otherwise one "{0}" would turn the product into 0 and
            // hide every repeat after it. The product cannot overflow: it is at most 10000 before
            // this step and n at most 1000.
            copies *= std::max(1L, n);
            if (copies > kMostCopies)
                return "repeats that multiply to more than " + std::to_string(kMostCopies);
            // Only a comma leads to a second number: "{3,5}" goes round twice and multiplies by 3
            // and then by 5, while "{3}" stops at its closing brace.
            if (k >= p.size() || p[k] != ',') break;
            j = k + 1;
        }
    }
    return {};
}

// The most words a verb ending in Arg::Rest accepts; ParseLine uses it where other verbs have the
// length of their argument list.
constexpr int kMaxEchoWords = 64;
constexpr auto kServiceNap = std::chrono::milliseconds(1);  // per frame while `service` or `await` waits
constexpr auto kServiceAnswer = std::chrono::seconds(10);   // for the fault service to take a switch
constexpr double kDragEndSlack = 1e-6;  // of the drag's share of its time: rounding of summed frame times

// What a word of a command must be; checked when the script is read, so a typo stops the run before it
// starts.
enum class Arg {
    Word,         // any word
    Number,       // a finite number
    NonNegative,  // a finite number, 0 or more
    Whole,        // a whole number
    Count,        // a whole number, 0 or more
    Seed,         // a whole number from 0 to 2^64 - 1
    Key,          // a key name (Escape, Space, 0 to 9, F11, ...)
    Pattern,      // a regular expression (ECMAScript)
    Rest,         // any number of words, the rest of the line
};

// The finite test comes after the conversion, so a spelling of infinity or NaN that converts is
// still refused. Callers use out only when this returns true.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    return locale_free::ParseFloat(s, out) && std::isfinite(out);
}

// Accepts the text only when all of it is one int: "12a" stops before the end, "2147483648" is out
// of range, and a leading plus is refused because std::from_chars takes only a minus. On false,
// out may already be written, as with "12a".
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Converting straight to an unsigned type refuses "-1" instead of wrapping it round to the largest
// seed, and 2^64 itself is reported as out of range.
bool ParseSeed(const std::string& s, unsigned long long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// The text a label-bearing object shows: its own Text, else the first Text below it.
const Text* LabelOf(const GameObject* g) {
    if (auto* t = g->GetComponent<Text>()) return t;
    return g->GetComponentInChildren<Text>(true);
}

// Null stands both for no active scene and for no object of that name, so checks give the same
// message for either. The result may be inactive; callers that care ask activeInHierarchy
// themselves.
GameObject* FindObject(const std::string& name) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(name) : nullptr;
}

// "a, b or c"
std::string ListOf(const std::vector<std::string>& words) {
    std::string out;
    // The first position is tested before the last, so a single word comes out bare; with three
    // words the separators are nothing, ", " and " or ". An empty list gives an empty string.
    for (size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}

// Verbs whose first word is a family and whose second names the kind ("expect near", "pref int"): what
// an unknown kind is called in the message.
struct Family {
    const char* word;
    // kinds is the finished list from ListOf, built out of the verb table, so a new kind shows up
    // in the message without a change here.
    std::string (*unknown)(const std::string& kind, const std::string& kinds);
};
// Every first word of a two-word verb name needs an entry here. Without one, ParseLine looks up
// the first word alone and reports an unknown command, even though the verb is in the table.
const Family kFamilies[] = {
    {"expect", [](const std::string& k, const std::string&) { return "unknown check 'expect " + k + "'"; }},
    {"pref", [](const std::string& k,
                const std::string& ks) { return "unknown preference type '" + k + "' (" + ks + ")"; }},
    {"input",
     [](const std::string& k, const std::string& ks) { return "unknown input '" + k + "' (" + ks + ")"; }},
    {"await", [](const std::string& k,
                 const std::string& ks) { return "unknown wait 'await " + k + "' (" + ks + ")"; }},
};

// Null means the verb is named by a single word; ParseLine then treats all of its words as
// arguments.
const Family* FamilyOf(const std::string& word) {
    for (const Family& f : kFamilies)
        if (word == f.word) return &f;
    return nullptr;
}

double GameOrRealTime() {
    // At time scale 0 game time stands still; waits then count real time so frozen screens can be waited on.
    return Time::timeScale() > 0 ? Time::timeAsDouble() : Time::realtimeAsDouble();
}

}  // namespace

// One verb of the script language: how it is spelled, the words it takes and what it does. Adding a verb
// is adding one entry to the table in Verbs().
struct ScenarioRunner::Verb {
    using Run = Step (*)(ScenarioRunner& r, const Command& c);
    std::string name;  // "wait", or a family and a kind: "expect near"
    // Counted after the name: for "expect near" the first entry describes the object's name, not
    // the word "near".
    std::vector<Arg> args;
    // Called again on later ticks for as long as it returns Step::Wait, so a waiting verb tells
    // its first call (stage_ is 0) from the following ones.
    Run run = nullptr;
    int optional = 0;             // how many of the last args may be left out
    const char* takes = nullptr;  // the words it takes, said in the message of a wrong count
    bool changesGame = false;     // a recording writes it with its frame
    bool opening = false;         // stands only in the opening lines of a script
    bool openingToo = false;      // may stand there too, and then runs before the first scene opens

    Verb(std::string n, std::vector<Arg> a, Run r) : name(std::move(n)), args(std::move(a)), run(r) {}
    // This and the other modifiers work on the temporary being built in the table and hand it on
    // by move, so they can be chained in any order after the constructor.
    Verb Optional(int n) && {
        optional = n;
        return std::move(*this);
    }
    Verb Takes(const char* words) && {
        takes = words;
        return std::move(*this);
    }
    Verb ChangesGame() && {
        changesGame = true;
        return std::move(*this);
    }
    Verb Opening() && {
        opening = true;
        return std::move(*this);
    }
    Verb OpeningToo() && {
        openingToo = true;
        return std::move(*this);
    }
};

// The table is built on the first call and must not change afterwards, because parsed commands
// keep pointers to its entries. A verb that takes time starts its work while stage_ is 0, returns
// Step::Wait, and is run again once Tick finds the wait over. c.numbers has the same indices as
// c.args, and in a two-word verb index 0 is the kind, so the verb's own words start at 1.
const std::vector<ScenarioRunner::Verb>& ScenarioRunner::Verbs() {
    using R = ScenarioRunner;
    using C = Command;
    static const std::vector<Verb> verbs = {
        // --- The opening lines: read by the caller before the first scene opens.
        Verb("seed", {Arg::Seed}, [](R&, const C&) { return Step::Next; }).Opening(),
        Verb("start", {Arg::Whole}, [](R&, const C&) { return Step::Next; }).Opening(),

        // --- Scenes and time.
        Verb("scene", {Arg::Whole},
             [](R& r, const C& c) {
                 // The second call, made once the frames have passed; without this test the scene
                 // would be loaded again and the script would never move on.
                 if (r.stage_ > 0) return Step::Next;
                 int k = int(c.numbers[0]);
                 if (!SceneManager::IsRegistered(k))
                     return r.Fail(c, "scene " + c.args[0] + " is not registered");
                 SceneManager::LoadScene(k);
                 // The change happens at the end of one frame; the next one starts it.
                 return r.WaitFrames(2);
             })
            .ChangesGame(),
        Verb("wait", {Arg::NonNegative},
             [](R& r, const C& c) { return r.stage_ > 0 ? Step::Next : r.WaitSeconds(c.numbers[0]); }),
        Verb("frames", {Arg::Count},
             [](R& r, const C& c) {
                 // Zero is answered at once, because WaitFrames would return Step::Wait and cost a
                 // tick even for 0.
                 return r.stage_ > 0 || c.numbers[0] == 0 ? Step::Next : r.WaitFrames(int(c.numbers[0]));
             }),
        Verb("frame", {Arg::Count},
             [](R& r, const C& c) {
                 auto target = static_cast<long long>(c.numbers[0]);
                 auto now = static_cast<long long>(Time::frameCount());
                 // No test of stage_ is needed: the same comparison serves the first call and the
                 // one after the wait. A frame already passed is a failure rather than a late
                 // start, since what follows is meant for that exact frame.
                 if (now == target) return Step::Next;
                 if (now > target)
                     return r.Fail(
                         c, "frame " + c.args[0] + " has passed: this is frame " + std::to_string(now));
                 r.waitUntilFrame_ = target;
                 r.stage_ = 1;
                 return Step::Wait;
             }),
        Verb("timescale", {Arg::NonNegative},
             [](R&, const C& c) {
                 // After a scale of 0, the waits that follow are measured in real time; see
                 // GameOrRealTime.
                 Time::SetTimeScale(float(c.numbers[0]));
                 return Step::Next;
             })
            .ChangesGame(),

        // --- Input, as a player gives it.
        Verb("press", {Arg::Word},
             [](R& r, const C& c) {
                 if (r.stage_ > 0) return Step::Next;
                 Vector2 centre;
                 // CentreOfWidget has already recorded the failure and its message, so only the
                 // step is returned.
                 if (!r.CentreOfWidget<Button>(c, c.args[0], centre)) return Step::Fail;
                 // Press and release go into two successive frames, so the game sees the pointer
                 // held for one frame before it is let go.
                 r.Queue(0, InputEvent::PressAt(centre));
                 r.Queue(1, InputEvent::ReleaseAt(centre));
                 return r.WaitForInput();
             }),
        Verb("tap", {Arg::Number, Arg::Number},
             [](R& r, const C& c) {
                 if (r.stage_ > 0) return Step::Next;
                 Camera* cam = Camera::main();
                 if (!cam) return r.Fail(c, "there is no camera to tap through");
                 // The world point, taken at z 0, is converted once; the release uses the same
                 // screen point even if the camera moves between the two frames.
                 Vector2 p = cam->WorldToScreenPoint({float(c.numbers[0]), float(c.numbers[1]), 0});
                 r.Queue(0, InputEvent::PressAt(p));
                 r.Queue(1, InputEvent::ReleaseAt(p));
                 return r.WaitForInput();
             }),
        Verb("tapscreen", {Arg::Number, Arg::Number},
             [](R& r, const C& c) {
                 if (r.stage_ > 0) return Step::Next;
                 // Already in screen pixels, so unlike "tap" this works in a scene without a
                 // camera.
                 Vector2 p{float(c.numbers[0]), float(c.numbers[1])};
                 r.Queue(0, InputEvent::PressAt(p));
                 r.Queue(1, InputEvent::ReleaseAt(p));
                 return r.WaitForInput();
             }),
        Verb("drag", {Arg::Number, Arg::Number, Arg::Number, Arg::Number, Arg::NonNegative},
             [](R& r, const C& c) {
                 if (r.stage_ > 0) return Step::Next;
                 Camera* cam = Camera::main();
                 if (!cam) return r.Fail(c, "there is no camera to drag through");
                 // Both ends go through the camera as it stands when the drag begins, so a drag that
                 // moves the camera still ends where it was aimed on the screen.
                 r.drag_ = {};
                 // Nothing is queued here: BeforeFrame carries out the drag from this state, and
                 // resetting it starts the phases again. Even a drag of 0 seconds takes three
                 // frames: the press, one move straight to the end, and the release.
                 r.drag_.active = true;
                 r.drag_.from = cam->WorldToScreenPoint({float(c.numbers[0]), float(c.numbers[1]), 0});
                 r.drag_.to = cam->WorldToScreenPoint({float(c.numbers[2]), float(c.numbers[3]), 0});
                 r.drag_.seconds = c.numbers[4];
                 return r.WaitForInput();
             }),
        Verb("key", {Arg::Key},
             [](R& r, const C& c) {
                 if (r.stage_ > 0) return Step::Next;
                 // ParseLine has already turned the name into c.key, so an unknown key cannot get
                 // this far.
                 r.Queue(0, InputEvent::KeyDown(c.key));
                 return r.WaitForInput();
             }),
        Verb("type", {Arg::Word, Arg::Word},
             [](R& r, const C& c) {
                 if (r.stage_ > 0) return Step::Next;
                 // A tap focuses the field; the text arrives with the release, as typing after a tap
                 // would.
                 Vector2 centre;
                 if (!r.CentreOfWidget<InputField>(c, c.args[0], centre)) return Step::Fail;
                 r.Queue(0, InputEvent::PressAt(centre));
                 r.Queue(1, InputEvent::ReleaseAt(centre));
                 r.Queue(1, InputEvent::Typed(c.args[1]));
                 return r.WaitForInput();
             }),

        // --- Raw input of the coming frame, in screen pixels; what a recording is made of. These do not
        // wait: every one up to the next wait lands in the same frame.
        Verb("input down", {Arg::Number, Arg::Number},
             [](R& r, const C& c) {
                 // Index 0 of numbers belongs to the word "down", so the coordinates are at 1 and
                 // 2. Events queued for the same frame are fed in the order of their lines.
                 r.Queue(0, InputEvent::PressAt({float(c.numbers[1]), float(c.numbers[2])}));
                 return Step::Next;
             }),
        Verb("input move", {Arg::Number, Arg::Number},
             [](R& r, const C& c) {
                 r.Queue(0, InputEvent::MoveTo({float(c.numbers[1]), float(c.numbers[2])}));
                 return Step::Next;
             }),
        Verb("input up", {Arg::Number, Arg::Number},
             [](R& r, const C& c) {
                 r.Queue(0, InputEvent::ReleaseAt({float(c.numbers[1]), float(c.numbers[2])}));
                 return Step::Next;
             }),
        Verb("input scroll", {Arg::Number},
             [](R& r, const C& c) {
                 r.Queue(0, InputEvent::ScrollBy(float(c.numbers[1])));
                 return Step::Next;
             }),
        Verb("input key", {Arg::Key},
             [](R& r, const C& c) {
                 r.Queue(0, InputEvent::KeyDown(c.key));
                 return Step::Next;
             }),
        Verb("input text", {Arg::Word},
             [](R& r, const C& c) {
                 r.Queue(0, InputEvent::Typed(c.args[1]));
                 return Step::Next;
             }),

        // --- The window.
        Verb("window", {Arg::Count, Arg::Count},
             [](R& r, const C& c) {
                 // Arg::Count lets 0 through when the script is read, so the lower bound is
                 // checked here, when the command runs.
                 int w = int(c.numbers[0]), h = int(c.numbers[1]);
                 if (w <= 0 || h <= 0) return r.Fail(c, "a window has at least 1 x 1 pixels");
                 // A missing callback and one that returns false are treated alike: the line is
                 // logged and the script goes on, so one script serves runs with and without a
                 // window.
                 if (!r.resize_ || !r.resize_(w, h))
                     Log::Info("{}:{}: no window, 'window {} {}' skipped", r.file_, c.line, w, h);
                 return Step::Next;
             })
            .Takes("WIDTH HEIGHT"),

        // --- Output.
        Verb("screenshot", {Arg::Word},
             [](R& r, const C& c) {
                 // Having no renderer is not a failure, but a renderer that cannot write the file
                 // is one.
                 if (!r.screenshot_) {
                     Log::Info("{}:{}: no renderer, screenshot '{}' skipped", r.file_, c.line, c.args[0]);
                     return Step::Next;
                 }
                 if (!r.screenshot_(c.args[0]))
                     return r.Fail(c, "could not write the screenshot '" + c.args[0] + "'");
                 return Step::Next;
             }),
        Verb("dump", {Arg::Word},
             [](R& r, const C& c) {
                 std::string d = Dump();
                 // The file name is optional; without it the dump goes to out_, or to standard
                 // output when no stream was set. Below this point args[0] exists.
                 if (c.args.empty()) {
                     (r.out_ ? *r.out_ : std::cout) << d << "\n";
                     return Step::Next;
                 }
                 std::ofstream o(c.args[0]);
                 if (!o) return r.Fail(c, "cannot write the dump to '" + c.args[0] + "'");
                 o << d << "\n";
                 return Step::Next;
             })
            .Optional(1),
        Verb("echo", {Arg::Rest},
             [](R& r, const C& c) {
                 // Words are joined by one space whatever stood between them in the script; spaces
                 // inside a quoted word are kept.
                 std::string line;
                 for (auto& w : c.args) line += (line.empty() ? "" : " ") + w;
                 (r.out_ ? *r.out_ : std::cout) << line << "\n";
                 return Step::Next;
             }),

        // --- Checks.
        Verb("expect text", {Arg::Word, Arg::Word},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 // Only the existence of the object is required here. Whether it is active is not
                 // asked, so a script that needs the label to be visible has to check that
                 // separately.
                 if (!g) return r.Fail(c, "no object named '" + c.args[1] + "'");
                 const Text* t = LabelOf(g);
                 if (!t) return r.Fail(c, "'" + c.args[1] + "' has no text label");
                 if (t->text != c.args[2])
                     return r.Fail(
                         c, "'" + c.args[1] + "' shows \"" + t->text + "\", expected \"" + c.args[2] + "\"");
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect label-matches", {Arg::Word, Arg::Pattern},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 if (!g) return r.Fail(c, "no object named '" + c.args[1] + "'");
                 const Text* t = LabelOf(g);
                 if (!t) return r.Fail(c, "'" + c.args[1] + "' has no text label");
                 // The whole text has to match, not a part of it: the pattern "\d+" accepts "12"
                 // but not "12 points". ParseLine compiled the pattern, so it is never null for
                 // this verb.
                 if (!std::regex_match(t->text, *c.pattern))
                     return r.Fail(c, "'" + c.args[1] + "' shows \"" + t->text +
                                          "\", which does not match \"" + c.args[2] + "\"");
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect exists", {Arg::Word},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 if (!g || !g->activeInHierarchy())
                     return r.Fail(c, "no active object named '" + c.args[1] + "'");
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect missing", {Arg::Word},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 // An object that is in the scene but inactive counts as missing.
                 if (g && g->activeInHierarchy())
                     return r.Fail(c, "'" + c.args[1] + "' is present and active");
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect active", {Arg::Word},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 if (!g) return r.Fail(c, "no object named '" + c.args[1] + "'");
                 if (!g->activeInHierarchy()) return r.Fail(c, "'" + c.args[1] + "' is not active");
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect inactive", {Arg::Word},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 // A name that is found nowhere passes as well; use "expect text" or "expect
                 // active" when the object has to exist.
                 if (g && g->activeInHierarchy()) return r.Fail(c, "'" + c.args[1] + "' is active");
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        // --- Waiting for something that arrives in real time (a reply of the online service).
        Verb("await active", {Arg::Word, Arg::NonNegative},
             [](R& r, const C& c) {
                 // Looked up afresh on every tick, because the object may be created or destroyed
                 // while the script waits; a pointer kept from an earlier tick could dangle.
                 GameObject* g = FindObject(c.args[1]);
                 return r.Await(c, g && g->activeInHierarchy(), "'" + c.args[1] + "' is not active");
             })
            .Optional(1),
        Verb("await inactive", {Arg::Word, Arg::NonNegative},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 // An object that has disappeared counts as inactive and ends the wait.
                 return r.Await(c, !g || !g->activeInHierarchy(), "'" + c.args[1] + "' is still active");
             })
            .Optional(1),
        Verb("await text", {Arg::Word, Arg::Word, Arg::NonNegative},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 const Text* t = g ? LabelOf(g) : nullptr;
                 const std::string shown = t ? t->text : std::string();
                 // t is tested as well as the text: with no label, shown is empty, and waiting for
                 // an empty text would succeed on an object that is not there.
                 return r.Await(
                     c, t && shown == c.args[2],
                     "'" + c.args[1] + "' shows \"" + shown + "\", expected \"" + c.args[2] + "\"");
             })
            .Optional(1),
        Verb("await label-matches", {Arg::Word, Arg::Pattern, Arg::NonNegative},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 const Text* t = g ? LabelOf(g) : nullptr;
                 const std::string shown = t ? t->text : std::string();
                 // The label must exist here too, since a pattern such as ".*" matches the empty
                 // text that stands in for a missing one.
                 return r.Await(c, t && std::regex_match(shown, *c.pattern),
                                "'" + c.args[1] + "' shows \"" + shown + "\", which does not match \"" +
                                    c.args[2] + "\"");
             })
            .Optional(1),
        Verb("expect near", {Arg::Word, Arg::Number, Arg::Number, Arg::NonNegative},
             [](R& r, const C& c) {
                 GameObject* g = FindObject(c.args[1]);
                 if (!g || !g->activeInHierarchy())
                     return r.Fail(c, "no active object named '" + c.args[1] + "'");
                 Vector3 p = g->transform()->position();
                 // Only x and y count; depth is ignored. An object at (3, 4) expected at (0, 0)
                 // has dx 3, dy 4 and a distance of 5, which a tolerance of 5 still accepts and
                 // 4.9 does not.
                 double dx = double(p.x) - c.numbers[2], dy = double(p.y) - c.numbers[3];
                 double d = std::sqrt(dx * dx + dy * dy);
                 if (d > c.numbers[4])
                     return r.Fail(
                         c,
                         fmt::format("'{}' is at ({:.3f}, {:.3f}), {:.3f} from ({}, {}); the tolerance is {}",
                                     c.args[1], p.x, p.y, d, c.args[2], c.args[3], c.args[4]));
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect pref", {Arg::Word, Arg::Word},
             [](R& r, const C& c) {
                 const std::string& key = c.args[1];
                 const std::string& want = c.args[2];
                 if (!PlayerPrefs::HasKey(key)) return r.Fail(c, "preference '" + key + "' is not set");
                 // The script does not name the type, so the wanted word is tried as an int, then
                 // as a float, then as a string, and the first reading that agrees with the stored
                 // value passes. The int fallback is 1 when 0 is wanted and 0 otherwise, so a
                 // fallback can never look like a match.
                 int k = 0;
                 float f = 0;
                 bool ok = false;
                 // The fallback only has to differ from the value wanted: k + 1 overflowed at the largest
                 // int, and f + 1 is f itself for a large float, which passed a key that holds no float at
                 // all.
                 if (ParseInt(want, k) && PlayerPrefs::GetInt(key, k == 0 ? 1 : 0) == k) ok = true;
                 if (!ok && ParseFloat(want, f) && PlayerPrefs::GetFloat(key, f == 0 ? 1.0f : 0.0f) == f)
                     ok = true;
                 // The control character is the fallback that stands for a key holding no string.
                 if (!ok && PlayerPrefs::GetString(key, "\x01") == want) ok = true;
                 if (!ok) {
                     // For the message the stored value is read as a string, then as an int, then
                     // as a float, each fallback marking that the type did not fit.
                     std::string s = PlayerPrefs::GetString(key, "\x01");
                     std::string actual =
                         s != "\x01" ? "\"" + s + "\"" : std::to_string(PlayerPrefs::GetInt(key, INT_MIN));
                     if (actual == std::to_string(INT_MIN))
                         actual = std::to_string(PlayerPrefs::GetFloat(key, 0));
                     return r.Fail(c, "preference '" + key + "' is " + actual + ", expected " + want);
                 }
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect count", {Arg::Word, Arg::Whole},
             [](R& r, const C& c) {
                 Scene* scene = SceneManager::GetActiveScene();
                 // Without a scene the count is 0, so expecting 0 passes there.
                 int n = scene ? int(scene->FindGameObjectsWithTag(c.args[1]).size()) : 0;
                 if (n != int(c.numbers[2]))
                     return r.Fail(c, "expected " + c.args[2] + " active object(s) tagged '" + c.args[1] +
                                          "', found " + std::to_string(n));
                 ++r.checksPassed_;
                 return Step::Next;
             }),
        Verb("expect scene", {Arg::Whole},
             [](R& r, const C& c) {
                 if (SceneManager::activeSceneIndex() != int(c.numbers[1]))
                     return r.Fail(c, "expected scene " + c.args[1] + ", the active scene is " +
                                          std::to_string(SceneManager::activeSceneIndex()));
                 ++r.checksPassed_;
                 return Step::Next;
             }),

        // --- The online service.
        // Switches the fault service the game is pointed at (tools/fault_service) and waits for it to
        // say that it has.
        Verb("service", {Arg::Word},
             [](R& r, const C& c) {
                 const std::string& mode = c.args[0];
                 // The first call sends the request; each later call polls it. The transfer is
                 // kept in the runner because the command itself holds no state between ticks.
                 if (r.stage_ == 0) {
                     const char* base = std::getenv("FIRESTEP_ONLINE_SERVICE");
                     if (!base || !*base)
                         return r.Fail(c,
                                       "'service' switches the fault service, and FIRESTEP_ONLINE_SERVICE "
                                       "names none (the suite runs a script that uses it under "
                                       "tools/fault_service)");
                     r.serviceTransfer_ =
                         HttpClient::Post(std::string(base) + "/FaultService/" + mode, {{"mode", mode}});
                     // The deadline is on the steady clock, so freezing the game or changing its
                     // time scale does not stretch it.
                     r.serviceDeadline_ = std::chrono::steady_clock::now() + kServiceAnswer;
                     return r.WaitFrames(1);
                 }
                 HttpTransfer& t = *r.serviceTransfer_;
                 // The other fields of the transfer are read only once done is set; until then the
                 // reply is still on its way.
                 if (!t.done.load()) {
                     if (std::chrono::steady_clock::now() > r.serviceDeadline_)
                         return r.Fail(c, "the fault service did not answer the switch to '" + mode + "'");
                     std::this_thread::sleep_for(kServiceNap);
                     return r.WaitFrames(1);
                 }
                 // The reply has to repeat the mode exactly: for the mode "slow" the body must be
                 // "ok slow", so an answer to some other request is not taken for this one.
                 const bool switched = !t.failed && t.status == 200 && t.body == "ok " + mode;
                 const std::string got =
                     t.failed ? t.error : "HTTP " + std::to_string(t.status) + " " + t.body;
                 // t refers to the object released here, so the result and the message are copied
                 // out first; t must not be used below.
                 r.serviceTransfer_.reset();
                 if (!switched)
                     return r.Fail(c, "the fault service did not switch to '" + mode + "': " + got);
                 return Step::Next;
             })
            .ChangesGame(),

        // --- Changing the game directly.
        Verb("pref int", {Arg::Word, Arg::Whole},
             [](R&, const C& c) {
                 // When this stands among the opening lines RunOpening executes it before the
                 // first scene opens, so objects that read the preference as they start already
                 // find it.
                 PlayerPrefs::SetInt(c.args[1], int(c.numbers[2]));
                 return Step::Next;
             })
            .Takes("a key and a value")
            .ChangesGame()
            .OpeningToo(),
        Verb("pref float", {Arg::Word, Arg::Number},
             [](R&, const C& c) {
                 PlayerPrefs::SetFloat(c.args[1], float(c.numbers[2]));
                 return Step::Next;
             })
            .Takes("a key and a value")
            .ChangesGame()
            .OpeningToo(),
        Verb("pref string", {Arg::Word, Arg::Word},
             [](R&, const C& c) {
                 PlayerPrefs::SetString(c.args[1], c.args[2]);
                 return Step::Next;
             })
            .Takes("a key and a value")
            .ChangesGame()
            .OpeningToo(),
        Verb("pref delete", {Arg::Word},
             [](R&, const C& c) {
                 PlayerPrefs::DeleteKey(c.args[1]);
                 return Step::Next;
             })
            .Takes("a key")
            .ChangesGame()
            .OpeningToo(),
        Verb("instantiate", {Arg::Word, Arg::Number, Arg::Number},
             [](R& r, const C& c) {
                 Scene* scene = SceneManager::GetActiveScene();
                 if (!scene) return r.Fail(c, "there is no scene");
                 GameObject* g = scene->Find(c.args[0]);
                 if (!g) return r.Fail(c, "no object named '" + c.args[0] + "' to clone");
                 // The clone is placed at z 0 and takes the rotation of the object it is copied
                 // from.
                 scene->Instantiate(g, {float(c.numbers[1]), float(c.numbers[2]), 0},
                                    g->transform()->rotation());
                 return Step::Next;
             })
            .ChangesGame(),
        Verb("camera", {Arg::NonNegative},
             [](R& r, const C& c) {
                 Camera* cam = Camera::main();
                 if (!cam) return r.Fail(c, "there is no camera");
                 Vector3 p = cam->transform()->position();
                 // Only x changes; height and depth stay as they are.
                 cam->transform()->SetPosition({float(c.numbers[0]), p.y, p.z});
                 return Step::Next;
             })
            .ChangesGame(),
    };
    return verbs;
}

std::vector<std::string> ScenarioRunner::VerbNames() {
    std::vector<std::string> out;
    for (const Verb& v : Verbs()) out.push_back(v.name);
    return out;
}

// Splits a line into words, finds the verb and checks each word against its argument kinds. A
// blank line or a comment returns true with an empty verb and no definition, so callers must look
// at the verb before using def. For `expect text Score "10"` the verb is "expect", args are text,
// Score and 10, the name looked up is "expect text", and two words are left to check.
bool ScenarioRunner::ParseLine(const std::string& line, int number, Command& out, std::string& err) {
    out = Command{};
    out.line = number;
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A hash starts a comment only where a word could begin; inside a word, as in a#b, or
        // inside quotes it is an ordinary character.
        if (c == '#') break;
        std::string w;
        // Quotes count only at the start of a word. The closing quote ends the word even without a
        // space after it, and "" gives an empty word, which is how a script passes empty text.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // \" \\ and \n are escapes; any other backslash stays, so patterns can say \d.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    char n = line[i + 1];
                    if (n == 'n')
                        w += '\n';
                    else if (n == '"' || n == '\\')
                        w += n;
                    else
                        w += {'\\', n};
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                w += line[i++];
            }
            if (!closed) {
                err = "unterminated quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(w);
    }
    if (words.empty()) return true;
    out.verb = words[0];
    out.args.assign(words.begin() + 1, words.end());

    // Find the verb: a family's verbs are named by their first two words.
    const Family* family = FamilyOf(out.verb);
    std::string name = out.verb;
    size_t skip = 0;  // words of args that are part of the name
    if (family) {
        // The kinds come from the table itself: each verb name that starts with the family word
        // and a space adds its second word.
        std::vector<std::string> kinds;
        for (const Verb& v : Verbs())
            if (v.name.rfind(out.verb + " ", 0) == 0) kinds.push_back(v.name.substr(out.verb.size() + 1));
        if (out.args.empty()) {
            err = "'" + out.verb + "' needs a kind: " + ListOf(kinds);
            return false;
        }
        name += " " + out.args[0];
        skip = 1;
        if (std::find(kinds.begin(), kinds.end(), out.args[0]) == kinds.end()) {
            err = family->unknown(out.args[0], ListOf(kinds));
            return false;
        }
    }
    const Verb* verb = nullptr;
    for (const Verb& v : Verbs())
        if (v.name == name) verb = &v;
    if (!verb) {
        err = "unknown command '" + out.verb + "'";
        return false;
    }
    // Points into the static table, which outlives every command.
    out.def = verb;

    // The number of words.
    bool rest = !verb->args.empty() && verb->args.back() == Arg::Rest;
    // The kind is part of the name and is not counted. "await text" lists three arguments, one of
    // them optional, so it accepts 2 or 3 words after the kind.
    int n = int(out.args.size() - skip);
    int most = rest ? kMaxEchoWords : int(verb->args.size());
    int least = rest ? 0 : most - verb->optional;
    if (n < least || n > most) {
        std::string count =
            least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
        if (verb->takes)
            err = "'" + name + "' takes " + verb->takes;
        else if (family)
            err = "'" + name + "' takes " + count + " argument(s)";
        else
            err = "'" + name + "' takes " + count + " argument(s), got " + std::to_string(n);
        return false;
    }

    // Each word as what it must be.
    out.numbers.assign(out.args.size(), 0.0);
    for (size_t w = skip; w < out.args.size(); ++w) {
        const std::string& s = out.args[w];
        // The table counts from the first word after the name, hence w - skip: in "expect near
        // Ball 1 2 0.5" the word Ball has index 1 and is checked against entry 0. With Arg::Rest
        // there is one entry for any number of words.
        Arg kind = rest ? Arg::Rest : verb->args[w - skip];
        float f = 0;
        int k = 0;
        unsigned long long u = 0;
        switch (kind) {
            case Arg::Word:
            case Arg::Rest:
                break;
            case Arg::Number:
            case Arg::NonNegative:
                if (!ParseFloat(s, f)) {
                    err = "'" + s + "' is not a number";
                    return false;
                }
                if (kind == Arg::NonNegative && f < 0) {
                    err = name + " must not be negative";
                    return false;
                }
                out.numbers[w] = f;
                break;
            case Arg::Whole:
            case Arg::Count:
                if (!ParseInt(s, k)) {
                    err = "'" + s + "' is not a whole number";
                    return false;
                }
                if (kind == Arg::Count && k < 0) {
                    err = name + " must not be negative";
                    return false;
                }
                // A double holds every int exactly, so the verbs get the same value back when they
                // convert it.
                out.numbers[w] = k;
                break;
            case Arg::Seed:
                if (!ParseSeed(s, u)) {
                    err = "'" + s + "' is not a seed (a whole number from 0 to 18446744073709551615)";
                    return false;
                }
                out.numbers[w] = double(u);  // close enough to show; the opening lines read the words
                break;
            case Arg::Key:
                if (!KeyFromName(s, out.key)) {
                    std::vector<std::string> keys;
                    for (auto kn : KeyNames()) keys.emplace_back(kn);
                    err = "unknown key '" + s + "' (" + ListOf(keys) + ")";
                    return false;
                }
                break;
            case Arg::Pattern:
                // Must come before the std::regex constructor, because compiling is itself one of
                // the steps that huge repeats overflow.
                if (std::string why = UnsafePattern(s); !why.empty()) {
                    err = "'" + s + "' is not a usable regular expression: " + why;
                    return false;
                }
                try {
                    // Compiled once while the script is read, so a bad pattern stops the run early
                    // and an "await" that tests it on every tick does not compile it again.
                    out.pattern = std::make_shared<const std::regex>(s, std::regex::ECMAScript);
                } catch (const std::regex_error& e) {
                    err = "'" + s + "' is not a regular expression: " + e.what();
                    return false;
                }
                break;
        }
    }
    return true;
}

// Parses the whole script before anything runs and stops at the first bad line. status_ is then
// Failed, so neither RunOpening nor Tick executes the commands already read.
bool ScenarioRunner::LoadText(const std::string& text, const std::string& name) {
    file_ = name;
    commands_.clear();
    pc_ = 0;
    openingEnd_ = 0;
    seed_.reset();
    startScene_.reset();
    status_ = Status::Running;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // True as long as only opening lines have been read; the first other command clears it for the
    // rest of the script.
    bool opening = true;
    while (std::getline(in, line)) {
        ++n;
        Command c;
        std::string err;
        if (ParseLine(line, n, c, err) && !c.verb.empty()) {
            // The opening lines name the seed and the first scene; they mean nothing once the game runs.
            bool isOpening = c.def->opening || c.def->openingToo;
            // The seed is parsed again from its word, because numbers holds a double, which cannot
            // tell neighbouring values above 2^53 apart.
            unsigned long long seed = 0;
            if (c.def->opening && !opening)
                err = "'" + c.verb + "' belongs to the opening lines, before any other command";
            else if (c.verb == "seed" && seed_)
                err = "the seed is named twice";
            else if (c.verb == "start" && startScene_)
                err = "the first scene is named twice";
            else if (c.verb == "seed" && ParseSeed(c.args[0], seed))
                seed_ = seed;
            else if (c.verb == "start")
                startScene_ = int(c.numbers[0]);
            // "seed" and "start" are refused after the first ordinary command, while the "pref"
            // verbs may stand on either side of it; there they are simply run in turn by Tick.
            opening = opening && isOpening;
            // The command has not been added yet, hence the + 1. With seed, pref int, start and
            // then wait, openingEnd_ becomes 1, 2 and 3 and stays 3, so RunOpening covers commands
            // 0 to 2 and Tick begins at the wait.
            if (opening) openingEnd_ = commands_.size() + 1;
        }
        if (!err.empty()) {
            status_ = Status::Failed;
            error_ = file_ + ":" + std::to_string(n) + ": " + err;
            return false;
        }
        if (!c.verb.empty()) commands_.push_back(std::move(c));
    }
    return true;
}

bool ScenarioRunner::LoadFile(const std::string& path) {
    // Separates a file that could not be used from a script with a faulty line. It is set first so
    // that every early return below reports an unusable file, and cleared once the text has been
    // read and contains a command or a script error.
    unusableFile_ = true;
    auto fail = [&](const std::string& why) {
        status_ = Status::Failed;
        error_ = path + ": " + why;
        return false;
    };
    // Opening a directory for reading succeeds on Linux and reads as empty, which would pass as a script.
    std::error_code ec;
    // The form with an error code does not throw; a path that does not exist gives false here and
    // is reported when opening it fails.
    if (std::filesystem::is_directory(path, ec)) return fail("is a directory, not a scenario file");
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot open the scenario file (" + std::string(std::strerror(errno)) + ")");
    std::stringstream ss;
    ss << f.rdbuf();
    // An empty file sets failbit on the copy; only badbit says the reading itself went wrong.
    if (f.bad() || ss.bad()) return fail("cannot read the scenario file");
    // Returned directly rather than through fail, which would replace the message that already
    // names the line.
    if (!LoadText(ss.str(), path)) {
        unusableFile_ = false;
        return false;
    }
    if (commands_.empty()) return fail("holds no command, so it would check nothing");
    unusableFile_ = false;
    return true;
}

// Records the message as file:line: text and returns Step::Fail, so a verb can report and leave in
// one statement. With the status set to Failed, Tick runs nothing more.
ScenarioRunner::Step ScenarioRunner::Fail(const Command& c, const std::string& message) {
    status_ = Status::Failed;
    error_ = file_ + ":" + std::to_string(c.line) + ": " + message;
    return Step::Fail;
}

// Tick lowers the counter before testing it, so 1 resumes on the next tick and 2 on the one after.
// Setting stage_ tells the verb that its next call is a continuation.
ScenarioRunner::Step ScenarioRunner::WaitFrames(int n) {
    waitFrames_ = n;
    stage_ = 1;
    return Step::Wait;
}

ScenarioRunner::Step ScenarioRunner::WaitSeconds(double s) {
    waitUntil_ = GameOrRealTime() + s;
    stage_ = 1;
    return Step::Wait;
}

ScenarioRunner::Step ScenarioRunner::Await(const Command& c, bool met, const std::string& unmet) {
    constexpr double kAwaitSeconds = 20;  // wall-clock seconds an `await` waits unless it says
    // The limit is the last word when it is a number of the command's own (the text of "await text" is
    // the word before it).
    const size_t limitAt = c.args[0] == "text" || c.args[0] == "label-matches" ? 3 : 2;
    const double limit = c.args.size() > limitAt ? c.numbers[limitAt] : kAwaitSeconds;
    const auto now = std::chrono::steady_clock::now();
    // Set on the first call only; WaitFrames below raises stage_, so later calls keep the same
    // deadline.
    if (stage_ == 0)
        awaitDeadline_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(limit));
    // Tested before the deadline: a condition that becomes true on the last tick still passes, and
    // a limit of 0 means one test without waiting.
    if (met) {
        ++checksPassed_;
        return Step::Next;
    }
    if (now >= awaitDeadline_) return Fail(c, unmet + " after " + fmt::format("{}", limit) + " s");
    // The frames go on while it waits (the game keeps running); the nap leaves the machine to the
    // threads that bring the reply, rather than spinning a core through a slow service's half minute.
    std::this_thread::sleep_for(kServiceNap);
    return WaitFrames(1);
}

// Tick holds the script until pending_ is empty and no drag is active, so the next command sees
// the frame in which the last event was delivered already behind it.
ScenarioRunner::Step ScenarioRunner::WaitForInput() {
    waitInput_ = true;
    stage_ = 1;
    return Step::Wait;
}

// pending_ holds one batch of events per coming frame, and ahead counts from the next BeforeFrame.
// The gap is filled with empty batches, which let a frame pass without input. Events queued for a
// frame that already has some are added after them.
void ScenarioRunner::Queue(size_t ahead, InputEvent e) {
    if (pending_.size() <= ahead) pending_.resize(ahead + 1);
    pending_[ahead].push_back(std::move(e));
}

// Finds the point where a player would click the widget and makes sure the click would reach it.
// On false the failure is already recorded. The message below names either a button or an input
// field, so using another widget type needs its own wording there.
template <class W>
bool ScenarioRunner::CentreOfWidget(const Command& c, const std::string& name, Vector2& out) {
    auto fail = [&](const std::string& message) {
        Fail(c, message);
        return false;
    };
    GameObject* g = FindObject(name);
    if (!g) return fail("no object named '" + name + "'");
    if (!g->activeInHierarchy()) return fail("'" + name + "' is not active");
    auto* widget = g->GetComponent<W>();
    if (!widget)
        return fail("'" + name + "' has no " + (std::is_same_v<W, Button> ? "button" : "input field"));
    // Only UI elements have a RectTransform, and without its rectangle there is no centre to aim
    // at.
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    if (!rt) return fail("'" + name + "' is not a UI element");
    auto r = rt->WorldRect();
    Vector2 centre{r.x + r.w / 2, r.y + r.h / 2};
    Graphic* hit = EventSystem::Hit(centre);
    W* hitWidget = nullptr;
    // Climbs from the graphic that was hit to the nearest object with a widget of the wanted type,
    // so a label or icon lying on a button counts as that button. Another button on top leads to a
    // different widget and fails below.
    for (Transform* t = hit ? hit->transform() : nullptr; t && !hitWidget; t = t->parent())
        hitWidget = t->gameObject()->GetComponent<W>();
    if (hitWidget != widget)
        return fail("'" + name + "' is covered by '" + (hit ? hit->gameObject()->Path() : "nothing") +
                    "' at its centre");
    out = centre;  // the canvas and the logical screen share one resolution
    return true;
}

// Runs the opening lines before the first scene exists and leaves pc_ behind them, so Tick does
// not repeat them. There are no frames yet to wait for, so a verb allowed here must finish in one
// call; any other result stops the loop at that command.
void ScenarioRunner::RunOpening() {
    while (status_ == Status::Running && pc_ < openingEnd_) {
        stage_ = 0;
        if (commands_[pc_].def->run(*this, commands_[pc_]) != Step::Next) return;
        ++pc_;
    }
    stage_ = 0;
}

void ScenarioRunner::BeforeFrame() {
    if (!pending_.empty()) {
        // One batch is fed per frame; it is taken off the queue first, so events queued for ahead
        // 0 from now on belong to the next frame.
        std::vector<InputEvent> batch = std::move(pending_.front());
        pending_.pop_front();
        for (const InputEvent& e : batch) Input::Feed(e);
    }
    if (!drag_.active) return;
    switch (drag_.phase) {
        // Press, moves and release each take their own frame: the phase advances by at most one
        // step per call.
        case 0:
            Input::PointerPressed(drag_.from);
            drag_.started = Time::realtimeAsDouble();
            drag_.phase = 1;
            return;
        case 1: {
            // The share of the drag's real time that has passed. For a drag of 2 seconds from x
            // 100 to x 300, 0.5 seconds give t = 0.25 and x = 150. Zero seconds count as finished,
            // which also avoids the division.
            double t = drag_.seconds > 0 ? (Time::realtimeAsDouble() - drag_.started) / drag_.seconds : 1;
            // Caps a late frame at the end point, and takes a share just short of 1 as the end, so
            // rounding does not cost an extra frame.
            if (t >= 1 - kDragEndSlack) t = 1;
            float u = float(t);
            Input::PointerMoved({drag_.from.x + (drag_.to.x - drag_.from.x) * u,
                                 drag_.from.y + (drag_.to.y - drag_.from.y) * u});
            if (t >= 1) drag_.phase = 2;
            return;
        }
        default:
            // Released one frame after the last move, at the exact end point.
            Input::PointerReleased(drag_.to);
            drag_.active = false;
            return;
    }
}

// Checks the pending waits one after another, clears each that is over, then runs commands until
// one waits, fails or the script ends. Several commands can therefore run in a single frame. A
// finished or failed script just returns its status.
ScenarioRunner::Status ScenarioRunner::Tick() {
    if (status_ != Status::Running) return status_;
    if (waitFrames_ > 0 && --waitFrames_ > 0) return status_;
    if (waitUntil_ >= 0) {
        // The small allowance keeps a sum of frame times that rounds to just under the target from
        // costing one more frame. A negative waitUntil_ means that no timed wait is set.
        if (GameOrRealTime() + 1e-6 < waitUntil_) return status_;
        waitUntil_ = -1;
    }
    if (waitUntilFrame_ >= 0) {
        if (static_cast<long long>(Time::frameCount()) < waitUntilFrame_) return status_;
        waitUntilFrame_ = -1;
    }
    if (waitInput_) {
        // A tap is over when both of its batches are fed; a drag queues nothing, so its own flag
        // is tested as well.
        if (!pending_.empty() || drag_.active) return status_;
        waitInput_ = false;
    }
    while (status_ == Status::Running && pc_ < commands_.size()) {
        const Command& c = commands_[pc_];
        // Read before the verb runs, because a verb that waits sets stage_ itself.
        bool first = stage_ == 0;
        Step s = c.def->run(*this, c);
        if (s == Step::Fail) return status_;
        // The listener hears of a command once, on its first call, even if it then waits for many
        // frames; a command that fails on that call is not reported.
        if (first && c.def->changesGame && commandListener_) commandListener_(LineOf(c.verb, c.args));
        // pc_ stays where it is, so the same command is called again when the wait is over.
        if (s == Step::Wait) return status_;
        ++pc_;
        stage_ = 0;
    }
    // Reached in the tick that completes the last command, so no extra frame is needed to report
    // Done.
    if (status_ == Status::Running && pc_ >= commands_.size()) status_ = Status::Done;
    return status_;
}

// The reverse of ParseLine: reading the line back gives the same verb and words, which lets a
// recording be played as a script. The word a b is written as "a b", and an empty word as "".
std::string ScenarioRunner::LineOf(const std::string& verb, const std::vector<std::string>& args) {
    std::string line = verb;
    for (const std::string& a : args) {
        // A hash has to be quoted because it would start a comment, and an empty word because it
        // would vanish and change the word count.
        bool plain = !a.empty() && a.find_first_of(" \t\r\n\"#\\") == std::string::npos;
        line += ' ';
        if (plain) {
            line += a;
            continue;
        }
        line += '"';
        for (char ch : a) {
            // A line break must be escaped, since LoadText splits the script into lines before any
            // quotes are looked at.
            if (ch == '\n')
                line += "\\n";
            else if (ch == '"' || ch == '\\')
                line += {'\\', ch};
            else
                line += ch;
        }
        line += '"';
    }
    return line;
}

std::string ScenarioRunner::Dump() {
    nlohmann::json j;
    Scene* s = SceneManager::GetActiveScene();
    // Without an active scene the dump is still valid, with index -1, an empty name and an empty
    // list of objects.
    j["scene"] = {{"index", s ? s->buildIndex() : -1}, {"name", s ? s->name() : ""}};
    j["time"] = Time::time();
    j["timeScale"] = Time::timeScale();
    j["frame"] = Time::frameCount();
    nlohmann::json objs = nlohmann::json::array();
    if (s)
        for (auto& o : s->objects()) {
            // Inactive objects and those no longer alive are left out, so the "active" entry below
            // is true for every object listed.
            if (!o->activeInHierarchy() || !o->IsAlive()) continue;
            Vector3 p = o->transform()->position();
            nlohmann::json e = {{"path", o->Path()},
                                {"tag", o->tag},
                                {"layer", o->layer},
                                {"position", {p.x, p.y}},
                                {"active", true}};
            // Only the object's own text, unlike LabelOf; a label below a button appears under the
            // path of the label itself.
            if (auto* t = o->GetComponent<Text>()) e["text"] = t->text;
            objs.push_back(std::move(e));
        }
    j["objects"] = std::move(objs);
    // Indented by one space, with non-ASCII text written as it is. Bytes that are not valid UTF-8
    // are replaced, because the default handler would throw and end the run over one bad label.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}
