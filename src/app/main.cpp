// The firestep executable: command line, backend choice and the frame loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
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
#include "scenes/GeneratedAssets.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShowcaseScene.h"
#include "stats/GameStatistics.h"

namespace {

constexpr float kMaxRealFrame = 0.1f;  // seconds; a stalled window must not fast-forward the battle

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const CommandLine::Outcome parsed = CommandLine::Parse(argc, argv, o);
    if (!parsed.run) return parsed.exitCode;
    Log::SetQuiet(o.quiet);

    // The script is read whole before anything opens, so a mistake in it touches nothing.
    ScenarioRunner runner;
    bool scripted = !o.scenario.empty();
    if (scripted && !runner.LoadFile(o.scenario)) {
        std::fprintf(stderr, "%s\n", runner.error().c_str());
        return runner.unusableFile() ? 2 : 1;  // a file that is no script at all is a command-line mistake
    }

    InstallGeneratedAssets();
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
    PlayerPrefs::Close();
    if (scripted && exitCode == 0) Log::Info("scenario passed: {} check(s)", runner.checksPassed());
    return exitCode;
}
