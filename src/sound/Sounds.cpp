// The clip registry: name to generator, the lazy cache, final mastering to 16-bit, and WAV export.
#include "sound/Sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>

#include "sound/Synth.h"

namespace sfx {

namespace {

using dsp::Buf;
using dsp::Rng;

struct Entry {
    const char* name;
    std::function<Buf(Rng&)> make;
    bool loop = false;
};

const std::vector<Entry>& Registry() {
    using namespace synth;
    static const std::vector<Entry> kEntries = {
        {"rifle", Rifle},
        {"machinegun", MachineGun},
        {"pistol", Pistol},
        {"sniper", Sniper},
        {"cannon", Cannon},
        {"mortar", Mortar},
        {"artillery_0", [](Rng& r) { return Artillery(r, 0); }},
        {"artillery_1", [](Rng& r) { return Artillery(r, 1); }},
        {"artillery_2", [](Rng& r) { return Artillery(r, 2); }},
        {"artillery_incoming", ArtilleryIncoming},
        {"artillery_heavy", ArtilleryHeavy},
        {"grenade_0", [](Rng& r) { return Grenade(r, 0); }},
        {"grenade_1", [](Rng& r) { return Grenade(r, 1); }},
        {"death_0", [](Rng& r) { return Death(r, 0); }},
        {"death_1", [](Rng& r) { return Death(r, 1); }},
        {"death_2", [](Rng& r) { return Death(r, 2); }},
        {"death_3", [](Rng& r) { return Death(r, 3); }},
        {"death_4", [](Rng& r) { return Death(r, 4); }},
        {"death_5", [](Rng& r) { return Death(r, 5); }},
        {"burning_0", [](Rng& r) { return Burning(r, 0); }},
        {"burning_1", [](Rng& r) { return Burning(r, 1); }},
        {"burning_2", [](Rng& r) { return Burning(r, 2); }},
        {"warcry", Warcry},
        {"whistle", Whistle},
        {"victory", Victory},
        {"defeat", Defeat},
        {"click", Click},
        {"buy", Buy},
        {"enemy_attack", EnemyAttack},
        {"reload_short", ReloadShort},
        {"reload_medium", ReloadMedium},
        {"reload_long", ReloadLong},
        {"march", March, true},
    };
    return kEntries;
}

const Entry* Find(const std::string& name) {
    for (const Entry& e : Registry())
        if (name == e.name) return &e;
    return nullptr;
}

// Each clip gets its own stream derived from its name, so adding or reordering clips never changes the
// others.
uint64_t SeedFor(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Peak just under full scale leaves room for the mixer's resampling overshoot without audible loss.
constexpr float kPeak = 0.891f;  // -1 dBFS

Clip Master(const Entry& e, Buf b) {
    if (!e.loop) {
        dsp::RemoveDc(b, 15.f);
        // The lead-in is shorter than any generator's pre-roll, so attacks stay sharp but never click.
        dsp::Fade(b, 0.00025f, 0.02f);
    }
    float peak = dsp::Peak(b);
    float gain = peak > 0.f ? kPeak / peak : 0.f;
    Clip c;
    c.name = e.name;
    c.samples.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        float v = std::round(b[i] * gain * 32767.f);
        c.samples[i] = int16_t(std::clamp(v, -32767.f, 32767.f));
    }
    return c;
}

struct Slot {
    std::once_flag once;
    std::unique_ptr<Clip> clip;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(Registry().size());
    return slots;
}

void PutLe(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

Clip Synthesise(const std::string& name) {
    const Entry* e = Find(name);
    if (!e) return Clip{name, {}};
    Rng rng(SeedFor(name));
    return Master(*e, e->make(rng));
}

const Clip* Get(const std::string& name) {
    const auto& reg = Registry();
    for (size_t i = 0; i < reg.size(); ++i) {
        if (name != reg[i].name) continue;
        Slot& s = Slots()[i];
        std::call_once(s.once, [&] { s.clip = std::make_unique<Clip>(Synthesise(name)); });
        return s.clip.get();
    }
    return nullptr;
}

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const Entry& e : Registry()) names.emplace_back(e.name);
    return names;
}

void PreloadAll() {
    for (const Entry& e : Registry()) Get(e.name);
}

bool IsLoop(const std::string& name) {
    const Entry* e = Find(name);
    return e && e->loop;
}

bool WriteWav(const Clip& clip, const std::string& path) {
    constexpr uint32_t kPcm = 1, kChannels = 1, kBits = 16, kBlock = kChannels * kBits / 8;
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

}  // namespace sfx
