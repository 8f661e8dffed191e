// The clip registry: name to generator and kind, levelling by loudness, the clip handles, the disk cache
// behind them, the background makers and WAV export.
#include "sound/Sounds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "sound/ClipCache.h"
#include "sound/Loudness.h"
#include "sound/Synth.h"
#include "sound/SynthVersion.h"

namespace sfx {

namespace {

using dsp::Buf;
using dsp::Rng;

// Loudness of each kind (LUFS, momentary maximum of the clip alone; music: integrated). The bank volumes
// then set the kinds against each other in the mix.
constexpr double kShotLufs = -22.0;
constexpr double kBlastLufs = -17.0;
constexpr double kCryLufs = -17.0;
constexpr double kSignalLufs = -17.0;
constexpr double kUiLufs = -26.0;
constexpr double kReloadLufs = -24.0;
constexpr double kMusicLufs = -20.0;
constexpr double kClipTruePeak = -1.5;  // dBTP: a clip alone stays clear of the mix's -1 dBTP ceiling
constexpr float kTailFloor = 0.001f;    // -60 dBFS: below this a tail is only length
constexpr float kTailWindow = 0.01f;    // seconds over which the tail's level is judged
constexpr float kTailFade = 0.01f;      // seconds of fade where the tail is cut

struct Entry {
    std::string name;
    std::function<Buf(Rng&)> make;
    Category category;
    bool loop = false;
    std::string takeOf = {};  // a further take of this clip, played in its place at random
};

// Each weapon fires in four takes: the same generator on streams of their own.
constexpr int kWeaponTakes = 4;

const std::vector<Entry>& Registry() {
    using namespace synth;
    static const std::vector<Entry> kEntries = [] {
        std::vector<Entry> e = {
            {"march", March, Category::Music, true},
            {"rifle", Rifle, Category::Shot},
            {"machinegun", MachineGun, Category::Shot},
            {"pistol", Pistol, Category::Shot},
            {"sniper", Sniper, Category::Shot},
            {"cannon", Cannon, Category::Blast},
            {"mortar", Mortar, Category::Blast},
            {"artillery_0", [](Rng& r) { return Artillery(r, 0); }, Category::Blast},
            {"artillery_1", [](Rng& r) { return Artillery(r, 1); }, Category::Blast},
            {"artillery_2", [](Rng& r) { return Artillery(r, 2); }, Category::Blast},
            {"artillery_incoming", ArtilleryIncoming, Category::Signal},
            {"artillery_heavy", ArtilleryHeavy, Category::Blast},
            {"grenade_0", [](Rng& r) { return Grenade(r, 0); }, Category::Blast},
            {"grenade_1", [](Rng& r) { return Grenade(r, 1); }, Category::Blast},
            {"death_0", [](Rng& r) { return Death(r, 0); }, Category::Cry},
            {"death_1", [](Rng& r) { return Death(r, 1); }, Category::Cry},
            // The corpse draws entry 0 or 1; the third ordinary cry is heard as a take of the first.
            {"death_2", [](Rng& r) { return Death(r, 2); }, Category::Cry, false, "death_0"},
            {"death_3", [](Rng& r) { return Death(r, 3); }, Category::Cry},
            {"death_4", [](Rng& r) { return Death(r, 4); }, Category::Cry},
            {"death_5", [](Rng& r) { return Death(r, 5); }, Category::Cry},
            {"burning_0", [](Rng& r) { return Burning(r, 0); }, Category::Cry},
            {"burning_1", [](Rng& r) { return Burning(r, 1); }, Category::Cry},
            {"burning_2", [](Rng& r) { return Burning(r, 2); }, Category::Cry},
            {"warcry", Warcry, Category::Cry},
            {"whistle", Whistle, Category::Signal},
            {"victory", Victory, Category::Signal},
            {"defeat", Defeat, Category::Signal},
            {"click", Click, Category::Ui},
            {"buy", Buy, Category::Ui},
            {"enemy_attack", EnemyAttack, Category::Signal},
            {"reload_short", ReloadShort, Category::Reload},
            {"reload_medium", ReloadMedium, Category::Reload},
            {"reload_long", ReloadLong, Category::Reload},
            // The survival player's own guns.
            {"rifle_bolt", RifleBolt, Category::Shot},
            {"sniper_bolt", SniperBolt, Category::Shot},
            {"shotgun", Shotgun, Category::Shot},
            {"machinepistol", MachinePistol, Category::Shot},
            {"autorifle", AutoRifle, Category::Shot},
            {"reload_revolver", ReloadRevolver, Category::Reload},
            {"reload_stripper", ReloadStripper, Category::Reload},
            {"reload_shotgun", ReloadShotgun, Category::Reload},
        };
        for (const char* weapon : {"rifle", "machinegun", "pistol", "sniper", "cannon", "mortar"}) {
            const Entry base =
                *std::find_if(e.begin(), e.end(), [&](const Entry& x) { return x.name == weapon; });
            for (int k = 1; k < kWeaponTakes; ++k) {
                Entry take = base;
                take.name = base.name + "_" + std::to_string(k);
                take.takeOf = base.name;
                e.push_back(take);
            }
        }
        return e;
    }();
    return kEntries;
}

int IndexOf(const std::string& name) {
    const auto& reg = Registry();
    for (size_t i = 0; i < reg.size(); ++i)
        if (reg[i].name == name) return int(i);
    return -1;
}

// Each clip gets its own stream derived from its name, so adding or reordering clips never changes the
// others.
uint64_t SeedFor(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Cuts the tail where it has fallen below the floor for good, with a short fade so the cut is silent.
void TrimTail(Buf& b) {
    const size_t w = std::max<size_t>(1, dsp::Samples(kTailWindow));
    size_t end = b.size();
    while (end > 0) {
        const size_t from = end > w ? end - w : 0;
        float peak = 0;
        for (size_t i = from; i < end; ++i) peak = std::max(peak, std::fabs(b[i]));
        if (peak >= kTailFloor) break;
        end = from;
    }
    if (end == b.size()) return;
    b.resize(std::min(b.size(), end + w));
    const size_t fade = std::min(b.size(), dsp::Samples(kTailFade));
    for (size_t i = 0; i < fade; ++i)
        b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(dsp::kPi * float(i) / float(fade));
}

Clip Master(const Entry& e, Buf b) {
    if (!e.loop) {
        dsp::RemoveDc(b, 15.f);
        // The lead-in is shorter than any generator's pre-roll, so attacks stay sharp but never click.
        dsp::Fade(b, 0.00025f, 0.02f);
    }
    // Levelled by how loud the clip sounds, not by its peak: a noisy shot and a pure tone with the same
    // peak differ by many decibels to the ear. A clip whose peak would pass the ceiling stays under it.
    const loudness::Measure m = loudness::Analyse(b, kSampleRate);
    const double level = e.loop ? m.integrated : m.momentaryMax;
    double gainDb = level > loudness::kSilence ? TargetLoudness(e.category) - level : 0.0;
    gainDb = std::min(gainDb, kClipTruePeak - m.truePeak);
    const float gain = float(DbToGain(gainDb));
    dsp::Scale(b, gain);
    if (!e.loop) TrimTail(b);
    Clip c;
    c.name = e.name;
    c.samples.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        float v = std::round(b[i] * 32767.f);
        c.samples[i] = int16_t(std::clamp(v, -32767.f, 32767.f));
    }
    return c;
}

// Where every clip lives for the life of the program: handed out at once, its samples made once.
struct Slot {
    std::once_flag once;
    Clip clip;
};

std::string gCacheDir;
std::atomic<bool> gStop{false};
std::atomic<bool> gBackground{false};
std::mutex gThreadsMutex;
std::vector<std::thread> gThreads;

std::vector<Slot>& Slots();

void Make(size_t i) {
    Slot& s = Slots()[i];
    std::call_once(s.once, [&] { s.clip.samples = MakeClip(Registry()[i].name, gCacheDir).samples; });
}

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots = [] {
        const auto& reg = Registry();
        std::vector<Slot> v(reg.size());
        for (size_t i = 0; i < reg.size(); ++i) {
            v[i].clip.name = reg[i].name;
            v[i].clip.settle = [i] { Make(i); };
        }
        return v;
    }();
    static const bool linked = [] {
        const auto& reg = Registry();
        for (size_t i = 0; i < reg.size(); ++i)
            if (!reg[i].takeOf.empty())
                slots[size_t(IndexOf(reg[i].takeOf))].clip.variants.push_back(&slots[i].clip);
        return true;
    }();
    (void)linked;
    return slots;
}

void PutLe(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

#ifndef __EMSCRIPTEN__
void Spawn(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    static const bool registered = [] { return std::atexit([] { StopBackground(); }) == 0; }();
    (void)registered;
    gStop = false;
    gThreads.emplace_back(std::move(work));
}
#endif

}  // namespace

double TargetLoudness(Category c) {
    switch (c) {
        case Category::Shot:
            return kShotLufs;
        case Category::Blast:
            return kBlastLufs;
        case Category::Cry:
            return kCryLufs;
        case Category::Signal:
            return kSignalLufs;
        case Category::Ui:
            return kUiLufs;
        case Category::Reload:
            return kReloadLufs;
        case Category::Music:
            return kMusicLufs;
    }
    return kSignalLufs;
}

Clip Synthesise(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) return Clip{name, {}, kSampleRate, {}, {}};
    const Entry& e = Registry()[size_t(i)];
    Rng rng(SeedFor(name));
    return Master(e, e.make(rng));
}

