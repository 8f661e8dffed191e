// sound_profile: prints a measured profile of every generated clip, and writes them as WAV files on request.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sound/Analysis.h"
#include "sound/Loudness.h"
#include "sound/Sounds.h"

namespace {

const char* kUsage =
    "Usage: sound_profile [--wav FOLDER]\n"
    "Prints a line of measures per generated clip (length, peak, loudness, zero crossings, spectral\n"
    "centroid, attack time, pitch), so a change in a sound's character shows as a change in numbers.\n"
    "  --wav FOLDER  also writes every clip to FOLDER as a WAV file\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace sfx;
    using namespace sfx::analysis;
    std::string wavDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // When --wav is the last argument there is no folder to take, so it falls through to the
        // unknown argument error.
        if (a == "--wav" && i + 1 < argc) {
            wavDir = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "sound_profile: unknown argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // The folder is made before any clip is synthesised, so a bad path ends the run before the
    // table starts. A folder that already exists is not an error.
    if (!wavDir.empty()) {
        // Passing ec makes create_directories report failure through it instead of throwing.
        std::error_code ec;
        std::filesystem::create_directories(wavDir, ec);
        if (ec) {
            std::fprintf(stderr, "sound_profile: cannot make the folder %s: %s\n", wavDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    int failures = 0;
    // The column widths here must match those in the row's format below, or the headings drift
    // from their numbers.
    std::printf("%-20s %7s %6s %6s %8s %9s %8s %7s %7s %7s %6s\n", "clip", "len_s", "peak", "rms", "zcr_hz",
                "centroid", "attack", "f0", "m_max", "lufs", "dbtp");
    for (const auto& n : AllNames()) {
        const Clip* c = Get(n);
        if (!c) {
            std::fprintf(stderr, "sound_profile: %s could not be synthesised\n", n.c_str());
            // A clip that fails costs only its own row; the count turns into exit code 1 at the
            // end.
            ++failures;
            continue;
        }
        // The opening seconds say enough about a long clip.
        auto x = ToFloat(*c, 0, 8 * kSampleRate);
        const loudness::Measure m = loudness::Analyse(x, kSampleRate);
        // Only the length comes from the whole clip. The other measures use x, so a change after
        // the first 8 seconds does not show in them.
        std::printf("%-20s %7.3f %6.3f %6.3f %8.0f %9.0f %8.4f %7.0f %7.1f %7.1f %6.2f\n", n.c_str(),
                    c->length(), Peak(x), Rms(x), ZeroCrossingRate(x), SpectralCentroid(x), AttackTime(x),
                    Pitch(x), m.momentaryMax, m.integrated, m.truePeak);
        // Writes the whole clip, not the shortened x. The row is already printed, so a failed
        // write loses no measures and only adds to failures.
        if (!wavDir.empty() && !WriteWav(*c, wavDir + "/" + n + ".wav")) {
            std::fprintf(stderr, "sound_profile: could not write %s/%s.wav\n", wavDir.c_str(), n.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
