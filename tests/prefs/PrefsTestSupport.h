// Helpers for the prefs tests: temporary directories, child processes, scripted edits and a reference model.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"

namespace prefs_test {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "firestep-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        PlayerPrefs::Close();  // never leave the store pointing into a directory that is going away
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& str() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs body in a forked child that ends with _exit, skipping every destructor and Close(): to the store
// this is indistinguishable from the process dying. Returns the child's wait status.
inline int RunInChild(const std::function<void()>& body) {
    PlayerPrefs::Close();  // the child must not inherit an open connection
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
}

inline int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// Floats must come back bit for bit (-0.0 stays negative); NaN only has to stay NaN.
inline bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// What a key holds: nothing, or a value of one type.
using Stored = std::variant<std::monostate, int, float, std::string>;

// One edit of the store, so scenarios can be written as data and replayed both on the store and a model.
struct Edit {
    enum Op { kSetInt, kSetFloat, kSetString, kDelete, kDeleteAll } op;
    std::string key;
    Stored value{};
};

inline Edit SetI(std::string key, int v) {
    return {Edit::kSetInt, std::move(key), v};
}
inline Edit SetF(std::string key, float v) {
    return {Edit::kSetFloat, std::move(key), v};
}
inline Edit SetS(std::string key, std::string v) {
    return {Edit::kSetString, std::move(key), std::move(v)};
}
inline Edit Del(std::string key) {
    return {Edit::kDelete, std::move(key), Stored{}};
}
inline Edit DelAll() {
    return {Edit::kDeleteAll, "", Stored{}};
}

inline void Apply(const Edit& e) {
    switch (e.op) {
        case Edit::kSetInt:
            PlayerPrefs::SetInt(e.key, std::get<int>(e.value));
            break;
        case Edit::kSetFloat:
            PlayerPrefs::SetFloat(e.key, std::get<float>(e.value));
            break;
        case Edit::kSetString:
            PlayerPrefs::SetString(e.key, std::get<std::string>(e.value));
            break;
        case Edit::kDelete:
            PlayerPrefs::DeleteKey(e.key);
            break;
        case Edit::kDeleteAll:
            PlayerPrefs::DeleteAll();
            break;
    }
}

// The obvious semantics, kept deliberately naive: a map that forgets on delete.
class Model {
public:
    void Apply(const Edit& e) {
        if (e.op == Edit::kDeleteAll) {
            values_.clear();
            return;
        }
        keys_.insert(e.key);
        if (e.op == Edit::kDelete)
            values_.erase(e.key);
        else
            values_[e.key] = e.value;
    }
    // Makes ExpectMatches check a key the model never saw written, e.g. one whose write was lost.
    void Track(const std::string& key) { keys_.insert(key); }
    Stored At(const std::string& key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? Stored{} : found->second;
    }
    const std::set<std::string>& KeysEverUsed() const { return keys_; }

private:
    std::map<std::string, Stored> values_;
    std::set<std::string> keys_;
};

// Checks every reader against what the key should hold: the matching getter returns the value, the other
// two return their (deliberately odd) defaults, and HasKey agrees.
inline void ExpectHolds(const std::string& key, const Stored& expected) {
    constexpr int kIntDefault = -7;
    constexpr float kFloatDefault = -7.5f;
    const std::string kStringDefault = "<default>";
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_EQ(PlayerPrefs::HasKey(key), !std::holds_alternative<std::monostate>(expected));
    const int* i = std::get_if<int>(&expected);
    EXPECT_EQ(PlayerPrefs::GetInt(key, kIntDefault), i ? *i : kIntDefault);
    const float* f = std::get_if<float>(&expected);
    const float gotFloat = PlayerPrefs::GetFloat(key, kFloatDefault);
    EXPECT_TRUE(SameFloat(gotFloat, f ? *f : kFloatDefault)) << "got " << gotFloat;
    const std::string* s = std::get_if<std::string>(&expected);
    EXPECT_EQ(PlayerPrefs::GetString(key, kStringDefault), s ? *s : kStringDefault);
}

inline void ExpectMatches(const Model& model) {
    for (const std::string& key : model.KeysEverUsed()) ExpectHolds(key, model.At(key));
}

}  // namespace prefs_test
