// fault_service: the real web service behind a front on the loopback interface that can be switched to
// fail the way a service out on the network fails: stopped, slow, answering garbage or answering noise.
//
//   fault_service [--delay SECONDS] [--seed N] [-- COMMAND ARGS...]
//
// It starts the game's own service (a fresh SQLite file in a folder of its own, removed at exit) and a
// front that forwards to it. With a command, it runs the command with FIRESTEP_ONLINE_SERVICE set to the
// front's address and exits with the command's exit code; without one it prints the address and serves
// until SIGINT or SIGTERM. A request to "/FaultService/MODE" on the front switches what every later
// request meets:
//   healthy  forwarded to the service and its reply returned (the start)
//   stopped  the front closes its socket: nothing listens on the address any more (for good)
//   slow     forwarded after SECONDS (30 unless --delay says otherwise): the service's real reply, late
//   garbage  an HTTP 200 reply whose body is random bytes, rich in the protocol's separators
//   noise    random bytes where the HTTP reply should be, then the connection closes
//   flood    an HTTP 200 reply whose body of random bytes never ends (until the client hangs up)
// Every reply closes its connection, so a client never keeps one across a switch.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Outbox.h"
#include "server/Schema.h"
#include "server/Service.h"

namespace {

constexpr size_t kMostHeadBytes = 64 * 1024;  // a request head larger than this is refused
constexpr size_t kMostBodyBytes = 8 * 1024 * 1024;
constexpr int kAcceptPollMs = 100;  // how often the front looks at its stop flag

enum class Mode { Healthy, Stopped, Slow, Garbage, Noise, Flood };

const char* Name(Mode m) {
    switch (m) {
        case Mode::Healthy:
            return "healthy";
        case Mode::Stopped:
            return "stopped";
        case Mode::Slow:
            return "slow";
        case Mode::Garbage:
            return "garbage";
        case Mode::Noise:
            return "noise";
        case Mode::Flood:
            return "flood";
    }
    return "?";
}

bool ModeNamed(const std::string& s, Mode& out) {
    for (Mode m : {Mode::Healthy, Mode::Stopped, Mode::Slow, Mode::Garbage, Mode::Noise, Mode::Flood})
        if (s == Name(m)) {
            out = m;
            return true;
        }
    return false;
}

bool WriteAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One HTTP request as read from a connection.
struct Request {
    std::string line;                  // "POST /path HTTP/1.1"
    std::vector<std::string> headers;  // "Name: value", without the line ends
    std::string body;
    std::string path;
};

// Reads a request; answers "100 Continue" when the client waits for it. False on a broken request.
bool ReadRequest(int fd, Request& r) {
    std::string data;
    char buf[4096];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMostHeadBytes) return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, size_t(n));
    }
    std::string head = data.substr(0, headEnd);
    std::string rest = data.substr(headEnd + 4);
    size_t length = 0;
    bool expectContinue = false;
    size_t start = 0;
    for (size_t end; start <= head.size(); start = end + 2) {
        end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(start, end - start);
        if (r.line.empty()) {
            r.line = line;
        } else if (!line.empty()) {
            std::string lower = Lower(line);
            if (lower.rfind("content-length:", 0) == 0) length = std::strtoul(line.c_str() + 15, nullptr, 10);
            if (lower.rfind("expect:", 0) == 0 && lower.find("100-continue") != std::string::npos)
                expectContinue = true;
            r.headers.push_back(line);
        }
        if (end == head.size()) break;
    }
    if (length > kMostBodyBytes) return false;
    size_t sp1 = r.line.find(' '), sp2 = r.line.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
    r.path = r.line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (expectContinue && rest.size() < length && !WriteAll(fd, "HTTP/1.1 100 Continue\r\n\r\n"))
        return false;
    while (rest.size() < length) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        rest.append(buf, size_t(n));
    }
    r.body = rest.substr(0, length);
    return true;
}