Clip MakeClip(const std::string& name, const std::string& cacheDir) {
    Clip c{name, {}, kSampleRate, {}, {}};
    ClipCache cache(cacheDir, SynthesiserVersion());
    if (IndexOf(name) < 0 || cache.Read(name, kSampleRate, c.samples)) return c;
    c.samples = Synthesise(name).samples;
    cache.Write(name, kSampleRate, c.samples);
    return c;
}

const Clip* Handle(const std::string& name) {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &Slots()[size_t(i)].clip;
}

const Clip* Get(const std::string& name) {
    const Clip* c = Handle(name);
    if (c) c->Settle();
    return c;
}

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const Entry& e : Registry()) names.emplace_back(e.name);
    return names;
}

Category CategoryOf(const std::string& name) {
    const int i = IndexOf(name);
    return i < 0 ? Category::Signal : Registry()[size_t(i)].category;
}

void PreloadAll() {
    for (size_t i = 0; i < Registry().size(); ++i) Make(i);
}

bool IsLoop(const std::string& name) {
    const int i = IndexOf(name);
    return i >= 0 && Registry()[size_t(i)].loop;
}

void UseCache(const std::string& dir) {
    gCacheDir = dir;
}

std::string DefaultCacheDir() {
    // XDG says a relative XDG_CACHE_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/firestep/sound";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/firestep/sound";
    return "";
}

