// Start-up benchmark: from process start to the first interactive frame of the main menu, on a cold
// clip cache (nothing made yet) and a warm one (every clip made by an earlier run).
//
// Each run starts the game afresh and times it until the game says its first frame is on screen
// (FIRESTEP_STARTUP_MARK), then kills it. A cold run gets an empty cache folder of its own; the warm runs
// share one that a run writing every clip (FIRESTEP_SOUND_DUMP) filled first. In a window when a display
// is there (run under xvfb-run for one), else on SDL's dummy video driver, which has no window to open.
//
// Usage: bench_startup [--runs N (default 5)] [--headless] [--game PATH (another build, to compare)]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kWarmGoal = 0.3;  // seconds
constexpr double kColdGoal = 0.6;  // seconds
constexpr int kGiveUpMs = 20000;   // milliseconds without a word from the game
const char* kMark = "firestep: first frame";
const char* gGame = FIRESTEP_BIN;

// Seconds from fork to the mark on the child's stderr; negative when the game never got there.
double TimeToFirstFrame(const std::string& cacheHome, bool headless) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], STDERR_FILENO);
        close(pipeFd[0]);
        close(pipeFd[1]);
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        setenv("FIRESTEP_STARTUP_MARK", "1", 1);
        // Every run starts from a fresh store of its own, so only the clip cache differs between them.
        const std::string data = cacheHome + "/data" + std::to_string(getpid());
        std::vector<const char*> args = {gGame, "--data-dir", data.c_str()};
        if (headless) args.insert(args.end(), {"--headless", "--offscreen"});
        args.push_back(nullptr);
        execv(gGame, const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(pipeFd[1]);
    std::string seen;
    double took = -1;
    char buf[512];
    // A game that never says it is up (a build without the mark, or one stuck) is given up on.
    pollfd wait{pipeFd[0], POLLIN, 0};
    for (ssize_t n; poll(&wait, 1, kGiveUpMs) > 0 && (n = read(pipeFd[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, size_t(n));
        if (seen.find(kMark) != std::string::npos) {
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    kill(pid, SIGKILL);  // what it does after its first frame is not measured
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (took < 0)
        std::fprintf(stderr, "bench_startup: the game ended before its first frame:\n%s\n", seen.c_str());
    return took;
}

struct Figures {
    double median = 0, best = 0, worst = 0;
};

Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--headless")) {
            headless = true;
        } else if (!std::strcmp(argv[i], "--game") && i + 1 < argc) {
            gGame = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--headless] [--game PATH]\n");
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (!headless && (!display || !*display)) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::printf(
            "no display: the window opens on SDL's dummy video driver (run under xvfb-run for X11)\n");
    }
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string root =
        std::filesystem::temp_directory_path() / ("firestep-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    const std::string warm = root + "/warm";
    std::filesystem::create_directories(warm + "/data");
    {  // Fill the warm cache: a run that writes every clip (and so caches every clip) before its menu.
        const std::string dump = root + "/dump";
        setenv("FIRESTEP_SOUND_DUMP", dump.c_str(), 1);
        TimeToFirstFrame(warm, headless);
        unsetenv("FIRESTEP_SOUND_DUMP");
    }
    std::vector<double> cold, hot;
    for (int r = 0; r < runs; ++r) {
        const std::string fresh = root + "/cold" + std::to_string(r);
        std::filesystem::create_directories(fresh + "/data");
        const double c = TimeToFirstFrame(fresh, headless);
        const double w = TimeToFirstFrame(warm, headless);
        if (c < 0 || w < 0) return 1;
        cold.push_back(c);
        hot.push_back(w);
    }
    std::filesystem::remove_all(root);
    const Figures fc = Summarise(cold), fw = Summarise(hot);
    std::printf("start-up of %s to the first menu frame (%s, %d runs, %u cores)\n", gGame,
                headless ? "headless" : "window", runs, std::thread::hardware_concurrency());
    std::printf("  warm cache: median %.3f s (best %.3f, worst %.3f)   goal <= %.1f s  %s\n", fw.median,
                fw.best, fw.worst, kWarmGoal, fw.median <= kWarmGoal ? "met" : "MISSED");
    std::printf("  cold cache: median %.3f s (best %.3f, worst %.3f)   goal <= %.1f s  %s\n", fc.median,
                fc.best, fc.worst, kColdGoal, fc.median <= kColdGoal ? "met" : "MISSED");
    return 0;
}