std::string Reply(int status, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The request to the service behind, on a connection of its own that closes after the reply; the reply
// goes back with "Connection: close" in place of whatever the service said about its connection.
std::string Forward(int servicePort, const Request& r) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(servicePort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) ::close(fd);
        return Reply(502, "Bad Gateway", "the service behind the front is not there");
    }
    std::string out = r.line + "\r\n";
    for (const auto& h : r.headers) {
        std::string lower = Lower(h);
        if (lower.rfind("connection:", 0) == 0 || lower.rfind("expect:", 0) == 0 ||
            lower.rfind("keep-alive:", 0) == 0)
            continue;
        out += h + "\r\n";
    }
    out += "Connection: close\r\n\r\n" + r.body;
    std::string reply;
    if (WriteAll(fd, out)) {
        char buf[4096];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, size_t(n));
    }
    ::close(fd);
    size_t headEnd = reply.find("\r\n\r\n");
    if (headEnd == std::string::npos) return Reply(502, "Bad Gateway", "the service gave no reply");
    std::string head = reply.substr(0, headEnd), kept;
    size_t start = 0;
    for (size_t end; start <= head.size(); start = end + 2) {
        end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(start, end - start);
        std::string lower = Lower(line);
        if (lower.rfind("connection:", 0) != 0 && lower.rfind("keep-alive:", 0) != 0) kept += line + "\r\n";
        if (end == head.size()) break;
    }
    return kept + "Connection: close\r\n\r\n" + reply.substr(headEnd + 4);
}

class Front {
public:
    Front(int servicePort, double delay, uint64_t seed)
        : servicePort_(servicePort), delay_(delay), seed_(seed) {}
    ~Front() { Stop(); }

    bool Listen(std::string& error) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            error = std::strerror(errno);
            return false;
        }
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
        return true;
    }
    int port() const { return port_; }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers.swap(handlers_);
        }
        for (auto& t : handlers) t.join();
    }

