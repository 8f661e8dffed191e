// Infantry battle benchmark: one frame of game logic and physics with 1,000 and 2,000 soldiers in battle.
//
// Both sides walk at each other from the ends of a long battlefield and fight where they meet; every soldier
// casts its sight ray every frame, the front ranks fire, the dead leave corpses and are counted. Between
// frames (outside the timing) each side is topped up at its own end, so the count stays the same for
// the whole measurement. Prints the median, mean and 95th percentile of Engine::Frame without a
// renderer, and the peak memory of the process.
//
// Usage: bench_battle_infantry [frames per run, default 300] [warm-up seconds, default 4]
// FIRESTEP_BENCH_SOLID_UNITS=1 makes the soldiers' boxes solid instead of triggers, to measure what the
// trigger contacts between soldiers (which no component reads) cost the physics.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleUnits.h"
#include "scenes/GeneratedAssets.h"
#include "scenes/SceneAudio.h"
#include "scenes/UnitTemplates.h"
#include "stats/BattleStatistics.h"

namespace {

constexpr int kBenchScene = 150;  // a campaign level index: nothing survival-only runs
constexpr float kFrame = Engine::kHeadlessFrameTime;
constexpr float kMinY = -1.9f, kMaxY = 0.9f;  // the band bought infantry walks in
// Each side's ranks start spread over this many world units per 500 soldiers: a bigger battle is a longer
// battlefield at the same density, as the levels are built, not a denser crowd.
constexpr float kDepthPer500 = 17.0f;
constexpr float kPlayerRear = -7.0f;  // where the player's ranks start
constexpr float kGap = 4.0f;          // no man's land between the two starting fronts
// Riflemen, machine gunners and snipers in the mix a battle sees.
constexpr int kMix[] = {kRifleman, kRifleman, kRifleman,      kRifleman,      kRifleman,
                        kRifleman, kRifleman, kMachinegunner, kMachinegunner, kSpecialUnit};

struct Army {
    Side side;
    GameObject* templates[3];
    RefList<GameObject> soldiers;
};

struct Result {
    int soldiers;
    double median, mean, p95;  // milliseconds
    int killed, lost, shotsSeen;
};

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

GameObject* TemplateFor(Army& s, int i) {
    int kind = kMix[i % int(sizeof(kMix) / sizeof(kMix[0]))];
    return s.templates[kind == kRifleman ? 0 : kind == kMachinegunner ? 1 : 2];
}

void Spawn(Scene& scene, Army& s, int i, float x) {
    GameObject* g = scene.Instantiate(TemplateFor(s, i), {x, Random::Range(kMinY, kMaxY), 0}, 0);
    s.soldiers.emplace_back(g);
}

Result Run(int perSide, int frames, float warmup) {
    Time::Reset();
    Random::InitState(1914);
    BattleStatistics::ResetProcessCounters();
    SceneManager::Register(kBenchScene, "InfantryBench", [](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 4.5f;
        GameObject* controller = s.CreateObject("GameController");
        controller->AddComponent<MoneyManager>()->fundsRate = 0;
        AddSoundBanks(s, controller);
        LevelDesc level;
        level.sceneIndex = kBenchScene;
        level.playerArmy = "british";
        level.enemyArmy = "german";
        for (int kind : {kRifleman, kMachinegunner, kSpecialUnit}) {
            BuyButtonDesc b;
            b.kind = kind;
            b.unitIdentification = int(level.buttons.size());
            level.buttons.push_back(b);
        }
        BuildBattleUnits(s, controller, nullptr, level);
    });
    Scene* scene = SceneManager::LoadSceneImmediate(kBenchScene);

    Army sides[2] = {{Side::Player, {}, {}}, {Side::Enemy, {}, {}}};
    for (Army& s : sides) {
        const char* army = s.side == Side::Player ? "british" : "german";
        for (int k = 0; k < 3; ++k) {
            const int kind = k == 0 ? kRifleman : k == 1 ? kMachinegunner : kSpecialUnit;
            s.templates[k] = scene->Find(UnitTemplateName(s.side, army, kind));
        }
    }
    if (std::getenv("FIRESTEP_BENCH_SOLID_UNITS"))
        for (Army& s : sides)
            for (GameObject* t : s.templates)
                for (auto* c : t->GetComponentsInChildren<Collider2D>(true)) c->isTrigger = false;
    const float frontDepth = kDepthPer500 * float(perSide) / 500.0f;
    const float enemyFront = kPlayerRear + frontDepth + kGap;
    for (int i = 0; i < perSide; ++i) {
        Spawn(*scene, sides[0], i, kPlayerRear + frontDepth * float(i) / float(perSide));
        Spawn(*scene, sides[1], i, enemyFront + frontDepth * float(i) / float(perSide));
    }
    auto topUp = [&] {
        for (Army& s : sides) {
            CompactRefs(s.soldiers);
            const float rear = s.side == Side::Player ? kPlayerRear : enemyFront + frontDepth;
            for (int i = int(s.soldiers.size()); i < perSide; ++i) Spawn(*scene, s, i, rear);
        }
    };

    for (int f = 0; f < int(warmup / kFrame); ++f) {
        Input::BeginFrame();
        Engine::Frame(kFrame);
        topUp();
    }
    const int killedBefore = BattleStatistics::UnitsKilled()[0] + BattleStatistics::UnitsKilled()[2] +
                             BattleStatistics::UnitsKilled()[3];
    const int lostBefore = BattleStatistics::UnitsLost()[0] + BattleStatistics::UnitsLost()[2] +
                           BattleStatistics::UnitsLost()[3];
    std::vector<double> times;
    int shooting = 0;
    for (int f = 0; f < frames; ++f) {
        Input::BeginFrame();
        auto t0 = std::chrono::steady_clock::now();
        Engine::Frame(kFrame);
        times.push_back(Ms(std::chrono::steady_clock::now() - t0));
        topUp();
    }
    for (Army& s : sides)
        for (auto& r : s.soldiers)
            if (r && r->GetComponent<Animator>()->GetBool("isShooting")) ++shooting;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    Result res;
    res.soldiers = perSide * 2;
    res.median = sorted[sorted.size() / 2];
    res.mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    res.p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    res.killed = BattleStatistics::UnitsKilled()[0] + BattleStatistics::UnitsKilled()[2] +
                 BattleStatistics::UnitsKilled()[3] - killedBefore;
    res.lost = BattleStatistics::UnitsLost()[0] + BattleStatistics::UnitsLost()[2] +
               BattleStatistics::UnitsLost()[3] - lostBefore;
    res.shotsSeen = shooting;
    SceneManager::Shutdown();
    return res;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const float warmup = argc > 2 ? float(std::atof(argv[2])) : 4.0f;
    InstallGeneratedAssets();
    PlayerPrefs::OpenInMemory();
    Audio::SetBackend(nullptr);
    std::printf("infantry battle, %d frames per run after %.1f s of warm-up, no renderer\n", frames, warmup);
    Result r1 = Run(500, frames, warmup);
    Result r2 = Run(1000, frames, warmup);
    for (const Result& r : {r1, r2})
        std::printf(
            "%5d soldiers: median %.3f ms  mean %.3f ms  p95 %.3f ms  (%d killed, %d lost in the window; "
            "%d shooting at the end)\n",
            r.soldiers, r.median, r.mean, r.p95, r.killed, r.lost, r.shotsSeen);
    std::printf("2,000 / 1,000 median ratio: %.2f\n", r2.median / r1.median);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory: %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
    return 0;
}
