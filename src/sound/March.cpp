// The looping menu march: a 16-bar tune in F major for brass, tuba, snare, bass drum and cymbals.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/Synth.h"

namespace sfx::synth {

using namespace dsp;

namespace {

constexpr float kBpm = 116.f;
constexpr int kBars = 16;
constexpr int kBeatsPerBar = 4;
constexpr int kBeats = kBars * kBeatsPerBar;

// The loop length is a whole number of samples and every event sits on this grid, so the last bar leads
// back into the first exactly in time.
const size_t kLoopSamples = size_t(std::lround(float(kBeats) * 60.f / kBpm * kFs));
const float kBeatSec = float(kLoopSamples) / float(kBeats) / kFs;

struct Event {
    int midi;  // 0 is a rest
    float beats;
};

enum Chord { kF, kBb, kC7 };

constexpr Chord kChords[kBars] = {kF, kBb, kF, kC7, kF, kBb, kC7, kF, kBb, kF, kC7, kF, kBb, kF, kC7, kC7};

// The tune, bar by bar. The first half closes on the tonic; the second climbs to the dominant and hands
// back to the opening, which is what makes the loop feel like a repeat rather than a restart.
const std::vector<std::vector<Event>> kMelody = {
    {{65, .5f}, {69, .5f}, {72, 1.f}, {72, .75f}, {74, .25f}, {72, 1.f}},
    {{74, 1.f}, {77, 1.f}, {74, .75f}, {72, .25f}, {70, 1.f}},
    {{69, .5f}, {72, .5f}, {77, 1.f}, {76, .75f}, {74, .25f}, {72, 1.f}},
    {{67, .75f}, {69, .25f}, {70, 1.f}, {72, 1.f}, {67, 1.f}},
    {{65, .5f}, {69, .5f}, {72, 1.f}, {72, .75f}, {74, .25f}, {72, 1.f}},
    {{77, .75f}, {76, .25f}, {74, 1.f}, {70, 1.f}, {74, 1.f}},
    {{72, .75f}, {76, .25f}, {79, 1.f}, {76, 1.f}, {70, 1.f}},
    {{69, 1.f}, {72, 1.f}, {65, 1.5f}, {0, .5f}},
    {{77, 1.f}, {74, .5f}, {70, .5f}, {74, 1.f}, {77, 1.f}},
    {{72, 1.f}, {69, .5f}, {72, .5f}, {77, 2.f}},
    {{76, .75f}, {74, .25f}, {72, 1.f}, {67, 1.f}, {70, 1.f}},
    {{69, .75f}, {67, .25f}, {65, 1.f}, {69, 1.f}, {72, 1.f}},
    {{74, .75f}, {72, .25f}, {70, 1.f}, {74, 1.f}, {77, 1.f}},
    {{77, .75f}, {76, .25f}, {77, 1.f}, {72, 1.f}, {69, 1.f}},
    {{67, .5f}, {69, .5f}, {70, .5f}, {72, .5f}, {74, .5f}, {76, .5f}, {79, 1.f}},
    {{76, .75f}, {74, .25f}, {72, 1.f}, {70, .5f}, {69, .5f}, {67, 1.f}},
};

// A diatonic third below in F major, for the second cornet in the later half.
int ThirdBelow(int midi) {
    static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};  // from F
    int rel = midi - 65;
    int octave = (rel >= 0 ? rel / 12 : (rel - 11) / 12);
    int pc = rel - octave * 12;
    int degree = 0;
    for (int d = 0; d < 7; ++d)
        if (kScale[d] <= pc) degree = d;
    int target = degree - 2;
    int oct = octave;
    if (target < 0) {
        target += 7;
        --oct;
    }
    return 65 + oct * 12 + kScale[target];
}

float At(float beat) {
    return beat * kBeatSec;
}

}  // namespace

