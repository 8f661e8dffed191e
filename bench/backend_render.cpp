// Frame drawing cost of a crowded battle: 1,000 animated soldiers firing, with their muzzle flashes and
// smoke.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "art/Art.h"
#include "art/GeneratedSprites.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr int kBenchScene = 990;
constexpr float kPixelsPerUnit = 30;  // the art's scale: one sprite pixel per screen pixel
constexpr int kWarmupFrames = 120;    // frames: every sprite is in the atlas and the smoke has built up
constexpr float kReload = 1.5f;       // seconds between one soldier's shots, as a bolt-action rifle allows

// Walks its soldier along the front and wraps at the edges, so transforms change every frame as in play.
class BenchMarch : public Behaviour<BenchMarch> {
public:
    float speed = 0;  // world units per second
    void Update() override {
        Vector3 p = transform()->position();
        p.x += speed * Time::deltaTime();
        if (p.x > 22) p.x -= 44;
        if (p.x < -22) p.x += 44;
        transform()->SetPosition(p);
    }
};

// Plays the muzzle effects on the shot frame of the shoot clip, once a reload has passed.
class BenchShot : public Behaviour<BenchShot> {
public:
    float nextShot = 0;  // game seconds
    void Fire() {
        if (Time::time() < nextShot) return;
        nextShot = Time::time() + kReload;
        for (auto* ps : GetComponentsInChildren<ParticleSystem>()) ps->Play();
    }
};
const bool kBound = AnimationEvents::Bind("BenchFire", &BenchShot::Fire);

std::shared_ptr<const AnimationClip> MakeClip(const std::string& set, const std::string& name) {
    for (const art::ClipDef& cd : art::AnimationSet(set)) {
        if (cd.name != name) continue;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = cd.name;
        clip->fps = cd.fps;
        clip->loop = true;
        for (const std::string& f : cd.frames) clip->frames.push_back(SpriteNamed(f));
        if (name == "shoot") clip->events.push_back({1, "BenchFire"});
        return clip;
    }
    return nullptr;
}

void BuildBattle(Scene& s, int soldiers) {
    (void)kBound;
    GameObject* cam = s.CreateObject("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 360 / kPixelsPerUnit;

    GameObject* ground = s.CreateObject("Ground");
    ground->transform()->SetPosition({0, -9, 0});
    auto* g = ground->AddComponent<SpriteRenderer>();
    g->sprite = SpriteNamed("ground/mud");
    g->drawMode = SpriteRenderer::DrawMode::Tiled;
    g->size = {44, 1.6f};
    g->sortingOrder = -10;
    GameObject* hills = s.CreateObject("Background");
    hills->transform()->SetPosition({0, -9, 0});
    auto* h = hills->AddComponent<SpriteRenderer>();
    h->sprite = SpriteNamed("background/mud");
    h->drawMode = SpriteRenderer::DrawMode::Tiled;
    h->size = {44, 3.2f};
    h->sortingOrder = -20;

    std::vector<std::string> sets;
    for (const std::string& set : art::AllAnimationSets())
        if (set.rfind("soldier/", 0) == 0) sets.push_back(set);
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    for (int i = 0; i < soldiers; ++i) {
        const std::string& set = sets[size_t(i) % sets.size()];
        bool shooting = i % 2 == 0;
        std::string clipName = shooting ? "shoot" : "run";
        auto& clip = clips[set + clipName];
        if (!clip) clip = MakeClip(set, clipName);
        if (!clip) continue;
        bool left = Random::Range(0, 2) == 1;
        GameObject* o = s.CreateObject("Soldier");
        o->transform()->SetPosition({Random::Range(-21.0f, 21.0f), Random::Range(-9.5f, 9.0f), 0});
        o->transform()->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = clip->frames[0];
        auto* anim = o->AddComponent<Animator>();
        anim->clips.push_back(clip);
        anim->defaultClip = clip->name;
        anim->speed = Random::Range(0.8f, 1.2f);
        if (!shooting) {
            o->AddComponent<BenchMarch>()->speed = left ? -1.5f : 1.5f;
            continue;
        }
        o->AddComponent<BenchShot>()->nextShot = Random::Range(0.0f, kReload);
        for (auto preset : {ParticleSystem::Preset::MuzzleFlash, ParticleSystem::Preset::Smoke}) {
            GameObject* fx = s.CreateObject("Muzzle", o->transform());
            fx->transform()->SetLocalPosition({0.95f, 0.9f, 0});
            auto* ps = fx->AddComponent<ParticleSystem>();
            ParticleSystem::ApplyPreset(*ps, preset);
            if (preset == ParticleSystem::Preset::Smoke) {  // a puff per shot, not a lingering cloud
                ps->burst = 3;
                ps->rate = 0;
            }
        }
    }
}

void StepFrame() {
    Input::BeginFrame();
    Engine::Frame(Engine::kHeadlessFrameTime);
}

// Times what the backend adds to a frame: drawing the scene and presenting it. The simulation of the
// frame (animators, particles) runs untimed in between.
void RenderBattle(benchmark::State& state, Backend::Mode mode) {
    // The measure is the drawing, not the display's refresh.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Time::Reset();
    Random::InitState(7);
    PlayerPrefs::OpenInMemory();
    auto backend = Backend::Create(mode);
    if (!backend) {
        state.SkipWithError("no display for a window (run under xvfb-run)");
        return;
    }
    auto* sdl = dynamic_cast<SdlBackend*>(backend.get());
    int soldiers = int(state.range(0));
    SceneManager::Register(kBenchScene, "BenchBattle", [soldiers](Scene& s) { BuildBattle(s, soldiers); });
    SceneManager::LoadSceneImmediate(kBenchScene);
    for (int i = 0; i < kWarmupFrames; ++i) {
        StepFrame();
        backend->RenderFrame();
        backend->Present();
    }
    std::vector<double> times;
    for (auto _ : state) {
        StepFrame();
        auto t0 = std::chrono::steady_clock::now();
        backend->RenderFrame();
        backend->Present();
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
        state.SetIterationTime(times.back());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1000;
    const auto& st = sdl->sceneRenderer().stats();
    state.counters["sprites"] = st.sprites;
    state.counters["particles"] = st.particles;
    state.counters["drawCalls"] = st.drawCalls;
    state.SetLabel(sdl->rendererName());
    SceneManager::Shutdown();
    Engine::ClearHooks();
}

void BM_RenderWindowAccelerated(benchmark::State& state) {
    RenderBattle(state, Backend::Mode::Window);
}
void BM_RenderOffscreenSoftware(benchmark::State& state) {
    RenderBattle(state, Backend::Mode::Offscreen);
}
}  // namespace

// The argument is the number of soldiers; none measures the empty battlefield (clear, terrain, present).
BENCHMARK(BM_RenderWindowAccelerated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Arg(1000)
    ->Arg(0);
BENCHMARK(BM_RenderOffscreenSoftware)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Arg(1000)
    ->Arg(0);

int main(int argc, char** argv) {
    Assets::InstallSpriteSource(std::make_shared<art::GeneratedSprites>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
