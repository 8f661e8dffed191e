// The firestep executable: command line, backend choice and the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/DemoScene.h"
#include "online/DatabaseManager.h"
#include "online/LocalService.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scenario.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/backend/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/AppControl.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShowcaseScene.h"
#include "stats/GameStatistics.h"

namespace {

constexpr float kMaxRealFrame = 0.1f;  // seconds; a stalled window must not fast-forward the battle
constexpr int kShowcaseScene = 500;

const char* kHelp =
    "Usage: firestep [options]\n"
    "  --headless          run without a window at a fixed 1/60 s frame time, as fast as possible\n"
    "  --offscreen         with --headless: render frames offscreen (screenshots need this)\n"
    "  --scene N           start in scene N (default 0, the main menu)\n"
    "  --demo              start in the engine demonstration scene\n"
    "  --showcase          start in the showcase of every sprite, animation and widget\n"
    "  --scenario FILE     run a scenario script (see docs/scenario.md); exits 1 when a check fails\n"
    "  --seed N            seed the random draws so a run repeats exactly\n"
    "  --data-dir DIR      keep preferences in DIR instead of the user's data directory\n"
    "  --frames N          stop after N frames (when no scenario ends the run)\n"
    "  --seconds S         stop after S seconds of game time (when no scenario ends the run)\n"
    "  --screenshot FILE   write a PNG of the frame at --at seconds (default 1) of game time\n"
    "  --at S              when to take --screenshot\n"
    "  --quiet             fewer log lines\n"
    "  --help              this text\n";

struct Options {
    bool headless = false, offscreen = false, quiet = false;
    int scene = 0;
    std::string scenario, dataDir, screenshot;
    bool hasSeed = false;
    unsigned long long seed = 0;
    long long frames = -1;
    double seconds = -1, at = 1;
};

bool ParseNumber(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == 0 && end != s;
}

// Returns 0 to run, or the exit code to leave with.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](double& out) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], out)) {
                std::fprintf(stderr, "firestep: %s needs a number\n", a.c_str());
                return false;
            }
            ++i;
            return true;
        };
        auto text = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "firestep: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        double d = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return -1;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--demo") {
            o.scene = kEngineDemoScene;
        } else if (a == "--showcase") {
            o.scene = kShowcaseScene;
        } else if (a == "--scene") {
            if (!value(d)) return 2;
            o.scene = int(d);
        } else if (a == "--seed") {
            if (!value(d)) return 2;
            o.hasSeed = true;
            o.seed = (unsigned long long)d;
        } else if (a == "--frames") {
            if (!value(d)) return 2;
            o.frames = (long long)d;
        } else if (a == "--seconds") {
            if (!value(d)) return 2;
            o.seconds = d;
        } else if (a == "--at") {
            if (!value(d)) return 2;
            o.at = d;
        } else if (a == "--scenario") {
            if (!text(o.scenario)) return 2;
        } else if (a == "--data-dir") {
            if (!text(o.dataDir)) return 2;
        } else if (a == "--screenshot") {
            if (!text(o.screenshot)) return 2;
        } else {
            std::fprintf(stderr, "firestep: unknown option '%s' (try --help)\n", a.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    int rc = Parse(argc, argv, o);
    if (rc == -1) return 0;
    if (rc != 0) return rc;
    Log::SetQuiet(o.quiet);

    PlayerPrefs::Open(o.dataDir);
    Random::InitState(
        o.hasSeed ? o.seed : (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count());
    RegisterAllScenes();
    RegisterEngineDemoScene();
    RegisterShowcaseScene();
    if (!SceneManager::IsRegistered(o.scene)) {
        std::fprintf(stderr, "firestep: scene %d is not registered\n", o.scene);
        return 2;
    }

    ScenarioRunner runner;
    bool scripted = !o.scenario.empty();
    if (scripted && !runner.LoadFile(o.scenario)) {
        std::fprintf(stderr, "%s\n", runner.error().c_str());
        return 1;
    }

    Backend::Mode mode = !o.headless ? Backend::Mode::Window
                                     : (o.offscreen || !o.screenshot.empty() ? Backend::Mode::Offscreen
                                                                             : Backend::Mode::Headless);
    std::unique_ptr<Backend> backend = Backend::Create(mode);
    if (!backend) {
        std::fprintf(stderr, "firestep: could not start the %s backend\n",
                     mode == Backend::Mode::Window ? "window" : "offscreen");
        return 3;
    }
    Backend::SetPauseListener([](bool paused) {
        if (paused) GameStatistics::SaveTimePlayed();
    });
    if (backend->hasRenderer()) {
        Engine::SetRenderHook([&] { backend->RenderFrame(); });
        runner.SetScreenshot([&](const std::string& path) { return backend->SaveScreenshot(path); });
    }

    DatabaseManager::Configure();
    Time::Reset();
    SceneManager::LoadSceneImmediate(o.scene);
    if (scripted) runner.Tick();

    bool realTime = backend->PreferRealTime();
    auto last = std::chrono::steady_clock::now();
    bool shotTaken = o.screenshot.empty();
    int exitCode = 0;
    for (long long frame = 0;; ++frame) {
        Input::BeginFrame();
        if (!backend->PumpEvents() || QuitRequested()) break;
        if (scripted) runner.BeforeFrame();
        float dt = Engine::kHeadlessFrameTime;
        if (realTime) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(kMaxRealFrame, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        Engine::Frame(dt);
        backend->Present();
        if (!shotTaken && Time::time() >= o.at) {
            shotTaken = true;
            if (!backend->SaveScreenshot(o.screenshot)) {
                std::fprintf(stderr, "firestep: could not write the screenshot %s\n", o.screenshot.c_str());
                exitCode = 1;
            }
        }
        if (scripted) {
            auto st = runner.Tick();
            if (st == ScenarioRunner::Status::Failed) {
                std::fprintf(stderr, "%s\n", runner.error().c_str());
                exitCode = 1;
                break;
            }
            if (st == ScenarioRunner::Status::Done) break;
        }
        if (o.frames >= 0 && frame + 1 >= o.frames) break;
        if (o.seconds >= 0 && Time::time() >= o.seconds) break;
        if (!scripted && o.frames < 0 && o.seconds < 0 && !realTime && shotTaken && !o.screenshot.empty())
            break;
    }
    GameStatistics::SaveTimePlayed();
    SceneManager::Shutdown();
    LocalService::Stop();
    PlayerPrefs::Close();
    if (scripted && exitCode == 0) Log::Info("scenario passed: {} check(s)", runner.checksPassed());
    return exitCode;
}
