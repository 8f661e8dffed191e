// The mix: voices scheduled and resampled into an effects bus and a music bus, the duck, the limiter.
#include "platform/MixBus.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMasterDb = 0.f;        // dB on the summed mix before the limiter
constexpr float kStackWindow = 0.030f;  // seconds: starts of one clip closer than this would add in phase
constexpr float kStackSlot = 0.008f;    // seconds: each stacked start gets its own slot of the spread...
constexpr float kStackSpread = 0.025f;  // seconds: ...and no start moves later than this
constexpr float kStackCents = 50.f;     // cents either way
constexpr float kStackGainDb = 2.f;     // dB either way
constexpr float kDuckFromDb = -34.f;    // dBFS of the smoothed effects level where the music starts to duck
constexpr float kDuckFullDb = -22.f;    // dBFS where it is down all the way
constexpr float kDuckDepthDb = 4.5f;    // dB
constexpr float kLevelAttack = 0.03f;   // seconds: the effects level follows a volley quickly...
constexpr float kLevelRelease = 0.4f;   // seconds: ...and the lull slowly
constexpr float kDuckAttack = 0.12f;    // seconds: the music moves down under fire without pumping...
constexpr float kDuckRelease = 1.2f;    // seconds: ...and comes back up unhurried
constexpr size_t kBlock = 256;          // frames mixed at a time

float DbToGain(float db) {
    return std::pow(10.f, db / 20.f);
}
float Coef(float seconds, float perSecond) {
    return 1.f - std::exp(-1.f / (seconds * perSecond));
}
}  // namespace

MixBus::MixBus(uint64_t seed, int sampleRate)
    : rate_(sampleRate), rngState_(seed ^ 0x5851F42D4C957F2Dull), limiter_(sampleRate) {
    fx_.resize(kBlock);
    music_.resize(kBlock);
}

float MixBus::Draw() {
    uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) * (1.f / 16777216.f);
}

MixBus::Voice* MixBus::Find(int voice) {
    for (Voice& v : voices_)
        if (voice > 0 && v.id == voice) return &v;
    return nullptr;
}
const MixBus::Voice* MixBus::Find(int voice) const {
    for (const Voice& v : voices_)
        if (voice > 0 && v.id == voice) return &v;
    return nullptr;
}

int MixBus::Play(AudioClip clip, float volume, bool loop) {
    if (!clip) return 0;
    // Every start draws the same four numbers whether it stacks or not, so the stream stays in step
    // with the game's starts and a replay sounds the same.
    const float takeDraw = Draw();
    const float offsetDraw = Draw();
    const float centsDraw = Draw();
    const float gainDraw = Draw();

    std::unique_lock<std::mutex> lock(mutex_);
    Voice v;
    v.clip = clip;
    v.startAt = frames_;
    v.volume = volume;
    v.loop = loop;
    if (!loop) {
        Family& f = families_[clip];
        const bool stacks = frames_ - f.lastStart < int64_t(kStackWindow * float(rate_));
        f.stacked = stacks ? f.stacked + 1 : 0;
        f.lastStart = frames_;
        const size_t takes = clip->variants.size() + 1;
        size_t take = std::min(takes - 1, size_t(takeDraw * float(takes)));
        if (stacks && takes > 1)  // never the take the last start played
            take = (f.lastTake + 1 + std::min(takes - 2, size_t(takeDraw * float(takes - 1)))) % takes;
        f.lastTake = take;
        if (take > 0 && clip->variants[take - 1]) v.clip = clip->variants[take - 1];
        if (f.stacked > 0) {
            // The k-th start in a volley lands in the middle of its own slot of the spread, so no two
            // fall together; a fourth and later ones start over at the first slot.
            const int slots = int(kStackSpread / kStackSlot);
            const float slot = float((f.stacked - 1) % slots);
            const float offset =
                std::min(kStackSpread, (slot + 0.5f + 0.5f * (offsetDraw - 0.5f)) * kStackSlot);
            v.startAt += int64_t(offset * float(rate_));
            v.step = std::exp2((centsDraw * 2.f - 1.f) * kStackCents / 1200.f);
            v.gain = DbToGain((gainDraw * 2.f - 1.f) * kStackGainDb);
        }
    }
    // Samples are read on the audio thread; make sure they exist before the voice can reach it. Making
    // them may take a while, and the audio thread must not wait on that.
    lock.unlock();
    v.clip->Settle();
    if (v.clip->samples.empty() || v.clip->sampleRate <= 0) return 0;
    lock.lock();
    v.step *= double(v.clip->sampleRate) / double(rate_);
    if (voices_.size() >= size_t(kMaxVoices)) {  // the oldest effect gives way; music only if it must
        auto oldest = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (oldest == voices_.end() || (it->loop < oldest->loop) ||
                (it->loop == oldest->loop && it->order < oldest->order))
                oldest = it;
        voices_.erase(oldest);
    }
    v.id = nextId_++;
    v.order = ++order_;
    voices_.push_back(v);
    return v.id;
}

