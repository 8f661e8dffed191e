// Battle benchmark, survival case: frames of game logic and physics of survival wave 20 (232 enemies of
// every kind) against 150 of the player's men, at double speed, on the real survival scene.
//
// The wave is the director's own: its counts are brought to where a run stands after wave 19 and the
// start-wave button's handler sends wave 20, kind by kind, half a second apart. The player's 150 (riflemen,
// machine gunners, snipers, assault troops and a few tanks of the chosen country) stand in the near half of
// the field when the wave starts; between frames (outside the timing) the dead are replaced at the
// player's end, so 150 fight the whole wave. An enemy who reaches the player's end leaves the field instead
// of ending the run. The timing starts when the first enemies meet the player's line and runs until the
// wave is cleared or the frame budget is spent.
//
// Prints the median and 95th percentile of Engine::Frame without a renderer, the men alive on both sides,
// the goal beside the figure, and the peak memory of the process. Options: --help.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/SoldierSpawner.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GeneratedAssets.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/SurvivalEnemyGameHandler.h"

namespace {

constexpr float kFrame = Engine::kHeadlessFrameTime;
constexpr int kPlayerMen = 150;
constexpr int kWave = 20;
constexpr int kWaveSize = 232;
constexpr float kMinY = -1.9f, kMaxY = 0.3f;         // world units: the band the player's men stand in
constexpr float kLineFrom = -6.0f, kLineTo = 12.0f;  // world x: the near half where they stand
constexpr double kGoalMedianMs = 1.0;
constexpr double kGoalPeakMb = 200;

// The player's men by kind, in parts of the 150.
struct Share {
    int kind, parts;
};
constexpr Share kMix[] = {{kRifleman, 18}, {kMachinegunner, 5}, {kSpecialUnit, 3}, {kAssault, 3}, {kTank, 1}};

struct Options {
    int repetitions = 3;
    int frames = 3000;  // at most, per run
    int country = 0;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf(
                "usage: bench_battle_survival [--repetitions N] [--frames N] [--country N]\n"
                "  --repetitions N  fresh waves (default 3)\n"
                "  --frames N       frames timed per wave at most (default 3000)\n"
                "  --country N      the player's country, 0 to 6 (default 0)\n");
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench_battle_survival: %s needs a value\n", a.c_str());
            return false;
        }
        char* end = nullptr;
        const long v = std::strtol(argv[++i], &end, 10);
        if (!end || *end || v < 0 || v > 1000000) {
            std::fprintf(stderr, "bench_battle_survival: %s %s: not a whole number\n", a.c_str(), argv[i]);
            return false;
        }
        if (a == "--repetitions" && v >= 1)
            o.repetitions = int(v);
        else if (a == "--frames" && v >= 1)
            o.frames = int(v);
        else if (a == "--country" && v < kPlayerCountryCount)
            o.country = int(v);
        else {
            std::fprintf(stderr, "bench_battle_survival: unknown option or value %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

struct Run {
    std::vector<double> ms;
    double players = 0, enemies = 0;
    int samples = 0;
    int sent = 0;
    bool cleared = false;
};

Run Wave(const Options& o, int repetition) {
    ProcessState::Reset(uint64_t(1918 + repetition));
    Audio::SetBackend(nullptr);
    RegisterAllScenes();
    PlayerPrefs::SetInt("choosenCountry", o.country);
    SurvivalEnemyGameHandler::enemyFactionToSpawn = 1;
    Scene* scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
    Engine::Frame(kFrame);
    auto* director = scene->FindObjectOfType<SurvivalEnemyGameHandler>();
    auto* spawner = scene->FindObjectOfType<SoldierSpawner>();
    if (!director || !spawner) {
        std::fprintf(stderr, "bench_battle_survival: the survival scene has no director or spawner\n");
        std::exit(1);
    }
    // The fight is measured, not its end.
    if (auto* loss = scene->FindObjectOfType<EnemyCollisionWinSurvival>())
        loss->gameObject()->SetActive(false);

    // Where a run stands after wave 19.
    director->currentWave = kWave - 1;
    director->startAmountRifleman = 5 + (kWave - 1) * (kWave - 2) / 2;
    director->startAmountAssault = 18;
    director->startAmountMachinegunner = 6;
    director->startAmountSpecialman = 4;
    director->startAmountLightVehicle = 3;
    director->startAmountTank = 2;

    std::vector<GameObject*> templates;
    std::vector<int> wanted;
    std::vector<RefList<GameObject>> men;
    int parts = 0;
    for (const Share& s : kMix) parts += s.parts;
    for (const Share& s : kMix) {
        const int id = UnitIdentifier(s.kind, o.country);
        GameObject* t =
            id >= 0 && size_t(id) < spawner->units.size() ? spawner->units[size_t(id)].get() : nullptr;
        if (!t) {
            std::fprintf(stderr, "bench_battle_survival: country %d has no unit of kind %d\n", o.country,
                         s.kind);
            std::exit(1);
        }
        templates.push_back(t);
        wanted.push_back(kPlayerMen * s.parts / parts);
        men.emplace_back();
    }
    // The rounding of the shares leaves a few to the riflemen.
    int total = 0;
    for (int w : wanted) total += w;
    wanted[0] += kPlayerMen - total;
    auto spawn = [&](size_t k, float x) {
        const float y = Random::Range(kMinY, kMaxY);
        men[k].emplace_back(scene->Instantiate(templates[k], {x, y, 0}, 0));
    };
    for (size_t k = 0; k < templates.size(); ++k)
        for (int i = 0; i < wanted[k]; ++i)
            spawn(k, kLineFrom + (kLineTo - kLineFrom) * float(i) / float(std::max(1, wanted[k])));
    auto topUp = [&] {
        for (size_t k = 0; k < men.size(); ++k) {
            CompactRefs(men[k]);
            for (int i = int(men[k].size()); i < wanted[k]; ++i) spawn(k, Battlefield::kPlayerSpawnX);
        }
        // Enemies who broke through leave rather than end the run.
        for (auto& e : director->enemiesInScene)
            if (e && e->transform()->position().x < Battlefield::kPlayerEndX) {
                Destroy(e.get());
                director->DecreaseEnemiesLeft();
            }
    };

    director->NextWave();
    director->DoubleSpeed();
    Run run;
    run.sent = director->lastWave.Total();
    // Until the first enemies are in reach of the player's line.
    auto engaged = [&] {
        for (auto& e : director->enemiesInScene)
            if (e && e->transform()->position().x < kLineTo + 6) return true;
        return false;
    };
    for (int f = 0; f < 20000 && !engaged(); ++f) {
        Input::BeginFrame();
        Engine::Frame(kFrame);
        topUp();
    }
    for (int f = 0; f < o.frames; ++f) {
        Input::BeginFrame();
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        run.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        topUp();
        if (f % 10 == 0) {
            for (auto& list : men)
                for (auto& r : list)
                    if (r) run.players += 1;
            for (auto& e : director->enemiesInScene)
                if (e) run.enemies += 1;
            ++run.samples;
        }
        if (director->enemiesLeft <= 0) {
            run.cleared = true;
            break;
        }
    }
    SceneManager::Shutdown();
    return run;
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    InstallGeneratedAssets();
    std::printf(
        "survival benchmark: wave %d against %d men of country %d at double speed, %d runs, no renderer\n",
        kWave, kPlayerMen, o.country, o.repetitions);
    std::vector<double> all;
    for (int r = 0; r < o.repetitions; ++r) {
        Run run = Wave(o, r);
        const double n = std::max(1, run.samples);
        std::printf(
            "run %d: %d enemies sent, %zu frames timed, median %.3f ms  p95 %.3f ms; on average %.0f of "
            "the player's men and %.0f enemies on the field; %s\n",
            r + 1, run.sent, run.ms.size(), Percentile(run.ms, 0.5), Percentile(run.ms, 0.95),
            run.players / n, run.enemies / n, run.cleared ? "wave cleared" : "wave still running");
        if (run.sent != kWaveSize)
            std::printf("WARNING: wave %d sent %d enemies, not %d\n", kWave, run.sent, kWaveSize);
        all.insert(all.end(), run.ms.begin(), run.ms.end());
    }
    const double median = Percentile(all, 0.5);
    std::printf("goal: wave %d at double speed at most %.1f ms per frame: median %.3f ms, p95 %.3f ms, %s\n",
                kWave, kGoalMedianMs, median, Percentile(all, 0.95),
                median <= kGoalMedianMs ? "met" : "NOT met");
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double peak = double(ru.ru_maxrss) / 1024.0;
    std::printf("goal: peak memory under %.0f MB: %.1f MB, %s\n", kGoalPeakMb, peak,
                peak < kGoalPeakMb ? "met" : "NOT met");
    return 0;
}
