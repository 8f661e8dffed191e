// The clip cache's file: a header naming version, rate, length and checksum, then the samples.
#include "sound/ClipCache.h"

#include <unistd.h>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace sfx {

namespace {
// Stores each clip as one binary file and reads it back only if every part matches. Write and Read
// must keep the same field order: magic, version length, version, rate, count, checksum, samples.
// Both use Checksum, which chains Fnv over version, rate and samples. With version "v3" the header
// takes 34 bytes, so 1000 samples make a 2034-byte file.
constexpr char kMagic[8] = {'F', 'S', 'C', 'L', 'I', 'P', '1', '\n'};

// Passing the previous result as h continues the hash, as if the pieces were one block. Overflow
// of the unsigned product wraps by design.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The checksum covers the version and rate as well, so a header edited to pass for another is caught too.
uint64_t Checksum(const std::string& version, int sampleRate, const std::vector<int16_t>& samples) {
    uint64_t h = Fnv(version.data(), version.size());
    h = Fnv(&sampleRate, sizeof sampleRate, h);
    return Fnv(samples.data(), samples.size() * sizeof(int16_t), h);
}

// Writes v's raw bytes in the machine's own order, so the argument's type fixes the field's width;
// hence the casts in Write.
template <typename T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// Needs at <= in.size(), since the subtraction is unsigned. On failure at and v stay unchanged.
// The copy by memcpy allows for fields at unaligned offsets.
template <typename T>
bool Take(const std::string& in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}
}  // namespace

ClipCache::ClipCache(std::string dir, std::string version)
    : dir_(std::move(dir)), version_(std::move(version)) {}

std::string ClipCache::PathOf(const std::string& name) const {
    return dir_ + "/" + name + ".clip";
}

bool ClipCache::Read(const std::string& name, int sampleRate, std::vector<int16_t>& samples) const {
    if (dir_.empty()) return false;
    std::ifstream f(PathOf(name), std::ios::binary);
    if (!f) return false;
    std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t at = 0;
    if (in.size() < sizeof kMagic || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return false;
    at = sizeof kMagic;
    uint32_t versionLength = 0, rate = 0;
    uint64_t count = 0, sum = 0;
    // The tests run left to right: the length is read, matched, then checked against the bytes
    // left before the version is compared.
    if (!Take(in, at, versionLength) || versionLength != version_.size() || in.size() - at < versionLength)
        return false;
    if (in.compare(at, versionLength, version_) != 0) return false;
    at += versionLength;
    if (!Take(in, at, rate) || int(rate) != sampleRate || !Take(in, at, count) || !Take(in, at, sum))
        return false;
    // The size must match exactly, so trailing bytes are refused as well as missing ones. Write
    // never stores an empty clip, so a zero count is refused too.
    if (count == 0 || (in.size() - at) != count * sizeof(int16_t)) return false;
    // Decoded into a local vector, so the caller's samples stay untouched unless the checksum
    // agrees.
    std::vector<int16_t> got(count);
    std::memcpy(got.data(), in.data() + at, count * sizeof(int16_t));
    if (Checksum(version_, sampleRate, got) != sum) return false;
    samples = std::move(got);
    return true;
}

void ClipCache::Write(const std::string& name, int sampleRate, const std::vector<int16_t>& samples) const {
    if (dir_.empty() || samples.empty()) return;
    std::error_code ec;
    // The error is not checked here: if the directory is missing, opening the file below fails and
    // Write returns.
    std::filesystem::create_directories(dir_, ec);
    std::string out(kMagic, sizeof kMagic);
    Put(out, uint32_t(version_.size()));
    out += version_;
    Put(out, uint32_t(sampleRate));
    Put(out, uint64_t(samples.size()));
    Put(out, Checksum(version_, sampleRate, samples));
    out.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    // Another process (or thread) may be writing the same clip: each writes aside under a name of its own.
    static std::atomic<unsigned> serial{0};
    // The process id separates processes and the counter separates threads, as in
    // "hit.clip.4242.0". Staying in the same directory keeps the rename within one filesystem.
    const std::string aside = PathOf(name) + "." + std::to_string(getpid()) + "." + std::to_string(serial++);
    {
        std::ofstream f(aside, std::ios::binary | std::ios::trunc);
        if (!f) return;
        f.write(out.data(), long(out.size()));
        if (!f) {
            f.close();
            std::filesystem::remove(aside, ec);
            return;
        }
    }
    // Runs after the stream's scope has ended, so the data is flushed and the file closed before
    // it takes the final name.
    std::filesystem::rename(aside, PathOf(name), ec);
    if (ec) std::filesystem::remove(aside, ec);
}

}  // namespace sfx
