// Fuzz target: the preferences store opened on fuzzed file and log bytes, then used and closed.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"

namespace {

// The input is the store file, then an optional log after the first occurrence of this separator.
constexpr const char kSeparator[] = "\n--wal--\n";

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

const std::string& Directory() {
    static const std::string dir = [] {
        // In memory where the system offers it: every save syncs the disk, and a real disk would make
        // each input a hundred times slower.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "firestep-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    // Every run of the target, the test suite's replays included, would otherwise leave its folder behind.
    // Registered once the name is made, so the name is still there when the folder goes.
    [[maybe_unused]] static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Directory(), ignored);
        });
        return true;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::Text(data, size);
    const std::string dir = Directory();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry, ec);
    const size_t cut = input.find(kSeparator);
    const std::string store = dir + "/prefs.sqlite3";
    Write(store, input.substr(0, cut));
    if (cut != std::string::npos) Write(store + "-wal", input.substr(cut + sizeof kSeparator - 1));

    // Whatever the bytes, the store opens (moving them aside if need be) and keeps what is set.
    if (!PlayerPrefs::Open(dir)) std::abort();
    PlayerPrefs::GetInt("gold");
    PlayerPrefs::GetFloat("volume");
    PlayerPrefs::GetString("name");
    PlayerPrefs::SetInt("gold", 7);
    PlayerPrefs::SetString("name", "Poilu");
    PlayerPrefs::Flush();
    PlayerPrefs::Close();
    if (!PlayerPrefs::Open(dir) || PlayerPrefs::GetInt("gold") != 7 ||
        PlayerPrefs::GetString("name") != "Poilu")
        std::abort();
    PlayerPrefs::Close();
    return 0;
}
