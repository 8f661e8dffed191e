// HttpServer: the service's HTTP(S) front: multipart forms in, plain text out, one log line per request.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "Service.h"

namespace httplib {
class Server;
}

namespace service {

class HttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8089;  // 0 picks a free port
        std::string tlsCert, tlsKey;
        int threads = 8;
        // Receives each finished log line; never a form value, a password or a token.
        std::function<void(const std::string&)> log;
    };
    HttpServer(Service& service, Options options);
    ~HttpServer();
    // Binds the listening socket; false with a message when it cannot.
    bool Bind(std::string& error);
    int port() const { return port_; }
    // Serves until Stop(); call after Bind.
    void Run();
    // Safe from any thread, also before Run has started.
    void Stop();

private:
    void StopWhenRunning();
    Service& service_;
    Options options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::atomic<bool> stop_{false}, inRun_{false}, finished_{false};
};

}  // namespace service
