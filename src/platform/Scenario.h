// Scenario scripts: a small text format that drives a running game (taps, drags, keys, waits, checks,
// dumps) so tests, benchmarks and bug reports can replay a battle. The format is documented in
// docs/scenario.md.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/Input.h"

struct HttpTransfer;

class ScenarioRunner {
public:
    struct Verb;
    struct Command {
        int line = 0;
        std::string verb;  // the first word ("expect", not "expect near")
        std::vector<std::string> args;
        // Filled when the script is read, so running never parses again.
        const Verb* def = nullptr;
        std::vector<double> numbers;  // one per word of args; the number it spells, 0 for other words
        std::shared_ptr<const std::regex> pattern;
        KeyCode key = KeyCode::Escape;
    };
    // Takes a PNG screenshot of the last frame; false when no renderer is present.
    using ScreenshotFn = std::function<bool(const std::string& path)>;
    // Hears every command that changes the game (a recording writes them with their frame).
    using CommandListener = std::function<void(const std::string& line)>;

    // Parses the whole script first, so a mistake stops the run before anything happens.
    bool LoadFile(const std::string& path);
    bool LoadText(const std::string& text, const std::string& name = "<script>");
    void SetScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }
    // Gives the window w x h pixels; false when there is no window to resize.
    using ResizeFn = std::function<bool(int w, int h)>;
    void SetResize(ResizeFn fn) { resize_ = std::move(fn); }
    void SetOutput(std::ostream* out) { out_ = out; }
    void SetCommandListener(CommandListener fn) { commandListener_ = std::move(fn); }

    // What the opening lines of the script name: the seed of the random draws and the scene the game
    // starts in. The caller honours them before the first scene opens.
    std::optional<unsigned long long> seed() const { return seed_; }
    std::optional<int> startScene() const { return startScene_; }
    // Runs the opening lines (seed, start and preferences) before the first scene opens.
    void RunOpening();

    enum class Status { Running, Done, Failed };
    // Runs commands between two frames until one of them has to wait for frames to pass. Call once
    // before the first frame and once after every frame.
    Status Tick();
    // Feeds the input a command queued for the coming frame; call after the backend's events, before
    // the frame.
    void BeforeFrame();
    Status status() const { return status_; }
    const std::string& error() const { return error_; }  // "file:line: message"
    // LoadFile failed on the file as a whole (missing, a directory, unreadable, no command in it) rather
    // than on one of its lines.
    bool unusableFile() const { return unusableFile_; }
    int checksPassed() const { return checksPassed_; }

    // The JSON dump of the active scene.
    static std::string Dump();
    // The command as a script line, quoting what needs it.
    static std::string LineOf(const std::string& verb, const std::vector<std::string>& args);
    // Every verb, as the script spells it ("wait", "expect near"), in the order of the reference.
    static std::vector<std::string> VerbNames();

    enum class Step { Next, Wait, Fail };

private:
    static const std::vector<Verb>& Verbs();
    Step Fail(const Command& c, const std::string& message);
    bool ParseLine(const std::string& line, int number, Command& out, std::string& err);
    // A command that spans frames calls one of these on its first run and returns what it gives; when
    // the wait is over the command runs again with stage_ set and returns Next.
    Step WaitFrames(int n);
    Step WaitSeconds(double s);
    Step WaitForInput();  // until every event queued so far has been fed
    // Passes once `met` holds, checking again every frame; fails with `unmet` once the command's limit
    // (its last number, else 20 s) of wall-clock time has passed.
    Step Await(const Command& c, bool met, const std::string& unmet);
    // Queues an event for the frame `ahead` frames from now (0: the coming one).
    void Queue(size_t ahead, InputEvent e);
    // The centre of the UI element `name` in screen pixels, if it is active, on top there and belongs
    // to a widget of type W; otherwise the run fails.
    template <class W>
    bool CentreOfWidget(const Command& c, const std::string& name, Vector2& out);

    std::string file_ = "<script>";
    std::vector<Command> commands_;
    size_t pc_ = 0;
    size_t openingEnd_ = 0;  // commands before this index are the opening lines
    std::optional<unsigned long long> seed_;
    std::optional<int> startScene_;
    Status status_ = Status::Running;
    std::string error_;
    bool unusableFile_ = false;
    ScreenshotFn screenshot_;
    ResizeFn resize_;
    CommandListener commandListener_;
    std::ostream* out_ = nullptr;
    int checksPassed_ = 0;
    // A command in progress that spans frames.
    int stage_ = 0;
    int waitFrames_ = 0;
    double waitUntil_ = -1;
    long long waitUntilFrame_ = -1;
    // The end of an `await`: the wall clock, since what it waits for (a reply) comes in real time.
    std::chrono::steady_clock::time_point awaitDeadline_{};
    bool waitInput_ = false;
    std::chrono::steady_clock::time_point serviceDeadline_;  // of a `service` in progress
    std::shared_ptr<HttpTransfer> serviceTransfer_;          // the switch that `service` sent
    // Input for the coming frames, one batch per frame.
    std::deque<std::vector<InputEvent>> pending_;
    // A drag in progress: the pointer is held and moves from `from` to `to` in `seconds` of real time.
    struct Drag {
        bool active = false;
        int phase = 0;  // 0 press, 1 moving, 2 release
        Vector2 from, to;
        double seconds = 0, started = 0;
    } drag_;
};
