// The firestep-service executable: its flags, its start-up failures and its stop on SIGTERM.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>

#include "RunCommand.h"

namespace {

using Result = CommandResult;

Result RunService(const std::string& args) {
    return RunCommand(FIRESTEP_SERVICE_BIN, args);
}

std::filesystem::path TempDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace

TEST(ServiceProcess, HelpAndBadStarts) {
    Result help = RunService("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--listen", "--database", "--outbox", "--tls-cert", "--tls-key",
                             "--upload-interval", "--config", "--threads", "--hash-workers"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;

    auto dir = TempDir("firestep-service-flags");
    std::ofstream(dir / "bad.conf") << "listen = 127.0.0.1:0\nno_such_key = 1\n";
    struct Case {
        std::string args, message;
        int code;
    } cases[] = {
        {"--bogus", "unknown flag '--bogus'", 2},
        {"--listen nowhere", "bad value for 'listen'", 2},
        {"--upload-interval -5", "bad value for 'upload-interval'", 2},
        {"--database", "--database needs a value", 2},
        {"--config " + (dir / "bad.conf").string(), "unknown setting 'no_such_key'", 2},
        {"--config " + (dir / "missing.conf").string(), "cannot read the configuration file", 2},
        {"--database mysql://x", "unknown database address", 1},
        {"--database sqlite:/nonexistent-dir/x.db --outbox " + (dir / "o").string(), "cannot open the sqlite",
         1},
        {"--database postgresql://127.0.0.1:1/none --outbox " + (dir / "o").string(),
         "cannot connect to the postgresql", 1},
        {"--listen 127.0.0.1:0 --database sqlite:" + (dir / "a.db").string() +
             " --tls-cert /nonexistent --tls-key x" + " --outbox " + (dir / "o").string(),
         "cannot load the TLS certificate", 1},
    };
    for (const auto& c : cases) {
        Result r = RunService(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    std::filesystem::remove_all(dir);
}

TEST(ServiceProcess, ServesAndStopsCleanlyOnSigterm) {
    auto dir = TempDir("firestep-service-run");
    // Port 0 would hide the port from us; take a free one first.
    int port = 0;
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), len), 0);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        close(fd);
    }
    std::ofstream(dir / "service.conf")
        << "# test settings\nlisten = 127.0.0.1:" << port << "\ndatabase = sqlite:" << (dir / "s.db").string()
        << "\noutbox = " << (dir / "outbox").string() << "\n";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string log = (dir / "log").string(), conf = (dir / "service.conf").string();
        execl(FIRESTEP_SERVICE_BIN, FIRESTEP_SERVICE_BIN, "--config", conf.c_str(), "--log", log.c_str(),
              nullptr);
        _exit(127);
    }
    httplib::Client cli("127.0.0.1", port);
    std::string health;
    for (int i = 0; i < 500 && health.empty(); ++i) {
        if (auto h = cli.Get("/health"))
            health = h->body;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(health, "ok");
    auto r = cli.Post("/QuillmarkServer/LoadUserProfile.php",
                      httplib::MultipartFormDataItems{{"user_id", "7", "", ""}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "1");
    // A second service on the same port is refused, not let in beside the first.
    Result second = RunService("--listen 127.0.0.1:" + std::to_string(port) + " --database sqlite:" +
                               (dir / "t.db").string() + " --outbox " + (dir / "o2").string());
    EXPECT_EQ(second.code, 1) << second.out;
    EXPECT_NE(second.out.find("cannot listen"), std::string::npos) << second.out;
    cli.stop();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(dir / "log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("LoadUserProfile.php 1 "), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("stopped"), std::string::npos) << log.str();
    std::filesystem::remove_all(dir);
}

TEST(ServiceProcess, TheGameRunsItsOwnServiceInItsDataDirectory) {
    auto dir = TempDir("firestep-game-online");
    std::string cmd = std::string(FIRESTEP_BIN) + " --headless --quiet --frames 2 --data-dir " + dir.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "online" / "service.db"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "online" / "outbox"));
    std::ifstream in(dir / "online" / "service.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str(), "");  // nothing asked, nothing logged
    std::filesystem::remove_all(dir);
}

TEST(ServiceProcess, TheGameCanBePointedAtAnotherService) {
    auto dir = TempDir("firestep-game-remote");
    std::string cmd = "FIRESTEP_ONLINE_SERVICE=https://levels.example.org " + std::string(FIRESTEP_BIN) +
                      " --headless --quiet --frames 2 --data-dir " + dir.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "online"));  // no service of its own
    std::filesystem::remove_all(dir);
}