void MixBus::Stop(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return voice > 0 && v.id == voice; });
}

bool MixBus::IsPlaying(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(voice) != nullptr;
}

void MixBus::SetVolume(int voice, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = volume;
}

void MixBus::SetMaster(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

int64_t MixBus::framesRendered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}
int64_t MixBus::clampedSamples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return limiter_.clampedSamples();
}
float MixBus::duckDb() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return duckDb_;
}

void MixBus::MixVoice(Voice& v, float* dst, size_t frames, int64_t at) {
    const std::vector<int16_t>& s = v.clip->samples;
    const size_t n = s.size();
    const float g = v.gain * v.volume / 32768.f;
    size_t i = v.startAt > at ? size_t(std::min<int64_t>(v.startAt - at, int64_t(frames))) : 0;
    for (; i < frames; ++i) {
        if (v.pos >= double(n)) {
            if (!v.loop) return;
            v.pos -= double(n);
        }
        const size_t k = size_t(v.pos);
        const float frac = float(v.pos - double(k));
        const float a = s[k];
        const float b = k + 1 < n ? s[k + 1] : (v.loop ? s[0] : 0.f);
        dst[i] += (a + (b - a) * frac) * g;
        v.pos += v.step;
    }
}

void MixBus::Render(float* out, size_t frames, int channels) {
    std::lock_guard<std::mutex> lock(mutex_);
    const float master = master_ * DbToGain(kMasterDb);
    const float levelUp = Coef(kLevelAttack, float(rate_)), levelDown = Coef(kLevelRelease, float(rate_));
    for (size_t done = 0; done < frames;) {
        const size_t m = std::min(kBlock, frames - done);
        std::fill(fx_.begin(), fx_.begin() + long(m), 0.f);
        std::fill(music_.begin(), music_.begin() + long(m), 0.f);
        for (Voice& v : voices_) MixVoice(v, v.loop ? music_.data() : fx_.data(), m, frames_);
        std::erase_if(voices_,
                      [](const Voice& v) { return !v.loop && v.pos >= double(v.clip->samples.size()); });
        // The duck follows the effects' level, so a single shot barely moves the music and a barrage does.
        for (size_t i = 0; i < m; ++i) {
            const float sq = fx_[i] * fx_[i];
            fxLevel_ += (sq - fxLevel_) * (sq > fxLevel_ ? levelUp : levelDown);
        }
        const float levelDb = fxLevel_ > 0 ? 10.f * std::log10(fxLevel_) : -200.f;
        const float want =
            kDuckDepthDb * std::clamp((levelDb - kDuckFromDb) / (kDuckFullDb - kDuckFromDb), 0.f, 1.f);
        const float before = duckDb_;
        const float blockSeconds = float(m) / float(rate_);
        duckDb_ += (want - duckDb_) *
                   (1.f - std::exp(-blockSeconds / (want > duckDb_ ? kDuckAttack : kDuckRelease)));
        const float from = DbToGain(-before), to = DbToGain(-duckDb_);
        for (size_t i = 0; i < m; ++i) {
            const float duck = from + (to - from) * float(i + 1) / float(m);
            fx_[i] = (fx_[i] + music_[i] * duck) * master;
        }
        limiter_.Process(fx_.data(), m);
        for (size_t i = 0; i < m; ++i)
            for (int c = 0; c < channels; ++c) out[(done + i) * size_t(channels) + size_t(c)] = fx_[i];
        frames_ += int64_t(m);
        done += m;
    }
}
