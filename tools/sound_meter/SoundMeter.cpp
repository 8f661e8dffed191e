// sound_meter: measures a recording as a listener hears it (loudness, true peak, clipped frames), and turns
// the raw stream of SDL's disk audio driver into a WAV file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sound/Loudness.h"

namespace {

const char* kUsage =
    "Usage: sound_meter FILE.wav...\n"
    "       sound_meter --from-raw FORMAT RATE CHANNELS IN.raw OUT.wav\n"
    "The first form prints, for each WAV file (16-bit PCM or 32-bit float, any channel count): its length,\n"
    "the frames that reach full scale (clipped), sample and true peak, integrated loudness and the loudest\n"
    "400 ms (momentary maximum). The second wraps a raw interleaved stream (FORMAT s16 or f32, as SDL's\n"
    "disk driver writes it) in a WAV header so players and this meter can read it.\n";

// Every vector in ch holds the same number of frames, because Deinterleave sizes them together;
// Report relies on this when it takes the frame count from the first one.
struct Audio {
    int rate = 0, channels = 0;
    std::vector<std::vector<float>> ch;  // one vector per channel
};

// Builds the value from the lowest byte up, so the result does not depend on the host's byte
// order. The bytes 44 AC (hex) give 0xAC44 = 44100. At most 4 bytes fit.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// The frame count is a whole division, so a partial frame at the end is dropped: 10 bytes of
// 16-bit stereo give 2 frames. channels must be at least 1 since it is a divisor; ReadWav checks
// that before calling.
void Deinterleave(const std::vector<unsigned char>& data, bool isFloat, int channels, Audio& a) {
    const size_t width = isFloat ? 4 : 2, frames = data.size() / (width * size_t(channels));
    a.ch.assign(size_t(channels), std::vector<float>(frames));
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved by channel within a frame. In 16-bit stereo, frame 3 of
            // channel 1 starts at byte (3 * 2 + 1) * 2 = 14.
            const unsigned char* p = data.data() + (f * size_t(channels) + size_t(c)) * width;
            float v;
            if (isFloat) {
                uint32_t u = Le(p, 4);
                // Copies the bit pattern; a cast would convert the integer's numeric value
                // instead.
                std::memcpy(&v, &u, 4);
            } else {
                // The step through int16_t restores the sign: 0x8000 becomes -1.0, while 0x7FFF
                // becomes 32767/32768, just short of 1.
                v = float(int16_t(uint16_t(Le(p, 2)))) / 32768.f;
            }
            a.ch[size_t(c)][f] = v;
        }
}

// Walks the chunks and decodes the first "data" chunk as soon as it is met, so "fmt " has to come
// before it. On failure error is set, and a may already hold a rate and channel count.
bool ReadWav(const std::string& path, Audio& a, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Catches a file that did not open. An empty file gets past this and is refused by the size
    // test below.
    if (!f.good() && !f.eof()) return error = "cannot read", false;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return error = "not a WAV file", false;
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le(&b[at + 4], 4);
        // A chunk may declare more bytes than the file holds; clamping end lets a cut-off
        // recording be decoded up to its last byte.
        const size_t body = at + 8, end = std::min(b.size(), body + size_t(size));
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            format = int(Le(&b[body], 2));
            a.channels = int(Le(&b[body + 2], 2));
            a.rate = int(Le(&b[body + 4], 4));
            bits = int(Le(&b[body + 14], 2));
        } else if (!std::memcmp(&b[at], "data", 4)) {
            const bool isFloat = format == 3 && bits == 32;
            // format is still 0 when no "fmt " chunk came first, so that case ends here too.
            if (!(isFloat || (format == 1 && bits == 16)) || a.channels < 1 || a.rate < 1)
                return error = "only 16-bit PCM and 32-bit float WAV files are read", false;
            Deinterleave({b.begin() + long(body), b.begin() + long(end)}, isFloat, a.channels, a);
            return true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in size: a 5-byte
        // body at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return error = "no audio data", false;
}

