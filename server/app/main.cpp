// firestep-service: starts the web service with its settings and stops it cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Outbox.h"
#include "server/Schema.h"
#include "server/Service.h"
#include "server/ServiceConfig.h"

// Brings the service up in order of dependence: settings, signal mask, log, database, outbox,
// service, HTTP server. Each part holds references to earlier ones, and as locals they are
// destroyed in reverse, so the order of declaration matters. The main thread then stays in Run
// until a second thread receives a stop signal and calls Stop. The exit code is 2 for a bad
// command line, 1 when a part cannot start and 0 otherwise.
int main(int argc, char** argv) {
    using namespace service;
    std::string error;
    auto config = ServiceConfig::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!config) {
        std::cerr << "firestep-service: " << error << "\n(see firestep-service --help)\n";
        return 2;
    }
    if (config->help) {
        std::cout << ServiceConfig::Usage();
        return 0;
    }
    std::string host;
    int port = 0;
    // The result needs no check: the default address is well formed and the setter refused any
    // that is not.
    config->SplitListen(host, port);

    // Signals go to one waiting thread only, so the request threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // New threads inherit the mask, so it must be set before anything below starts one.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::mutex logMutex;
    std::ofstream logFile;
    if (!config->logFile.empty()) {
        logFile.open(config->logFile, std::ios::app);
        if (!logFile) {
            std::cerr << "firestep-service: cannot open the log file " << config->logFile << "\n";
            return 1;
        }
    }
    std::ostream& logOut = config->logFile.empty() ? std::cerr : logFile;
    // Called from several threads, hence the lock. It refers to locals, which are declared before
    // the outbox and the server and so outlive them.
    auto log = [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        logOut << line << '\n';
        logOut.flush();
    };

    std::unique_ptr<Database> db;
    try {
        db = OpenDatabase(config->database, config->dbConnections);
        Migrate(*db);
    } catch (const std::exception& e) {
        std::cerr << "firestep-service: " << e.what() << "\n";
        return 1;
    }
    std::unique_ptr<Outbox> outbox;
    try {
        outbox = std::make_unique<Outbox>(config->outbox, config->mailFrom);
        if (!config->smtpUrl.empty()) {
            SmtpSettings smtp{.url = config->smtpUrl, .user = config->smtpUser, .password = ""};
            if (!config->smtpPasswordFile.empty()) {
                std::ifstream in(config->smtpPasswordFile);
                std::getline(in, smtp.password);
                if (!smtp.password.empty() && smtp.password.back() == '\r') smtp.password.pop_back();
                // A missing file and an empty first line both end here, as getline then leaves the
                // password empty.
                if (smtp.password.empty())
                    throw std::runtime_error("cannot read the SMTP password from " +
                                             config->smtpPasswordFile);
            }
            outbox->SendThroughSmtp(smtp, log);
        }
    } catch (const std::exception& e) {
        std::cerr << "firestep-service: " << e.what() << "\n";
        return 1;
    }
    Service svc(*db, *outbox,
                {.uploadIntervalSeconds = config->uploadInterval,
                 .hashWorkers = config->hashWorkers,
                 .reportsToHide = config->reportsToHide,
                 .pageSize = 10,
                 .listingCacheMs = config->listingCacheMs});
    HttpServer http(svc, {.host = host,
                          .port = port,
                          .tlsCert = config->tlsCert,
                          .tlsKey = config->tlsKey,
                          .threads = config->threads,
                          .log = log});
    // Binding apart from Run means the port is known for the log line below, also when port 0 let
    // the system pick one.
    if (!http.Bind(error)) {
        std::cerr << "firestep-service: " << error << "\n";
        return 1;
    }
    log("listening on " + host + ":" + std::to_string(http.port()) +
        (config->tlsCert.empty() ? " (http)" : " (https)") + ", database " +
        (db->dialect() == Database::Dialect::Sqlite ? "sqlite" : "postgresql") +
        (config->smtpUrl.empty() ? "" : ", mail through " + config->smtpUrl));

    // A signal that came during start-up stays pending and is taken here. Stop runs in an ordinary
    // thread, not a signal handler, so it is free to lock and log.
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        log(std::string("stopping on ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT"));
        http.Stop();
    });
    http.Run();
    // Run also ends when listening fails; wake the waiter so that it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    log("stopped");
    return 0;
}
