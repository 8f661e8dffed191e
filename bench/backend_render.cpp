// Frame drawing cost of a crowded battle: 1,000 animated soldiers firing, with their muzzle flashes and
// smoke, drawn at the art's own resolution as the battles are. Prints, after the table, the figures beside
// their goals with the renderer's name and the number of cores: the whole frame (drawing and presenting,
// most of it in the GPU driver, on Mesa's llvmpipe its rasteriser threads) and the game's own share of it
// (collecting, sorting and building the quads, everything but the calls into SDL).
// Run it under xvfb-run for the window renderer: xvfb-run -a build/release/bench_backend_render
#include <benchmark/benchmark.h>

#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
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
constexpr double kGoalFrameMs = 5;    // the whole frame of 1,000 soldiers in a window on llvmpipe
constexpr double kGoalOwnMs = 1;      // the game's own share of it

struct Figures {
    std::string name, renderer;
    double frameMs = 0, frameP95Ms = 0, ownMs = 0;
    int worldW = 0, worldH = 0;
};
std::vector<Figures>& Results() {
    static std::vector<Figures> results;
    return results;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double P95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

// The GL driver's own name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)"), when the renderer is OpenGL.
std::string GlRendererName() {
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const GLubyte* name = get(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Walks its soldier along the front and wraps at the edges, so transforms change every frame as in play.
class BenchMarch : public Behaviour<BenchMarch> {
public:
    float speed = 0;              // world units per second
    float minX = -22, maxX = 22;  // world x of the field's ends
    void Update() override {
        Vector3 p = transform()->position();
        p.x += speed * Time::deltaTime();
        if (p.x > maxX) p.x -= maxX - minX;
        if (p.x < minX) p.x += maxX - minX;
        transform()->SetPosition(p);
    }
};

// Two ways to look at the crowd. Wide: the whole of it on screen at once, one screen pixel per art
// pixel. Battle: a battlefield of a long campaign level seen through the battles' own camera, each art
// pixel a few screen pixels, most of the field off screen.
struct View {
    const char* name;
    float cameraSize;  // half the visible height, world units
    float minX, maxX;  // the field
    float minY, maxY;  // where the soldiers stand
    float groundY;     // the ground's top
};
constexpr View kViews[] = {{"wide", 360 / kPixelsPerUnit, -22, 22, -9.5f, 9.0f, -9},
                           {"battle", 4.5f, -8, 56, -1.9f, 0.9f, -2.2f}};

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

void BuildBattle(Scene& s, int soldiers, const View& view) {
    (void)kBound;
    const float midX = (view.minX + view.maxX) / 2, length = view.maxX - view.minX;
    GameObject* cam = s.CreateObject("Main Camera");
    cam->transform()->SetPosition({midX, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = view.cameraSize;
    camera->artPixelsPerUnit = kPixelsPerUnit;

    GameObject* ground = s.CreateObject("Ground");
    ground->transform()->SetPosition({midX, view.groundY, 0});
    auto* g = ground->AddComponent<SpriteRenderer>();
    g->sprite = SpriteNamed("ground/mud");
    g->drawMode = SpriteRenderer::DrawMode::Tiled;
    g->size = {length, 1.6f};
    g->sortingOrder = -10;
    GameObject* hills = s.CreateObject("Background");
    hills->transform()->SetPosition({midX, view.groundY, 0});
    auto* h = hills->AddComponent<SpriteRenderer>();
    h->sprite = SpriteNamed("background/mud");
    h->drawMode = SpriteRenderer::DrawMode::Tiled;
    h->size = {length, 3.2f};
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
        o->transform()->SetPosition(
            {Random::Range(view.minX + 1, view.maxX - 1), Random::Range(view.minY, view.maxY), 0});
        o->transform()->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = clip->frames[0];
        auto* anim = o->AddComponent<Animator>();
        anim->clips.push_back(clip);
        anim->defaultClip = clip->name;
        anim->speed = Random::Range(0.8f, 1.2f);
        if (!shooting) {
            auto* march = o->AddComponent<BenchMarch>();
            march->speed = left ? -1.5f : 1.5f;
            march->minX = view.minX;
            march->maxX = view.maxX;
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
    const View& view = kViews[state.range(1) ? 1 : 0];
    SceneManager::Register(kBenchScene, "BenchBattle",
                           [soldiers, &view](Scene& s) { BuildBattle(s, soldiers, view); });
    SceneManager::LoadSceneImmediate(kBenchScene);
    for (int i = 0; i < kWarmupFrames; ++i) {
        StepFrame();
        backend->RenderFrame();
        backend->Present();
    }
    std::vector<double> times, own;
    for (auto _ : state) {
        StepFrame();
        auto t0 = std::chrono::steady_clock::now();
        backend->RenderFrame();
        backend->Present();
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
        own.push_back(sdl->sceneRenderer().stats().ownMs);
        state.SetIterationTime(times.back());
    }
    const auto& st = sdl->sceneRenderer().stats();
    Figures f;
    f.name = std::string(mode == Backend::Mode::Window ? "window" : "offscreen") + ", " + view.name + ", " +
             std::to_string(soldiers) + " soldiers";
    f.renderer = sdl->rendererName();
    if (std::string gl = GlRendererName(); !gl.empty()) f.renderer += ", " + gl;
    f.frameMs = Median(times) * 1000;
    f.frameP95Ms = P95(times) * 1000;
    f.ownMs = Median(own);
    f.worldW = st.worldW;
    f.worldH = st.worldH;
    Results().push_back(f);
    state.counters["median_ms"] = f.frameMs;
    state.counters["own_ms"] = f.ownMs;
    state.counters["sprites"] = st.sprites;
    state.counters["particles"] = st.particles;
    state.counters["skipped"] = st.particlesSkipped;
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

// The arguments are the number of soldiers (none measures the empty battlefield: clear, terrain, present)
// and the view (0 wide, 1 battle).
BENCHMARK(BM_RenderWindowAccelerated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Args({1000, 0})
    ->Args({0, 0})
    ->Args({1000, 1})
    ->Args({0, 1});
BENCHMARK(BM_RenderOffscreenSoftware)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Args({1000, 0})
    ->Args({0, 0})
    ->Args({1000, 1})
    ->Args({0, 1});

int main(int argc, char** argv) {
    Assets::InstallSpriteSource(std::make_shared<art::GeneratedSprites>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%u cores\n", std::thread::hardware_concurrency());
    for (const Figures& f : Results()) {
        std::printf("%-34s %-42s frame median %6.2f ms, p95 %6.2f ms; the game's own %5.2f ms; world %dx%d\n",
                    f.name.c_str(), f.renderer.c_str(), f.frameMs, f.frameP95Ms, f.ownMs, f.worldW, f.worldH);
        if (f.name.rfind("window", 0) != 0 || f.name.find(" 1000 ") == std::string::npos) continue;
        std::printf("goal: %s at most %.0f ms per frame: %.2f ms, %s\n", f.name.c_str(), kGoalFrameMs,
                    f.frameMs, f.frameMs <= kGoalFrameMs ? "met" : "NOT met");
        std::printf("goal: the game's own share at most %.0f ms: %.2f ms, %s\n", kGoalOwnMs, f.ownMs,
                    f.ownMs <= kGoalOwnMs ? "met" : "NOT met");
    }
    return 0;
}
