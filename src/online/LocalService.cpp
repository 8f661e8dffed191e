// LocalService: the same service as firestep-service, with small pools fitted to one player.
#include "online/LocalService.h"

#ifdef __EMSCRIPTEN__

// A page has neither the sockets nor the threads the service runs on: the browser build plays online
// only against a service elsewhere, and says so when none is set.
std::string LocalService::Start(const std::string&) {
    return "";
}
void LocalService::Stop() {}

#else

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Log.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Outbox.h"
#include "server/Schema.h"
#include "server/Service.h"

namespace {

constexpr int kThreads = 6;      // request threads: each kept-alive connection of the game holds one
constexpr int kConnections = 2;  // SQLite connections
constexpr int kHashWorkers = 1;  // password hashes at once

struct Running {
    std::unique_ptr<service::Database> db;
    std::unique_ptr<service::Outbox> outbox;
    std::unique_ptr<service::Service> svc;
    std::unique_ptr<service::HttpServer> http;
    std::thread thread;
    std::mutex logMutex;
    std::ofstream log;
    std::string base;
    // Also reached at process exit when nobody called Stop: never leave a running thread behind.
    ~Running() {
        if (thread.joinable()) {
            http->Stop();
            thread.join();
        }
    }
};

std::mutex gMutex;
std::unique_ptr<Running> gRunning;

}  // namespace

std::string LocalService::Start(const std::string& dataDirectory) {
    std::lock_guard lock(gMutex);
    if (gRunning) return gRunning->base;
    if (dataDirectory.empty()) return "";
    const std::string dir = dataDirectory + "/online";
    mkdir(dir.c_str(), 0700);
    auto r = std::make_unique<Running>();
    try {
        r->db = service::OpenDatabase("sqlite:" + dir + "/service.db", kConnections);
        service::Migrate(*r->db);
        r->outbox = std::make_unique<service::Outbox>(dir + "/outbox", "Firestep <no-reply@localhost>");
    } catch (const std::exception& e) {
        Log::Warn("online service: {}", e.what());
        return "";
    }
    service::Service::Options serviceOptions;
    serviceOptions.hashWorkers = kHashWorkers;
    serviceOptions.listingCacheMs = 0;  // one player's listings are cheap, and always current this way
    r->svc = std::make_unique<service::Service>(*r->db, *r->outbox, serviceOptions);
    r->log.open(dir + "/service.log", std::ios::app);
    Running* raw = r.get();
    service::HttpServer::Options options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.threads = kThreads;
    options.log = [raw](const std::string& line) {
        std::lock_guard l(raw->logMutex);
        raw->log << line << '\n';
        raw->log.flush();
    };
    r->http = std::make_unique<service::HttpServer>(*r->svc, options);
    std::string error;
    if (!r->http->Bind(error)) {
        Log::Warn("online service: {}", error);
        return "";
    }
    r->base = "http://127.0.0.1:" + std::to_string(r->http->port());
    r->thread = std::thread([raw] { raw->http->Run(); });
    gRunning = std::move(r);
    return gRunning->base;
}

void LocalService::Stop() {
    std::unique_ptr<Running> r;
    {
        std::lock_guard lock(gMutex);
        r = std::move(gRunning);
    }
    r.reset();
}

#endif
