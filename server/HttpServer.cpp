// HttpServer: cpp-httplib with Nagle off and long keep-alive, both of which matter for small replies.
#include "HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "Rules.h"

namespace service {
namespace {

constexpr size_t kKeepAliveRequests = 1000000;   // requests one connection may carry
constexpr size_t kPayloadMax = 2 * 1024 * 1024;  // bytes of one request body
constexpr int kListenBacklog = 1024;             // connections waiting to be accepted
constexpr int kKeepAliveSeconds = 5;             // s an idle connection stays open (and a stop may wait)

// The log shows what kind of reply went out, never its content.
std::string Word(const std::string& reply) {
    if (reply.size() <= 5) {
        for (const char* w : {"0", "1", "2", "error", "true", "false"})
            if (reply == w) return reply;
        bool digits = !reply.empty() && reply.find_first_not_of("0123456789") == std::string::npos;
        if (digits) return "total";
    }
    return reply.find('[') != std::string::npos ? "listing" : "record";
}

}  // namespace

HttpServer::HttpServer(Service& service, Options options) : service_(service), options_(std::move(options)) {}
HttpServer::~HttpServer() {
    // A server bound but never run still holds its socket; running it stopped closes it.
    if (server_ && !inRun_) {
        stop_ = true;
        Run();
    }
}

bool HttpServer::Bind(std::string& error) {
    if (!options_.tlsCert.empty() || !options_.tlsKey.empty()) {
        if (options_.tlsCert.empty() || options_.tlsKey.empty()) {
            error = "--tls-cert and --tls-key go together";
            return false;
        }
        auto ssl = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!ssl->is_valid()) {
            error =
                "cannot load the TLS certificate or key (" + options_.tlsCert + ", " + options_.tlsKey + ")";
            return false;
        }
        server_ = std::move(ssl);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    auto& s = *server_;
    int threads = options_.threads < 1 ? 1 : options_.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    s.set_tcp_nodelay(true);
    // The library's own options add SO_REUSEPORT, which would let a second service share the port
    // silently; plain SO_REUSEADDR makes that a clear bind failure. The socket is kept to widen its
    // backlog below: five pending connections drop the SYNs of a few clients arriving together, and each
    // dropped one costs its client a second.
    int listening = -1;
    s.set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    s.set_keep_alive_max_count(kKeepAliveRequests);
    s.set_keep_alive_timeout(kKeepAliveSeconds);
    s.set_payload_max_length(kPayloadMax);

    auto log = options_.log;
    for (const std::string& name : Service::Endpoints()) {
        s.Post(Service::kFolder + name,
               [this, name, log](const httplib::Request& req, httplib::Response& res) {
                   auto start = std::chrono::steady_clock::now();
                   Form form;
                   std::string reply;
                   if (!req.is_multipart_form_data()) {
                       reply = "error";
                   } else {
                       for (const auto& [key, part] : req.files) form.emplace(key, part.content);
                       reply = service_.Handle(name, form);
                   }
                   res.set_content(reply, "text/plain; charset=utf-8");
                   if (log) {
                       double ms =
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                               .count();
                       char dur[32];
                       std::snprintf(dur, sizeof dur, "%.2fms", ms);
                       log(rules::FormatUtc(rules::Now()) + " " + name + " " + Word(reply) + " " + dur);
                   }
               });
    }
    s.Get("/health", [this, log](const httplib::Request&, httplib::Response& res) {
        bool ok = service_.Healthy();
        res.status = ok ? 200 : 503;
        res.set_content(ok ? "ok" : "unavailable", "text/plain; charset=utf-8");
        if (log) log(rules::FormatUtc(rules::Now()) + " health " + (ok ? "ok" : "unavailable"));
    });

    if (options_.port == 0) {
        port_ = s.bind_to_any_port(options_.host);
        if (port_ <= 0) {
            error = "cannot listen on " + options_.host + " (any port)";
            return false;
        }
    } else {
        if (!s.bind_to_port(options_.host, options_.port)) {
            error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
            return false;
        }
        port_ = options_.port;
    }
    if (listening >= 0) ::listen(listening, kListenBacklog);
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    return true;
}

void HttpServer::Run() {
    if (!server_) return;
    inRun_ = true;
    // A stop that came before Run still has to close the socket that Bind opened, and httplib closes it
    // only from a running server: stop it as soon as it runs.
    std::thread late;
    if (stop_) late = std::thread([this] { StopWhenRunning(); });
    server_->listen_after_bind();
    finished_ = true;
    if (late.joinable()) late.join();
}

void HttpServer::StopWhenRunning() {
    while (!finished_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

void HttpServer::Stop() {
    stop_ = true;
    if (!server_ || !inRun_) return;  // Run has not begun; it sees the request when it does
    StopWhenRunning();
}

}  // namespace service
