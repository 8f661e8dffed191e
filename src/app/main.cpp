// The firestep executable: command line, backend choice and the frame loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/FrameWork.h"
#include "battle/Vocabulary.h"
#include "editor/LevelFile.h"
#include "menus/SettingsScreen.h"
#include "online/DatabaseManager.h"
#include "online/LocalService.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scenario.h"
#include "platform/ScenarioRecorder.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/backend/Backend.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebPage.h"
#endif
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/AppControl.h"
#include "scenes/GeneratedAssets.h"
#include "scenes/SceneRegistry.h"
#include "showcase/ShowcaseScene.h"
#include "stats/GameStatistics.h"

namespace {

// What a player without a window needs to hear: what is missing and the ways to run the game anyway.
std::string NoWindowAdvice() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool noDisplay = (!x || !*x) && (!wayland || !*wayland);
    std::string why = noDisplay
                          ? "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                            "is set)"
                          : "the display named by DISPLAY or WAYLAND_DISPLAY would not open a window";
    return "  " + why +
           ".\n"
           "  The game needs a desktop: run it from a desktop session, or try it in a virtual display with\n"
           "  `xvfb-run tools/run.sh`, or run it without a window with --headless (see --help).\n";
}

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
    // A script names its seed and its first scene in its opening lines; the command line overrides them.
    if (o.hasSeed && runner.seed() && *runner.seed() != o.seed)
        Log::Info("--seed {} replaces the seed {} that {} names", o.seed, *runner.seed(), o.scenario);
    if (!o.hasSeed && runner.seed()) {
        o.seed = *runner.seed();
        o.hasSeed = true;
    }
    if (!o.hasScene && runner.startScene()) o.scene = *runner.startScene();

    std::ofstream recordFile;
    if (!o.record.empty()) {
        recordFile.open(o.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            std::fprintf(stderr, "firestep: cannot write the recording to '%s'\n", o.record.c_str());
            return 2;
        }
    }
    ScenarioRecorder recorder(recordFile);
    bool recording = !o.record.empty();

    // An automatic run starts from a fresh store unless told otherwise, so it neither reads nor changes
    // the player's own progress.
    if (!o.autoplay.empty() && o.dataDir.empty())
        PlayerPrefs::OpenInMemory();
    else
        PlayerPrefs::Open(o.dataDir);
    if (!o.hasSeed) o.seed = (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count();
    Random::InitState(o.seed);
    RegisterAllScenes();
    RegisterEngineDemoScene();
    RegisterShowcaseScene();
    if (!SceneManager::IsRegistered(o.scene)) {
        std::fprintf(stderr, "firestep: scene %d is not registered\n", o.scene);
        return 2;
    }

    // A level file opens the editor battlefield on its level; any other file is named, and the game goes to
    // the main menu (an automatic run has nothing to play and stops).
    if (!o.openLevel.empty()) {
        std::string why;
        if (auto level = level_file::Read(o.openLevel, &why)) {
            level_file::HandOver(*level, o.play);
            o.scene = Scenes::EditorBattlefield;
        } else {
            std::fprintf(stderr, "firestep: %s\n", why.c_str());
            if (!o.autoplay.empty()) return 2;
            o.scene = Scenes::MainMenu;
        }
    }

    std::unique_ptr<AutoPlayer> autoplayer;
    if (!o.autoplay.empty()) {
        AutoPlayer::Policy policy = AutoPlayer::Policy::Idle;
        AutoPlayer::ParsePolicy(o.autoplay, policy);
        std::vector<int> levels = {o.scene};
        if (!o.campaign.empty()) {
            levels = AutoPlayer::CampaignScenes(o.campaign);
            if (levels.empty()) {
                std::fprintf(stderr, "firestep: no campaign named '%s' in the level data\n",
                             o.campaign.c_str());
                return 2;
            }
        }
        autoplayer = std::make_unique<AutoPlayer>(policy, levels, std::cout);
        autoplayer->extraFunds = int(o.extraFunds);
        autoplayer->survivalCountry = int(o.country);
        autoplayer->veteran = o.veteran;
        autoplayer->weapons = o.weapons;
    }

    Backend::Mode mode = !o.headless ? Backend::Mode::Window
                                     : (o.offscreen || !o.screenshot.empty() ? Backend::Mode::Offscreen
                                                                             : Backend::Mode::Headless);
    std::unique_ptr<Backend> backend = Backend::Create(mode);
    if (!backend) {
        std::fprintf(stderr, "firestep: could not start the %s backend\n",
                     mode == Backend::Mode::Window ? "window" : "offscreen");
        if (mode == Backend::Mode::Window) std::fputs(NoWindowAdvice().c_str(), stderr);
        return 3;
    }
    FollowTheWindow();
    FrameWork work;
    if (backend->hasRenderer()) {
        Engine::SetRenderHook([&] {
            work.BeginDraw();
            backend->RenderFrame();
            work.EndDraw();
        });
        runner.SetScreenshot([&](const std::string& path) { return backend->SaveScreenshot(path); });
        runner.SetResize([&](int w, int h) { return backend->ResizeWindow(w, h); });
    }

    DatabaseManager::Configure();
    Time::Reset();
    if (scripted) runner.RunOpening();  // preferences the first scene must find
    if (recording) {
        recorder.Begin(o.seed, o.scene);
        runner.SetCommandListener([&](const std::string& line) { recorder.Command(line); });
    }
    SettingsScreen::ApplyUiScale();  // after the preferences a script sets for its first scene
    if (autoplayer)
        autoplayer->Begin();
    else
        SceneManager::LoadSceneImmediate(o.scene);
    if (scripted) runner.Tick();

    // A recorded or scripted game runs on the fixed step of headless runs, so a replay sees the same frame
    // times as the game it replays; in a window the loop then waits out the rest of each frame to keep
    // to real time.
    bool fixedStep = recording || scripted;
    bool realTime = backend->PreferRealTime() && !fixedStep;
    bool paced = backend->PreferRealTime() && fixedStep;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when it is time to draw one, and a wait would block the page.
    paced = false;
#endif
    FrameClock clock;
    auto last = std::chrono::steady_clock::now();
    bool shotTaken = o.screenshot.empty();
    int exitCode = 0;
    long long frame = 0;
    // One frame of the game; false when the run is over. The desktop calls it in a loop, the browser from
    // its own frame callbacks.
    auto step = [&]() -> bool {
        Input::BeginFrame();
        if (!backend->PumpEvents() || QuitRequested()) return false;
        if (scripted) runner.BeforeFrame();
        if (autoplayer) autoplayer->BeforeFrame();
        // The game's own F11, so that a script or a replay toggles the window as the player did.
        if (Input::GetKeyDown(KeyCode::Fullscreen) || TakeFullscreenRequest())
            backend->SetFullscreen(!backend->fullscreen());
        SetFullscreenState(backend->fullscreen());
        float dt = Engine::kHeadlessFrameTime;
        double realDt = dt;
        if (realTime) {
            FrameClock::Lap lap = clock.Next();
            dt = lap.game;
            realDt = lap.real;
        }
        if (paced) {
            last += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<float>(Engine::kHeadlessFrameTime));
            auto now = std::chrono::steady_clock::now();
            if (last > now)
                std::this_thread::sleep_until(last);
            else if (now - last > std::chrono::duration<float>(Time::kMaxFrameTime))
                last = now;  // far behind (a stall): start keeping time again from here
        }
        work.Begin();
        Engine::Frame(dt, realDt);
        work.End();
        if (recording) recorder.EndFrame();
        backend->Present();
        if (frame == 0) {
            // The start-up benchmark times the process up to this line.
            if (std::getenv("FIRESTEP_STARTUP_MARK")) std::fprintf(stderr, "firestep: first frame\n");
            MakeDeferredAssets();
        }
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
                return false;
            }
            if (st == ScenarioRunner::Status::Done) return false;
        }
        if (autoplayer && !autoplayer->AfterFrame()) return false;
        ++frame;
        if (o.frames >= 0 && frame >= o.frames) return false;
        if (o.seconds >= 0 && Time::time() >= o.seconds) return false;
        if (!scripted && o.frames < 0 && o.seconds < 0 && !realTime && shotTaken && !o.screenshot.empty())
            return false;
        return true;
    };
    // What follows the last frame; its value is the exit code.
    auto finish = [&]() -> int {
        work.Report();
        if (recording) {
            recorder.End();
            if (recorder.failed()) {
                std::fprintf(stderr, "firestep: the recording '%s' could not be written whole\n",
                             o.record.c_str());
                if (exitCode == 0) exitCode = 1;
            }
        }
        GameStatistics::SaveTimePlayed();
        StopDeferredAssets();
        SceneManager::Shutdown();
        LocalService::Stop();
        // Changes that could not be saved have been named on stderr; the run did not end well.
        if (!PlayerPrefs::Close() && exitCode == 0) exitCode = 1;
        if (scripted && exitCode == 0) Log::Info("scenario passed: {} check(s)", runner.checksPassed());
        return exitCode;
    };
#ifdef __EMSCRIPTEN__
    // The page keeps control: each frame is a callback of the browser's, and the exit code reaches the page
    // when the run ends. A window draws on the browser's frames; a run without one goes as fast as it can.
    WebPage::RunFrames(step, finish, backend->PreferRealTime());
#else
    while (step()) {
    }
    return finish();
#endif
}
