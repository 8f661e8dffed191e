// The fault service the online fault scenarios run against, driven by the game's real client: healthy, it
// answers exactly as the real service behind it; switched, each mode reaches the client as that failure
// of a service on the network would.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "SceneFixture.h"
#include "online/DatabaseManager.h"
#include "online/ServiceReplies.h"
#include "platform/HttpClient.h"

namespace {

class Owner : public Behaviour<Owner> {};

struct Answer {
    bool failed = false;
    std::string text;
};

class FaultServiceTool : public SceneFixture {
protected:
    // The slow mode's wait, in seconds, as the tool is started.
    virtual const char* Delay() const { return "0.3"; }
    pid_t pid = -1;
    std::string base;
    Owner* owner = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execl(FIRESTEP_FAULT_SERVICE_BIN, FIRESTEP_FAULT_SERVICE_BIN, "--delay", Delay(), nullptr);
            _exit(127);
        }
        close(out[1]);
        // The tool prints its address once both it and the service behind it listen.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') base += c;
        close(out[0]);
        ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
        DatabaseManager::SetBaseAddress(base);
        owner = Make("Requests")->AddComponent<Owner>();
    }
    void TearDown() override {
        HttpClient::Shutdown();
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the tool did not end cleanly";
        }
        SceneFixture::TearDown();
    }
    Answer Run(std::function<Routine(DatabaseManager::Callback, DatabaseManager::Callback)> make) {
        auto got = std::make_shared<std::optional<Answer>>();
        owner->StartCoroutine(make(
            [got](const std::string& e) {
                *got = Answer{true, e};
            },
            [got](const std::string& s) {
                *got = Answer{false, s};
            }));
        // A guard against a hung tool, not a speed check.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!got->has_value() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!got->has_value()) ADD_FAILURE() << "no answer";
        return got->value_or(Answer{true, "no answer"});
    }
    Answer SignIn() {
        using D = DatabaseManager;
        return Run([](auto e, auto s) {
            return D::SignIn(D::URL_SignIn, "faults@example.org", "password-1", e, s);
        });
    }
    std::string Switch(const std::string& mode) {
        auto t = HttpClient::Post(base + "/FaultService/" + mode, {{"mode", mode}});
        while (!t->done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return t->failed ? "failed: " + t->error : std::to_string(t->status) + " " + t->body;
    }
};

TEST_F(FaultServiceTool, EveryModeReachesTheClientAsThatFailureOfARealServiceWould) {
    using D = DatabaseManager;
    // Healthy: the real service behind the front, with its real replies.
    Answer created = Run([](auto e, auto s) {
        return D::CreateAccount(D::URL_CreateAccount, "Faults", "faults@example.org", "password-1", 0, e, s);
    });
    EXPECT_FALSE(created.failed) << created.text;
    EXPECT_EQ(created.text, "0");
    Answer record = SignIn();
    ASSERT_FALSE(record.failed) << record.text;
    auto fields = ServiceReplies::Fields(record.text);
    ASSERT_EQ(fields.size(), 9u) << record.text;
    EXPECT_EQ(fields[1], "Faults");

    // Garbage: a reply, but random bytes, rich in separators; two requests get different ones.
    EXPECT_EQ(Switch("garbage"), "200 ok garbage");
    Answer g1 = SignIn(), g2 = SignIn();
    EXPECT_FALSE(g1.failed) << g1.text;
    EXPECT_GE(g1.text.size(), 8u);
    EXPECT_NE(g1.text, g2.text);
    EXPECT_NE(g1.text.find_first_of("|[*#"), std::string::npos);

    // Noise: no HTTP reply at all, which the client reports as a failed connection.
    EXPECT_EQ(Switch("noise"), "200 ok noise");
    EXPECT_TRUE(SignIn().failed);

    // Flood: a reply that never ends; the client gives up at its bound rather than fill the memory.
    EXPECT_EQ(Switch("flood"), "200 ok flood");
    Answer flood = SignIn();
    EXPECT_TRUE(flood.failed);
    EXPECT_EQ(flood.text, "the reply was larger than 16 MiB");

    // Slow: the real reply, late.
    EXPECT_EQ(Switch("slow"), "200 ok slow");
    Answer late = SignIn();
    EXPECT_FALSE(late.failed) << late.text;
    EXPECT_EQ(ServiceReplies::Fields(late.text).size(), 9u) << late.text;

    // An unknown mode changes nothing.
    EXPECT_EQ(Switch("sideways"), "404 no such mode: sideways");

    // Stopped: nothing listens any more.
    EXPECT_EQ(Switch("stopped"), "200 ok stopped");
    Answer refused = SignIn();
    EXPECT_TRUE(refused.failed);
    EXPECT_NE(refused.text.find("onnect"), std::string::npos) << refused.text;
}

// A service that takes a request and then says nothing for longer than the client's stall limit counts
// as lost, as one never reached: the screen shows its message for a missing connection instead of
// waiting for good. (A slow reply within the limit still arrives: the slow mode above.) The client
// measures the speed over its last few seconds, so the sent request itself keeps a transfer alive for
// about five seconds before the limit starts to count.
class SilentFaultService : public FaultServiceTool {
protected:
    const char* Delay() const override { return "30"; }
};

TEST_F(SilentFaultService, ARequestThatNoByteAnswersFailsAsALostConnection) {
    EXPECT_EQ(Switch("slow"), "200 ok slow");
    HttpClient::SetStallSeconds(1);
    Answer lost = SignIn();
    EXPECT_TRUE(lost.failed);
    EXPECT_NE(lost.text.find("too slow"), std::string::npos) << lost.text;
}

}  // namespace