void Put(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

// Returns the process exit code: 2 for bad arguments, 1 for a file that fails, 0 when done.
int FromRaw(const std::string& format, int rate, int channels, const std::string& in,
            const std::string& out) {
    const bool isFloat = format == "f32";
    // atoi in main turns text that is not a number into 0, which is refused here along with
    // negative values.
    if ((!isFloat && format != "s16") || rate < 1 || channels < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "sound_meter: cannot read %s\n", in.c_str());
        return 1;
    }
    std::vector<char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const uint32_t width = isFloat ? 4 : 2, block = width * uint32_t(channels);
    // Trims to whole frames before the header is written, since both size fields come from
    // data.size(). With 16-bit stereo, block is 4 and 10 bytes become 8.
    data.resize(data.size() / block * block);
    std::ofstream o(out, std::ios::binary);
    o.write("RIFF", 4);
    // Counts everything after this field: 4 for "WAVE", 24 for the "fmt " chunk, 8 for the "data"
    // header, then the samples.
    Put(o, uint32_t(36 + data.size()), 4);
    o.write("WAVEfmt ", 8);
    Put(o, 16, 4);
    Put(o, isFloat ? 3 : 1, 2);
    Put(o, uint32_t(channels), 2);
    Put(o, uint32_t(rate), 4);
    Put(o, uint32_t(rate) * block, 4);
    Put(o, block, 2);
    Put(o, width * 8, 2);
    o.write("data", 4);
    Put(o, uint32_t(data.size()), 4);
    o.write(data.data(), long(data.size()));
    // A failed open leaves the stream in error through all the writes, so one test here covers it.
    if (!o) {
        std::fprintf(stderr, "sound_meter: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

void Report(const std::string& path, const Audio& a) {
    using namespace sfx::loudness;
    const size_t frames = a.ch.empty() ? 0 : a.ch[0].size();
    // A frame is clipped when any channel sits at full scale: the device could not play it as mixed.
    size_t clipped = 0;
    // The threshold is the highest positive value a 16-bit sample can reach after scaling;
    // comparing with 1.0 would miss positive clipping. The break counts a frame once however many
    // channels clip.
    for (size_t f = 0; f < frames; ++f)
        for (const auto& c : a.ch)
            if (std::fabs(c[f]) >= 32767.f / 32768.f) {
                ++clipped;
                break;
            }
    // Channel powers add; every channel weighs the same (no surround channels here).
    std::vector<double> powers;
    double tp = kSilence, sp = kSilence;
    for (const auto& c : a.ch) {
        std::vector<double> p = BlockPowers(c, a.rate);
        if (powers.empty()) powers.assign(p.size(), 0.0);
        for (size_t i = 0; i < p.size() && i < powers.size(); ++i) powers[i] += p[i];
        tp = std::max(tp, TruePeak(c));
        float peak = 0;
        for (float v : c) peak = std::max(peak, std::fabs(v));
        sp = std::max(sp, Db(peak));
    }
    // Loudness is logarithmic, so the channels are summed as powers, block by block, before
    // conversion. With no blocks the maximum stays at kSilence.
    double mmax = kSilence;
    for (double p : powers) mmax = std::max(mmax, PowerToLufs(p));
    std::printf(
        "%s: %.2f s, %d ch, clipped frames %zu, sample peak %.2f dBFS, true peak %.2f dBTP, "
        "integrated %.1f LUFS, momentary max %.1f LUFS\n",
        path.c_str(), double(frames) / a.rate, a.channels, clipped, sp, tp, Integrated(powers), mmax);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (!std::strcmp(argv[1], "--from-raw")) {
        // Program name, option and five operands make 7.
        if (argc != 7) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return FromRaw(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], argv[6]);
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        // A fresh Audio for each file keeps one file's rate and channels from reaching the next.
        // An unreadable file is reported and counted, and the rest are still measured.
        Audio a;
        std::string error;
        if (!ReadWav(argv[i], a, error)) {
            std::fprintf(stderr, "sound_meter: %s: %s\n", argv[i], error.c_str());
            ++failures;
            continue;
        }
        Report(argv[i], a);
    }
    return failures ? 1 : 0;
}
