// Battle benchmark: frames of game logic and physics of a whole campaign battle with 1,000 and 2,000 men,
// and of a mixed battle of 1,000 where a quarter are tanks, mortar teams, flamethrowers and assault troops
// and the player's artillery strikes every few seconds.
//
// The fight is the campaign's own: a level's battlefield with its trenches, its enemy waves and enemy
// artillery, the player's trenches ordered over the top at a steady beat and the enemy's trenches
// attacking by themselves. Between frames (outside the timing) each side is topped up at its own end,
// kind by kind, so the number of men and the mix of kinds stay what the case says for the whole
// measurement; men who reach the far end leave the field instead of ending the battle. The 2,000 case is
// two fronts of the same fight side by side (the second one a copy of the battlefield's trenches and
// spawner further up, out of reach of the first), so it measures scaling, not a different fight.
//
// Prints, per case, the median and 95th percentile of Engine::Frame without a renderer, what the men were
// doing (alive, walking, firing, waiting in a trench, killed in the window), the goals beside the
// figures, and the peak memory of the process. Options: --help.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/EnemyCollisionWin.h"
#include "battle/EnemyGameHandler.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GeneratedAssets.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "scenes/UnitTemplates.h"
#include "stats/BattleStatistics.h"
#include "units/AudioManager.h"

namespace {

constexpr float kFrame = Engine::kHeadlessFrameTime;
constexpr float kFrontSpacing = 40.0f;        // world units between the walking bands of two fronts
constexpr float kOrderPeriod = 6.0f;          // game seconds between two attack orders to every player trench
constexpr float kPlayerFill = 0.45f;          // share of the field the player's men stand on when it opens
constexpr int kCountEvery = 10;               // frames between two counts of what the men are doing
constexpr float kMinY = -1.9f, kMaxY = 0.9f;  // world units: the band bought infantry walks in

// The mixed battle's artillery: a strike of the spawner's own shells, five two seconds apart, each within
// these bounds of its target, as the player's tap would bring them down.
constexpr int kShellsPerStrike = 5;
constexpr float kShellSpacing = 2.0f;  // game seconds
constexpr float kShellMinDx = -2.0f, kShellMaxDx = 2.0f, kShellMinDy = -0.75f, kShellMaxDy = 1.0f;

// The goals the figures are read against.
constexpr double kGoalMedianMs1000 = 0.3;       // median frame at 1,000 men
constexpr double kGoalMixedMedianMs1000 = 0.6;  // median frame of the mixed battle at 1,000 men
constexpr double kGoalRatio = 2.1;              // 2,000 men's median over 1,000 men's
constexpr double kGoalPeakMb = 200;

struct Share {
    int kind;
    int parts;  // of the case's whole
    // The army whose unit of this kind each side sends, when not its own: the special unit of another
    // army, so that both sides field mortar teams and flamethrowers.
    const char* playerArmy = nullptr;
    const char* enemyArmy = nullptr;
};

// One measured fight. A case is one row; its men are split evenly between the two sides of each front.
struct Case {
    const char* name;
    int scene;                 // the campaign level whose battlefield it is fought on
    int fronts;                // copies of the fight side by side
    int menPerFront;           // both sides together
    std::vector<Share> mix;    // the same for both sides
    float artilleryEvery = 0;  // game seconds between the player's artillery strikes; 0: none
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"infantry 1,000", 26, 1, 1000, {{kRifleman, 7}, {kMachinegunner, 2}, {kSpecialUnit, 1}}},
        {"infantry 2,000", 26, 2, 1000, {{kRifleman, 7}, {kMachinegunner, 2}, {kSpecialUnit, 1}}},
        // A quarter of each side: tanks, mortar teams (the French and the Austrian), flamethrowers (the
        // Russian and the German) and assault troops (British grenadiers against Ottoman bayonets).
        {"mixed 1,000",
         26,
         1,
         1000,
         {{kRifleman, 9},
          {kMachinegunner, 3},
          {kTank, 1},
          {kSpecialUnit, 1, "french", "austrian"},
          {kSpecialUnit, 1, "russian", nullptr},
          {kAssault, 1, nullptr, "ottoman"}},
         4.0f},
    };
    return cases;
}

