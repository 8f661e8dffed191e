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
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "RunCommand.h"
#include "server/SmtpSender.h"

namespace {

using Result = CommandResult;

Result RunService(const std::string& args) {
    return RunCommand(FIRESTEP_SERVICE_BIN, args);
}

// Port 0 would hide the port from us; take a free one first (also a port nobody listens on).
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0) return 0;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Polls `done` every 20 ms for up to 10 s.
template <class F>
bool WaitFor(F done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// Ends the child processes a test started, however the test ends.
struct Children {
    std::vector<pid_t> pids;
    ~Children() {
        for (pid_t p : pids) Stop(p);
    }
    static void Stop(pid_t& p) {
        if (p <= 0) return;
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
        p = 0;
    }
};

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
    for (const char* flag :
         {"--listen", "--database", "--outbox", "--tls-cert", "--tls-key", "--upload-interval", "--config",
          "--threads", "--hash-workers", "--smtp-url", "--smtp-user", "--smtp-password-file"})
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
        {"--smtp-url http://mail.example.org", "bad value for 'smtp-url'", 2},
        {"--smtp-url smtp://mailer:secret@mail.example.org", "bad value for 'smtp-url'", 2},
        {"--smtp-url smtp://mail.example.org --smtp-user mailer", "go together", 2},
        {"--smtp-user mailer --smtp-password-file /etc/hostname", "--smtp-user needs --smtp-url", 2},
        {"--listen 127.0.0.1:0 --database sqlite:" + (dir / "m.db").string() + " --outbox " +
             (dir / "o").string() + " --smtp-url smtp://127.0.0.1:1 --smtp-user u --smtp-password-file " +
             (dir / "missing-password").string(),
         "cannot read the SMTP password", 1},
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
    int port = FreePort();
    ASSERT_NE(port, 0);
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

TEST(ServiceProcess, MailGoesThroughSmtpAndStaysInTheOutboxWhenTheServerIsDown) {
    auto dir = TempDir("firestep-service-smtp");
    std::filesystem::create_directories(dir / "sink");
    pid_t sink = fork();
    ASSERT_GE(sink, 0);
    if (sink == 0) {
        std::string script = std::string(FIRESTEP_SOURCE_DIR) + "/tests/online/data/smtp_sink.py";
        std::string out = (dir / "sink").string();
        execlp("python3", "python3", script.c_str(), out.c_str(), nullptr);
        _exit(127);
    }
    Children children;
    children.pids.push_back(sink);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "sink" / "port"); }));
    std::string smtpPort = ReadAll(dir / "sink" / "port");
    const std::string smtpPassword = "Smtp-Secret-4711";
    std::ofstream(dir / "smtp-password") << smtpPassword << "\n";
    int port = FreePort();
    ASSERT_NE(port, 0);
    std::string log = (dir / "log").string();
    std::vector<std::string> args = {"--listen",
                                     "127.0.0.1:" + std::to_string(port),
                                     "--database",
                                     "sqlite:" + (dir / "s.db").string(),
                                     "--outbox",
                                     (dir / "outbox").string(),
                                     "--log",
                                     log,
                                     "--smtp-url",
                                     "smtp://127.0.0.1:" + smtpPort,
                                     "--smtp-user",
                                     "mailer",
                                     "--smtp-password-file",
                                     (dir / "smtp-password").string(),
                                     "--hash-workers",
                                     "1"};
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(FIRESTEP_SERVICE_BIN)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(FIRESTEP_SERVICE_BIN, argv.data());
        _exit(127);
    }
    children.pids.push_back(pid);
    httplib::Client cli("127.0.0.1", port);
    EXPECT_TRUE(WaitFor([&] { return bool(cli.Get("/health")); }));
    auto post = [&](const std::string& endpoint, httplib::MultipartFormDataItems form) {
        auto r = cli.Post("/QuillmarkServer/" + endpoint, form);
        return r ? r->body : "no reply";
    };
    ASSERT_EQ(post("CreateAccount.php", {{"username", "Hilde", "", ""},
                                         {"email", "hilde@example.org", "", ""},
                                         {"password", "first-password", "", ""},
                                         {"profile_picture", "3", "", ""}}),
              "0");
    auto outboxFiles = [&] {
        size_t n = 0;
        for (const auto& f : std::filesystem::directory_iterator(dir / "outbox"))
            n += f.path().filename().string()[0] != '.';
        return n;
    };

    // Sent: the server has it with the right envelope and headers, and the outbox keeps no copy.
    ASSERT_EQ(post("ResetPassword.php", {{"email", "hilde@example.org", "", ""}}), "0");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "sink" / "1.eml"); }));
    std::string mail = ReadAll(dir / "sink" / "1.eml");
    for (const char* part : {"MAIL FROM:<no-reply@firestep.invalid>\r\n", "RCPT TO:<hilde@example.org>\r\n",
                             "From: Firestep <no-reply@firestep.invalid>\r\n", "To: hilde@example.org\r\n",
                             "Subject: Your new Firestep password\r\n", "Hello Hilde,"})
        EXPECT_NE(mail.find(part), std::string::npos) << part << "\n" << mail;
    EXPECT_TRUE(std::regex_search(mail, std::regex("\r\nMessage-ID: <[0-9a-f]{24}@firestep\\.invalid>\r\n")))
        << mail;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(mail, m, std::regex(R"(\n    ([A-Za-z0-9]{12})\r\n)"))) << mail;
    const std::string firstNew = m[1].str();
    EXPECT_TRUE(WaitFor([&] { return outboxFiles() == 0; }));
    EXPECT_EQ(post("SignIn.php", {{"email", "hilde@example.org", "", ""}, {"password", firstNew, "", ""}})
                      .find('|') != std::string::npos,
              true);

    // The server goes away: the next message stays in the outbox, and the log says so once.
    Children::Stop(children.pids[0]);
    ASSERT_EQ(post("ResetPassword.php", {{"email", "hilde@example.org", "", ""}}), "0");
    EXPECT_TRUE(WaitFor([&] { return ReadAll(log).find("kept in the outbox") != std::string::npos; }));
    ASSERT_EQ(outboxFiles(), 1u);
    std::string kept;
    for (const auto& f : std::filesystem::directory_iterator(dir / "outbox")) kept = ReadAll(f.path());
    EXPECT_NE(kept.find("To: hilde@example.org\r\n"), std::string::npos) << kept;
    ASSERT_TRUE(std::regex_search(kept, m, std::regex(R"(\n    ([A-Za-z0-9]{12})\r\n)"))) << kept;
    const std::string secondNew = m[1].str();

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    children.pids[1] = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string text = ReadAll(log);
    size_t failures = 0;
    for (size_t at = text.find("not sent"); at != std::string::npos; at = text.find("not sent", at + 1))
        ++failures;
    EXPECT_EQ(failures, 1u) << text;
    EXPECT_NE(text.find("sent through SMTP"), std::string::npos) << text;
    for (const std::string& secret : {smtpPassword, firstNew, secondNew, std::string("hilde@example.org")})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    std::filesystem::remove_all(dir);
}

TEST(ServiceProcess, OnlyThisMachineMayTakeMailWithoutTls) {
    struct Case {
        const char* url;
        bool loopback;
    } cases[] = {
        {"smtp://127.0.0.1:25", true},      {"smtp://localhost:2525", true},
        {"smtp://[::1]:25", true},          {"smtp://127.8.9.1", true},
        {"smtp://mail.example.org", false}, {"smtp://127.0.0.1.example.org", false},
        {"smtps://10.0.0.1:465", false},    {"not a url", false},
    };
    for (const auto& c : cases) EXPECT_EQ(service::SmtpSender::LoopbackUrl(c.url), c.loopback) << c.url;
}
