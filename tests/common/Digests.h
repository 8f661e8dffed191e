// Digests of generated content checked against a committed table: the same seed must give the same bytes
// from every compiler and build type.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// 64-bit FNV-1a, fed piece by piece.
class Digest {
public:
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    void Add(std::string_view s) { Add(s.data(), s.size()); }
    template <class T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
    std::string Hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
        return buf;
    }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

using DigestTable = std::map<std::string, std::string>;  // group -> digest

inline std::string DigestText(const DigestTable& t) {
    std::string s;
    for (const auto& [group, digest] : t) s += group + " " + digest + "\n";
    return s;
}

// Compares against the committed table at `path` (lines "group digest"). With FIRESTEP_WRITE_DIGESTS set
// the table is written there instead: run once after an intended change of the art or the sound, and
// commit the file.
inline void ExpectDigests(const DigestTable& actual, const std::string& path) {
    if (std::getenv("FIRESTEP_WRITE_DIGESTS")) {
        std::ofstream(path) << DigestText(actual);
        GTEST_SKIP() << "wrote " << path;
    }
    DigestTable expected;
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no digest table at " << path;
    std::string group, digest;
    while (in >> group >> digest) expected[group] = digest;
    std::string differ;
    for (const auto& [g, d] : actual) {
        auto it = expected.find(g);
        if (it == expected.end())
            differ += "  new: " + g + " " + d + "\n";
        else if (it->second != d)
            differ += "  changed: " + g + " " + it->second + " -> " + d + "\n";
    }
    for (const auto& [g, d] : expected)
        if (!actual.count(g)) differ += "  gone: " + g + "\n";
    EXPECT_TRUE(differ.empty()) << "generated content differs from " << path << ":\n"
                                << differ
                                << "(if the change is intended, run the test with FIRESTEP_WRITE_DIGESTS=1)";
}