struct Options {
    int repetitions = 3;
    int frames = 600;
    float warmup = 20;  // game seconds: the fronts have met and the trenches filled
    int soldiers = 0;   // 0: every case
};

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: bench_battle_infantry [--repetitions N] [--frames N] [--warmup SECONDS] "
                 "[--soldiers N]\n"
                 "  --repetitions N    fresh battles per case (default 3)\n"
                 "  --frames N         frames timed per battle (default 600)\n"
                 "  --warmup SECONDS   game time played before timing (default 20)\n"
                 "  --soldiers N       only the cases with N men (default: every case)\n");
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        }
        auto value = [&](double lo, double hi, double& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bench_battle_infantry: %s needs a value\n", a.c_str());
                return false;
            }
            char* end = nullptr;
            out = std::strtod(argv[++i], &end);
            if (!end || *end || end == argv[i] || out < lo || out > hi) {
                std::fprintf(stderr, "bench_battle_infantry: %s %s: not a number from %g to %g\n", a.c_str(),
                             argv[i], lo, hi);
                return false;
            }
            return true;
        };
        double v = 0;
        if (a == "--repetitions") {
            if (!value(1, 1000, v)) return false;
            o.repetitions = int(v);
        } else if (a == "--frames") {
            if (!value(1, 1e6, v)) return false;
            o.frames = int(v);
        } else if (a == "--warmup") {
            if (!value(0, 3600, v)) return false;
            o.warmup = float(v);
        } else if (a == "--soldiers") {
            if (!value(1, 1e6, v)) return false;
            o.soldiers = int(v);
        } else {
            std::fprintf(stderr, "bench_battle_infantry: unknown option %s\n", a.c_str());
            Usage(stderr);
            return false;
        }
    }
    return true;
}

// One side of one front: the men of each kind it keeps on the field.
struct Side_ {
    Side side;
    float spawnX;
    std::vector<GameObject*> templates;  // by the case's mix
    std::vector<int> wanted;             // by the case's mix
    std::vector<RefList<GameObject>> men;
};

struct Front {
    float dy;  // how far up this front's walking band lies
    Side_ sides[2];
    std::vector<Trench*> trenches;
};

struct Tally {
    double alive = 0, walking = 0, firing = 0, waiting = 0;
    int samples = 0;
};

struct Run {
    std::vector<double> ms;
    Tally tally;
    int killed = 0;  // on both sides, in the timed window
    bool froze = false;
};

int Dead() {
    int n = 0;
    for (int v : BattleStatistics::UnitsKilled()) n += v;
    for (int v : BattleStatistics::UnitsLost()) n += v;
    return n;
}

// A copy of the battlefield's trenches and the enemy's spawner dy further up: a second front of the same
// fight. The copies' controls stay those of the first front; the benchmark gives the orders itself.
void CopyBattlefield(Scene& scene, float dy) {
    std::vector<GameObject*> originals;
    for (GameObject* g : scene.RootObjects())
        if (g->activeSelf() && (g->GetComponent<EnemyGameHandler>() || g->CompareTag(Tags::TrenchPlayer) ||
                                g->CompareTag(Tags::TrenchEnemy) || g->CompareTag(Tags::CloseToTrenchEnemy)))
            originals.push_back(g);
    for (GameObject* g : originals) {
        Vector3 p = g->transform()->position();
        GameObject* copy = scene.Instantiate(g, {p.x, p.y + dy, p.z}, g->transform()->rotation());
        if (auto* h = copy->GetComponent<EnemyGameHandler>()) {
            h->minY += dy;
            h->maxY += dy;
            h->tankMinY += dy;
            h->tankMaxY += dy;
        }
    }
}

void Spawn(Scene& scene, Side_& s, size_t k, float x, float dy) {
    const float y = Random::Range(kMinY, kMaxY) + dy;
    s.men[k].emplace_back(scene.Instantiate(s.templates[k], {x, y, 0}, 0));
}