Buf March(Rng& rng) {
    Buf b(kLoopSamples + Samples(3.f), 0.f);

    BrassStyle cornet;
    cornet.brightness = 1.1f;
    cornet.vibratoDelay = 0.3f;
    BrassStyle euphonium;
    euphonium.brightness = 0.6f;
    euphonium.vibratoDepth = 0.003f;
    BrassStyle tuba;
    tuba.brightness = 0.45f;
    tuba.attack = 0.04f;
    tuba.vibratoDepth = 0.f;
    tuba.detune = 0.002f;
    tuba.breath = 0.01f;
    BrassStyle horn;
    horn.brightness = 0.7f;
    horn.attack = 0.025f;
    horn.release = 0.06f;
    horn.vibratoDepth = 0.f;

    for (int bar = 0; bar < kBars; ++bar) {
        const float bar0 = float(bar * kBeatsPerBar);
        float pos = bar0;
        const bool secondHalf = bar >= 8;
        for (const Event& e : kMelody[size_t(bar)]) {
            if (e.midi > 0) {
                // Detached, march-style tonguing: every note is a little shorter than its value.
                float dur = At(e.beats) * (e.beats >= 1.f ? 0.82f : 0.75f);
                float accent = (std::fmod(pos, 1.f) == 0.f) ? 1.f : 0.85f;
                BrassNote(b, At(pos), MidiHz(float(e.midi)), dur, 0.45f * accent, cornet, rng);
                BrassNote(b, At(pos), MidiHz(float(e.midi - 12)), dur, 0.16f * accent, euphonium, rng);
                if (secondHalf)
                    BrassNote(b, At(pos), MidiHz(float(ThirdBelow(e.midi))), dur, 0.22f * accent, cornet,
                              rng);
            }
            pos += e.beats;
        }

        // Oom-pah: tuba on the strong beats, horn chords on the afterbeats.
        Chord c = kChords[bar];
        int root = c == kF ? 41 : c == kBb ? 46 : 36;
        int fifth = c == kF ? 36 : c == kBb ? 41 : 43;
        static constexpr int kVoicing[3][3] = {{53, 57, 60}, {53, 58, 62}, {52, 55, 58}};
        if (bar == kBars - 1) {
            // Walk up to the tonic that opens the loop.
            static constexpr int kWalk[] = {36, 40, 43, 40};
            for (int k = 0; k < 4; ++k)
                BrassNote(b, At(bar0 + float(k)), MidiHz(float(kWalk[k])), At(0.7f), 0.5f, tuba, rng);
        } else {
            BrassNote(b, At(bar0), MidiHz(float(root)), At(0.8f), 0.55f, tuba, rng);
            BrassNote(b, At(bar0 + 2.f), MidiHz(float(fifth)), At(0.8f), 0.5f, tuba, rng);
        }
        for (float off : {1.f, 3.f})
            for (int v : kVoicing[c])
                BrassNote(b, At(bar0 + off), MidiHz(float(v)), At(0.4f), 0.1f, horn, rng);

        // Drums: a little late now and then, as a real band would be, never early so the grid holds.
        auto humanise = [&rng] { return rng.Range(0.f, 0.004f); };
        BassDrum(b, At(bar0) + humanise(), 0.45f, rng);
        BassDrum(b, At(bar0 + 2.f) + humanise(), 0.38f, rng);
        if (bar == 0 || bar == 8)
            Cymbal(b, At(bar0), 0.28f, 0.6f, rng);
        else
            Cymbal(b, At(bar0), 0.07f, 0.22f, rng);
        Cymbal(b, At(bar0 + 2.f), 0.05f, 0.22f, rng);

        const bool phraseEnd = bar == 7 || bar == 15;
        const bool fill = bar == 3 || bar == 11;
        static constexpr float kPattern[16] = {1.f, 0, .45f, .5f, .9f, 0, .45f, 0,
                                               1.f, 0, .45f, .5f, .9f, 0, .45f, 0};
        for (int s = 0; s < 16; ++s) {
            float g = kPattern[s];
            if (phraseEnd && s >= 8) break;
            if (fill && s >= 12) g = s == 12 ? 0.9f : 0.55f;
            if (g > 0.f) Snare(b, At(bar0 + float(s) * 0.25f) + humanise(), 0.32f * g, rng);
        }
        if (phraseEnd) {
            // A crescendo roll into the next phrase. Before the repeat it stops half a beat short on an
            // accent, so the band breathes and nothing is still sounding where the loop joins.
            const int hits = bar == kBars - 1 ? 13 : 16;
            for (int r = 0; r < hits; ++r) {
                float g = 0.3f + 0.6f * float(r) / float(hits - 1);
                Snare(b, At(bar0 + 2.f + float(r) * 0.125f), 0.3f * g, rng);
            }
        }
    }

    RemoveDc(b);
    Buf wet = b;
    AddReverb(wet, 1.1f, 4500.f, 0.18f, 0.f);
    // Fold everything that rang past the end back onto the start: playing the loop then sounds exactly
    // as if the previous repetition had just finished.
    Buf loop(kLoopSamples, 0.f);
    for (size_t i = 0; i < wet.size(); ++i) loop[i % kLoopSamples] += wet[i];
    return loop;
}

}  // namespace sfx::synth
