// Tests that a process dying, cleanly or by SIGKILL mid-write, keeps exactly what it had flushed.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

// Four frames of edits, each ended by a Flush in the child, covering sets, overwrites, deletes and wipes.
const std::vector<std::vector<Edit>> kFrames = {
    {SetI("gold", 100), SetS("name", "Tommy"), SetF("volume", 0.5f)},
    {SetI("gold", 250), Del("name"), SetI("medals", 3)},
    {DelAll(), SetS("name", "Poilu")},
    {SetF("volume", 0.75f), Del("name"), SetI("gold", 1), SetS("rank", "Sergeant")},
};

TEST(PrefsCrash, DyingKeepsTheLastFlushAndLosesWhatCameAfter) {
    // For every k: the child flushes frames [0, k), makes frame k without flushing, and dies.
    for (size_t flushed = 0; flushed <= kFrames.size(); ++flushed) {
        SCOPED_TRACE("frames flushed before dying: " + std::to_string(flushed));
        TempDir dir;
        const int status = RunInChild([&] {
            if (!PlayerPrefs::Open(dir.str())) _exit(2);
            for (size_t f = 0; f < kFrames.size(); ++f) {
                for (const Edit& e : kFrames[f]) Apply(e);
                if (f == flushed) _exit(0);  // this frame never reached Flush
                PlayerPrefs::Flush();
            }
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        Model model;
        for (size_t f = 0; f < kFrames.size(); ++f) {
            for (const Edit& e : kFrames[f]) {
                if (f < flushed)
                    model.Apply(e);
                else
                    model.Track(e.key);
            }
        }
        ASSERT_TRUE(PlayerPrefs::Open(dir.str()));
        ExpectMatches(model);
    }
}

// What the looping child writes in frame n. The text varies in length so frames touch different numbers
// of pages, every tenth frame starts with a wipe, and "odd" comes and goes.
constexpr int kCounters = 8;
std::string FrameText(int n) {
    return std::string(static_cast<size_t>(n * 37 % 5000), char('a' + n % 26)) + "#" + std::to_string(n);
}

void WriteFrame(int n) {
    if (n % 10 == 0) PlayerPrefs::DeleteAll();
    for (int i = 0; i < kCounters; ++i) PlayerPrefs::SetInt("counter" + std::to_string(i), n);
    PlayerPrefs::SetFloat("half", static_cast<float>(n) * 0.5f);
    PlayerPrefs::SetString("text", FrameText(n));
    if (n % 2)
        PlayerPrefs::SetInt("odd", n);
    else
        PlayerPrefs::DeleteKey("odd");
    PlayerPrefs::SetInt("frame", n);  // the last flushed frame, as the store records it
}

// The store must hold frame n in full: every key of one frame, none of another.
void ExpectWholeFrame(int n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    if (n == 0) {
        EXPECT_FALSE(PlayerPrefs::HasKey("frame"));
        EXPECT_FALSE(PlayerPrefs::HasKey("text"));
        return;
    }
    for (int i = 0; i < kCounters; ++i) EXPECT_EQ(PlayerPrefs::GetInt("counter" + std::to_string(i), -1), n);
    EXPECT_EQ(PlayerPrefs::GetFloat("half", -1.f), static_cast<float>(n) * 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("text"), FrameText(n));
    EXPECT_EQ(PlayerPrefs::HasKey("odd"), n % 2 == 1);
    if (n % 2) {
        EXPECT_EQ(PlayerPrefs::GetInt("odd"), n);
    }
}

// Reads every int the child has written so far; returns false at end of stream.
bool ReadReports(int fd, std::string& pending, std::vector<int>& out) {
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<size_t>(got));
    while (pending.size() >= sizeof(int)) {
        int value;
        std::memcpy(&value, pending.data(), sizeof value);
        out.push_back(value);
        pending.erase(0, sizeof value);
    }
    return true;
}

TEST(PrefsCrash, SigkillAtARandomMomentLeavesTheLastFlushedFrameIntact) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(1, 250);

    // One store through all rounds, so later kills land in a file with history behind it.
    TempDir dir;
    int stored = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        PlayerPrefs::Close();
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (!PlayerPrefs::Open(dir.str())) _exit(2);
            // -1 says "open"; after that, each number is a frame whose Flush has returned.
            const int ready = -1;
            if (write(fds[1], &ready, sizeof ready) != sizeof ready) _exit(3);
            for (int n = PlayerPrefs::GetInt("frame") + 1;; ++n) {
                WriteFrame(n);
                PlayerPrefs::Flush();
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
            }
        }
        close(fds[1]);

        std::string pending;
        std::vector<int> reports;
        while (reports.empty() && ReadReports(fds[0], pending, reports)) {
        }
        ASSERT_FALSE(reports.empty()) << "the child did not open the store";
        ASSERT_EQ(reports.front(), -1);
        // Keep draining while waiting, so the child never blocks on a full pipe instead of writing.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
        for (auto now = std::chrono::steady_clock::now(); now < deadline;
             now = std::chrono::steady_clock::now()) {
            pollfd p{fds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            if (poll(&p, 1, static_cast<int>(left) + 1) > 0 && !ReadReports(fds[0], pending, reports)) break;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (ReadReports(fds[0], pending, reports)) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early: " << status;

        const int lastReported = reports.size() > 1 ? reports.back() : stored;
        ::testing::internal::CaptureStderr();
        const bool opened = PlayerPrefs::Open(dir.str());
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened);
        EXPECT_EQ(log, "") << "the store must reopen cleanly, not be moved aside";

        // Every flush that returned is kept; the frame being flushed at the kill may or may not be.
        stored = PlayerPrefs::GetInt("frame");
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
        ExpectWholeFrame(stored);
    }
    EXPECT_GT(stored, 0) << "no round got as far as one flush";
}

}  // namespace