Run Battle(const Case& c, const Options& o, int repetition) {
    ProcessState::Reset(uint64_t(1914 + repetition));
    Audio::SetBackend(nullptr);
    RegisterAllScenes();
    Scene* scene = SceneManager::LoadSceneImmediate(c.scene);
    const LevelDesc level = LevelForScene(c.scene);
    // The fight is measured, not its end: neither end of the field closes the battle.
    if (auto* lose = scene->FindObjectOfType<EnemyCollisionWin>()) lose->gameObject()->SetActive(false);
    if (auto* gm = scene->FindObjectOfType<GameManager>())
        for (auto* col : gm->gameObject()->GetComponents<Collider2D>()) col->SetEnabled(false);
    auto* handler = scene->FindObjectOfType<EnemyGameHandler>();
    const float enemySpawnX =
        (handler ? handler->transform()->position().x : Battlefield::kPlayerSpawnX + level.length) +
        Battlefield::kEnemySpawnOffsetX;

    for (int f = 1; f < c.fronts; ++f) CopyBattlefield(*scene, kFrontSpacing * float(f));
    UnitTemplates lib(*scene, scene->FindObjectOfType<AudioManager>());
    auto* spawner = scene->FindObjectOfType<SoldierSpawner>();
    GameObject* shell = spawner ? spawner->artilleryStrikeLaunch.get() : nullptr;
    if (c.artilleryEvery > 0 && !shell) {
        std::fprintf(stderr, "bench_battle_infantry: scene %d has no artillery shell\n", c.scene);
        std::exit(1);
    }
    std::vector<Front> fronts(size_t(c.fronts));
    int parts = 0;
    for (const Share& s : c.mix) parts += s.parts;
    for (int f = 0; f < c.fronts; ++f) {
        Front& fr = fronts[size_t(f)];
        fr.dy = kFrontSpacing * float(f);
        for (int i = 0; i < 2; ++i) {
            Side_& s = fr.sides[i];
            s.side = i == 0 ? Side::Player : Side::Enemy;
            s.spawnX = i == 0 ? Battlefield::kPlayerSpawnX : enemySpawnX;
            for (const Share& sh : c.mix) {
                const char* other = i == 0 ? sh.playerArmy : sh.enemyArmy;
                const std::string army = other ? other : i == 0 ? level.playerArmy : level.enemyArmy;
                const std::string name = UnitTemplateName(s.side, army, sh.kind);
                GameObject* t = scene->Find(name);
                // Another army's unit is not in the level: it is built the way the level builds its own.
                if (!t) t = lib.Unit(s.side, army, sh.kind);
                s.templates.push_back(t);
                s.wanted.push_back(c.menPerFront / 2 * sh.parts / parts);
                s.men.emplace_back();
                if (!s.templates.back()) {
                    std::fprintf(stderr, "bench_battle_infantry: no template %s in scene %d\n", name.c_str(),
                                 c.scene);
                    std::exit(1);
                }
            }
        }
        for (Trench* t : scene->FindObjectsOfType<Trench>()) {
            const float y = t->transform()->position().y;
            if (y > fr.dy - kFrontSpacing / 2 && y < fr.dy + kFrontSpacing / 2) fr.trenches.push_back(t);
        }
    }
    // The field opens full: the player's men over the near part, the enemy's over the far part.
    const float split = Battlefield::kPlayerSpawnX + (enemySpawnX - Battlefield::kPlayerSpawnX) * kPlayerFill;
    for (Front& fr : fronts)
        for (Side_& s : fr.sides)
            for (size_t k = 0; k < s.templates.size(); ++k)
                for (int i = 0; i < s.wanted[k]; ++i) {
                    const float u = float(i) / float(std::max(1, s.wanted[k]));
                    const float x = s.side == Side::Player ? s.spawnX + (split - s.spawnX) * u
                                                           : s.spawnX - (s.spawnX - split) * kPlayerFill * u;
                    Spawn(*scene, s, k, x, fr.dy);
                }

    auto topUp = [&] {
        for (Front& fr : fronts)
            for (Side_& s : fr.sides)
                for (size_t k = 0; k < s.men.size(); ++k) {
                    // Men who walked off either end leave; they would have ended the battle.
                    for (auto& r : s.men[k])
                        if (r) {
                            const float x = r->transform()->position().x;
                            if (x < Battlefield::kPlayerSpawnX - 1.5f || x > enemySpawnX + 0.5f)
                                Destroy(r.get());
                        }
                    CompactRefs(s.men[k]);
                    for (int i = int(s.men[k].size()); i < s.wanted[k]; ++i)
                        Spawn(*scene, s, k, s.spawnX, fr.dy);
                }
    };
    // Each strike's shells, as game times and points, aimed at the enemy's foremost man of a front.
    struct Shell {
        double at;
        Vector3 where;
    };
    std::vector<Shell> shells;
    double nextStrike = c.artilleryEvery;
    auto strike = [&] {
        for (Front& fr : fronts) {
            // On one of the enemy's men, drawn from all of them: where the enemy stands thickest is hit
            // most, and the attackers still come on to meet the player's line.
            std::vector<GameObject*> enemies;
            for (auto& list : fr.sides[1].men)
                for (auto& r : list)
                    if (r) enemies.push_back(r.get());
            if (enemies.empty()) continue;
            const int pick = Random::Range(0, int(enemies.size()));
            const Vector3 target = enemies[size_t(pick)]->transform()->position();
            for (int n = 0; n < kShellsPerStrike; ++n) {
                const float dy = Random::Range(kShellMinDy, kShellMaxDy);
                const float dx = Random::Range(kShellMinDx, kShellMaxDx);
                shells.push_back({Time::time() + kShellSpacing * (n + 1), {target.x + dx, target.y + dy, 0}});
            }
        }
    };
    auto fire = [&] {
        if (c.artilleryEvery > 0 && Time::time() >= nextStrike) {
            nextStrike = Time::time() + c.artilleryEvery;
            strike();
        }
        for (auto it = shells.begin(); it != shells.end();)
            if (Time::time() >= it->at) {
                scene->Instantiate(shell, it->where, 0);
                it = shells.erase(it);
            } else {
                ++it;
            }
    };
    double nextOrder = 0;
    auto step = [&](std::vector<double>* ms) {
        if (Time::time() >= nextOrder) {
            nextOrder = Time::time() + kOrderPeriod;
            for (Front& fr : fronts)
                for (Trench* t : fr.trenches) t->AttackButtonClicked();
        }
        fire();
        Input::BeginFrame();
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        if (ms) ms->push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        topUp();
    };
    for (int f = 0; f < int(o.warmup / kFrame); ++f) step(nullptr);

    Run run;
    const int deadBefore = Dead();
    for (int f = 0; f < o.frames; ++f) {
        step(&run.ms);
        if (Time::timeScale() == 0) run.froze = true;
        if (f % kCountEvery) continue;
        for (Front& fr : fronts)
            for (Side_& s : fr.sides)
                for (auto& list : s.men)
                    for (auto& r : list) {
                        if (!r) continue;
                        run.tally.alive += 1;
                        const Animator* a = r->GetComponent<Animator>();
                        if (!a) continue;
                        if (a->GetBool(AnimParams::isShooting))
                            run.tally.firing += 1;
                        else if (a->GetBool(AnimParams::isRunning) || a->GetBool(AnimParams::isWalking))
                            run.tally.walking += 1;
                        else if (a->GetBool(AnimParams::isIdle))
                            run.tally.waiting += 1;
                    }
        ++run.tally.samples;
    }
    run.killed = Dead() - deadBefore;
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
    std::printf("battle benchmark: %d repetitions of %d frames after %.1f s of play, no renderer\n",
                o.repetitions, o.frames, double(o.warmup));
    double median1000 = 0, median2000 = 0, mixed1000 = 0;
    bool ran = false;
    for (const Case& c : Cases()) {
        const int men = c.fronts * c.menPerFront;
        if (o.soldiers && o.soldiers != men) continue;
        ran = true;
        std::vector<double> all, medians;
        Tally t;
        int killed = 0;
        bool froze = false;
        for (int r = 0; r < o.repetitions; ++r) {
            Run run = Battle(c, o, r);
            medians.push_back(Percentile(run.ms, 0.5));
            all.insert(all.end(), run.ms.begin(), run.ms.end());
            t.alive += run.tally.alive;
            t.walking += run.tally.walking;
            t.firing += run.tally.firing;
            t.waiting += run.tally.waiting;
            t.samples += run.tally.samples;
            killed += run.killed;
            froze = froze || run.froze;
        }
        const double median = Percentile(all, 0.5), p95 = Percentile(all, 0.95);
        const double n = std::max(1, t.samples);
        std::printf("%-16s scene %d, %d front(s): median %.3f ms  p95 %.3f ms  (runs:", c.name, c.scene,
                    c.fronts, median, p95);
        for (double m : medians) std::printf(" %.3f", m);
        std::printf(
            ")\n%16s on average %.0f alive, %.0f walking, %.0f firing, %.0f waiting in a trench; "
            "%.0f killed per run\n",
            "", t.alive / n, t.walking / n, t.firing / n, t.waiting / n,
            double(killed) / double(o.repetitions));
        if (froze) std::printf("%16s WARNING: the battle froze during the measurement\n", "");
        if (men == 1000) (c.artilleryEvery > 0 ? mixed1000 : median1000) = median;
        if (men == 2000) median2000 = median;
    }
    if (!ran) {
        std::fprintf(stderr, "bench_battle_infantry: no case has %d men\n", o.soldiers);
        return 2;
    }
    if (median1000 > 0)
        std::printf("goal: 1,000 men at most %.2f ms per frame: %.3f ms, %s\n", kGoalMedianMs1000, median1000,
                    median1000 <= kGoalMedianMs1000 ? "met" : "NOT met");
    if (mixed1000 > 0)
        std::printf("goal: the mixed battle of 1,000 at most %.2f ms per frame: %.3f ms, %s\n",
                    kGoalMixedMedianMs1000, mixed1000,
                    mixed1000 <= kGoalMixedMedianMs1000 ? "met" : "NOT met");
    if (median1000 > 0 && median2000 > 0)
        std::printf("goal: 2,000 men at most %.1f times 1,000: %.2f, %s\n", kGoalRatio,
                    median2000 / median1000, median2000 / median1000 <= kGoalRatio ? "met" : "NOT met");
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double peak = double(ru.ru_maxrss) / 1024.0;
    std::printf("goal: peak memory under %.0f MB: %.1f MB, %s\n", kGoalPeakMb, peak,
                peak < kGoalPeakMb ? "met" : "NOT met");
    return 0;
}
