// ClipCache: made clips kept on disk, one file per clip, each checked whole before it is believed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// A file holds the synthesiser version it was made by, the rate, the sample count and a checksum of the
// samples. A file that is short, damaged, or made by another version is not read (and is overwritten by
// the next write), so a stale or broken cache costs a synthesis and never plays garbage.
class ClipCache {
public:
    // dir "" is no cache: nothing is read and nothing written.
    ClipCache(std::string dir, std::string version);

    // True and the samples when dir holds a sound entry for name; false otherwise.
    bool Read(const std::string& name, int sampleRate, std::vector<int16_t>& samples) const;
    // Replaces the entry whole (written aside, then renamed), so a reader never sees half a file. A cache
    // that cannot be written is no error: the clip is simply made again next time.
    void Write(const std::string& name, int sampleRate, const std::vector<int16_t>& samples) const;

    std::string PathOf(const std::string& name) const;

private:
    std::string dir_, version_;
};

}  // namespace sfx