private:
    void Accept() {
        while (true) {
            int listener;
            {
                std::lock_guard lock(mutex_);
                if (quit_ || listener_ < 0) break;
                listener = listener_;
            }
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, kAcceptPollMs) <= 0) continue;
            std::lock_guard lock(mutex_);
            if (listener_ < 0) break;  // closed while this thread waited
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0) handlers_.emplace_back([this, fd] { Handle(fd); });
        }
        CloseListener();
    }

    // Nothing listens on the address from here on: a connection attempt is refused.
    void CloseListener() {
        std::lock_guard lock(mutex_);
        // shutdown first: a socket being polled by another thread is only closed once that poll returns,
        // and would take connections until then.
        if (listener_ >= 0) {
            ::shutdown(listener_, SHUT_RDWR);
            ::close(listener_);
        }
        listener_ = -1;
    }

    bool Quitting() {
        std::lock_guard lock(mutex_);
        return quit_;
    }

    // Waits the slow mode's delay; false when the front is being stopped meanwhile.
    bool Delay() {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, std::chrono::duration<double>(delay_), [this] { return quit_; });
    }

    std::string Random(std::mt19937_64& draw, size_t least, size_t most, bool separators) {
        std::uniform_int_distribution<size_t> length(least, most);
        std::uniform_int_distribution<int> byte(0, 255), pick(0, 2);
        static const std::string kRich = "|[*#0123456789\n";
        std::uniform_int_distribution<size_t> rich(0, kRich.size() - 1);
        std::string s(length(draw), '\0');
        for (char& c : s) c = separators && pick(draw) == 0 ? kRich[rich(draw)] : char(byte(draw));
        return s;
    }

    void Handle(int fd) {
        Request r;
        if (ReadRequest(fd, r)) Answer(fd, r);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    void Answer(int fd, const Request& r) {
        const std::string control = "/FaultService/";
        if (r.path.rfind(control, 0) == 0) {
            Mode m;
            if (!ModeNamed(r.path.substr(control.size()), m)) {
                WriteAll(fd, Reply(404, "Not Found", "no such mode: " + r.path.substr(control.size())));
                return;
            }
            mode_ = m;
            // The socket closes before the answer, so that whatever the client sends after it is refused.
            if (m == Mode::Stopped) CloseListener();
            WriteAll(fd, Reply(200, "OK", std::string("ok ") + Name(m)));
            return;
        }
        // Each request draws from its own stream, so the replies do not depend on which thread runs first.
        std::mt19937_64 draw(seed_ + requests_.fetch_add(1));
        switch (mode_.load()) {
            case Mode::Healthy:
                WriteAll(fd, Forward(servicePort_, r));
                return;
            case Mode::Slow:
                if (Delay()) WriteAll(fd, Forward(servicePort_, r));
                return;
            case Mode::Garbage:
                WriteAll(fd, Reply(200, "OK", Random(draw, 8, 600, true)));
                return;
            case Mode::Noise:
                WriteAll(fd, Random(draw, 64, 512, false));
                return;
            case Mode::Flood:
                if (WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n"))
                    while (!Quitting() && WriteAll(fd, Random(draw, 65536, 65536, true))) {
                    }
                return;
            case Mode::Stopped:
                return;  // accepted just before the switch: closed unanswered
        }
    }

    int servicePort_;
    double delay_;
    uint64_t seed_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<Mode> mode_{Mode::Healthy};
    std::atomic<uint64_t> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::vector<std::thread> handlers_;
};

int Usage() {
    std::cerr << "usage: fault_service [--delay SECONDS] [--seed N] [-- COMMAND ARGS...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double delay = 30;  // seconds: the slow mode's wait
    uint64_t seed = 1;
    int commandAt = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--" && i + 1 < argc) {
            commandAt = i + 1;
            break;
        } else if (a == "--delay" && i + 1 < argc) {
            delay = std::atof(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            return Usage();
        }
    }

    // Without a command the tool serves until a signal, which one thread waits for: blocked before any
    // thread starts, so that no other thread is ever handed it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    if (commandAt < 0) pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The service behind the front: the real one, on a database of its own.
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "firestep-fault-XXXXXX").string();
    std::vector<char> dirName(pattern.begin(), pattern.end());
    dirName.push_back('\0');
    if (!::mkdtemp(dirName.data())) {
        std::cerr << "fault_service: no temporary folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::filesystem::path dir = dirName.data();
    int rc = 1;
    {
        std::unique_ptr<service::Database> db;
        std::unique_ptr<service::Outbox> outbox;
        try {
            db = service::OpenDatabase("sqlite:" + (dir / "service.db").string(), 2);
            service::Migrate(*db);
            outbox =
                std::make_unique<service::Outbox>((dir / "outbox").string(), "Firestep <no-reply@localhost>");
        } catch (const std::exception& e) {
            std::cerr << "fault_service: " << e.what() << "\n";
            std::filesystem::remove_all(dir, ec);
            return 1;
        }
        service::Service::Options serviceOptions;
        serviceOptions.hashWorkers = 1;
        serviceOptions.listingCacheMs = 0;
        service::Service svc(*db, *outbox, serviceOptions);
        service::HttpServer::Options httpOptions;
        httpOptions.host = "127.0.0.1";
        httpOptions.port = 0;
        httpOptions.threads = 4;
        service::HttpServer http(svc, httpOptions);
        std::string error;
        if (!http.Bind(error)) {
            std::cerr << "fault_service: " << error << "\n";
            std::filesystem::remove_all(dir, ec);
            return 1;
        }
        std::thread serviceThread([&http] { http.Run(); });
        Front front(http.port(), delay, seed);
        if (!front.Listen(error)) {
            std::cerr << "fault_service: cannot listen: " << error << "\n";
        } else {
            const std::string address = "http://127.0.0.1:" + std::to_string(front.port());
            if (commandAt < 0) {
                std::cout << address << std::endl;
                int got = 0;
                sigwait(&signals, &got);
                rc = 0;
            } else {
                // Set before the fork: between a fork and an exec only the simplest calls are safe.
                ::setenv("FIRESTEP_ONLINE_SERVICE", address.c_str(), 1);
                pid_t child = ::fork();
                if (child == 0) {
                    ::execvp(argv[commandAt], argv + commandAt);
                    std::cerr << "fault_service: cannot run " << argv[commandAt] << ": "
                              << std::strerror(errno) << "\n";
                    ::_exit(127);
                }
                int status = 0;
                if (child > 0 && ::waitpid(child, &status, 0) == child)
                    rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        front.Stop();
        http.Stop();
        serviceThread.join();
    }
    std::filesystem::remove_all(dir, ec);
    return rc;
}
