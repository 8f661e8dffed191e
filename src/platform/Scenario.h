// Scenario scripts: a small text format that drives a running game (taps, waits, checks, dumps) so tests,
// benchmarks and bug reports can replay a battle. The format is documented in docs/scenario.md.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ScenarioRunner {
public:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
    };
    // Takes a PNG screenshot of the last frame; false when no renderer is present.
    using ScreenshotFn = std::function<bool(const std::string& path)>;

    // Parses the whole script first, so a mistake stops the run before anything happens.
    bool LoadFile(const std::string& path);
    bool LoadText(const std::string& text, const std::string& name = "<script>");
    void SetScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }
    void SetOutput(std::ostream* out) { out_ = out; }

    enum class Status { Running, Done, Failed };
    // Runs commands between two frames until one of them has to wait for frames to pass. Call once
    // before the first frame and once after every frame.
    Status Tick();
    // Feeds the pointer events a command queued; call after the backend's events, before the frame.
    void BeforeFrame();
    Status status() const { return status_; }
    const std::string& error() const { return error_; }  // "file:line: message"
    // LoadFile failed on the file as a whole (missing, a directory, unreadable, no command in it) rather
    // than on one of its lines.
    bool unusableFile() const { return unusableFile_; }
    int checksPassed() const { return checksPassed_; }

    // The JSON dump of the active scene.
    static std::string Dump();

private:
    bool Fail(const Command& c, const std::string& message);
    bool Execute(const Command& c);  // false: wait (or failed)
    bool ParseLine(const std::string& line, int number, Command& out, std::string& err);

    std::string file_ = "<script>";
    std::vector<Command> commands_;
    size_t pc_ = 0;
    Status status_ = Status::Running;
    std::string error_;
    bool unusableFile_ = false;
    ScreenshotFn screenshot_;
    std::ostream* out_ = nullptr;
    int checksPassed_ = 0;
    // A command in progress that spans frames.
    int waitFrames_ = 0;
    double waitUntil_ = -1;
    int pressStage_ = 0;
    float pressX_ = 0, pressY_ = 0;
    struct PendingInput {
        bool press;
        float x, y;
    };
    std::vector<PendingInput> pendingInput_;
};