std::string SynthesiserVersion() {
    // Appended, not added: GCC 12 at -O1 takes `std::string(p) + "-"` for a write out of bounds.
    std::string version = kSynthSourceDigest;
    version += '-';
    version += std::to_string(kSampleRate);
    return version;
}

// The browser build has no threads: a clip is made when it is first settled, and every scene after the first
// settles its banks before its first frame, as it does here once the background is at work.
void MakeSoon(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) return;
    Slots();
#ifndef __EMSCRIPTEN__
    Spawn([i] { Make(size_t(i)); });
#endif
}

void MakeRestInBackground() {
    Slots();
    gBackground = true;
#ifndef __EMSCRIPTEN__
    Spawn([] {
        for (size_t i = 0; i < Registry().size() && !gStop; ++i) Make(i);
    });
#endif
}

bool MakingInBackground() {
    return gBackground;
}

void StopBackground() {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    gStop = true;
    for (std::thread& t : gThreads)
        if (t.joinable()) t.join();
    gThreads.clear();
}

bool WriteWav(const Clip& clip, const std::string& path) {
    constexpr uint32_t kPcm = 1, kChannels = 1, kBits = 16, kBlock = kChannels * kBits / 8;
    clip.Settle();
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(clip.samples.size() * kBlock);
    f.write("RIFF", 4);
    PutLe(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    PutLe(f, 16, 4);
    PutLe(f, kPcm, 2);
    PutLe(f, kChannels, 2);
    PutLe(f, kSampleRate, 4);
    PutLe(f, kSampleRate * kBlock, 4);
    PutLe(f, kBlock, 2);
    PutLe(f, kBits, 2);
    f.write("data", 4);
    PutLe(f, dataBytes, 4);
    for (int16_t s : clip.samples) PutLe(f, uint16_t(s), 2);
    return bool(f);
}

int WriteAllWavs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const std::string& n : AllNames())
        if (!WriteWav(*Get(n), dir + "/" + n + ".wav")) ++failures;
    return failures;
}

}  // namespace sfx
