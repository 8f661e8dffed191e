// ServiceConfig: the service's settings from a configuration file and the command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

struct ServiceConfig {
    std::string listen = "127.0.0.1:8089";
    std::string database = "sqlite:firestep-service.db";
    std::string outbox = "outbox";
    std::string mailFrom = "Firestep <no-reply@firestep.invalid>";
    std::string tlsCert, tlsKey;
    std::string smtpUrl;           // empty: mail stays in the outbox for another mailer
    std::string smtpUser;          // empty: no SMTP sign-in
    std::string smtpPasswordFile;  // the password's first line; never on the command line, never logged
    std::string logFile;           // empty: standard error
    int64_t uploadInterval = 120;  // seconds between two uploads of one user
    int threads = 32;              // request threads; each holds one open connection while it is kept alive
    int dbConnections = 8;         // database connections shared by the request threads
    int hashWorkers = 2;           // password hashes at once
    int reportsToHide = 5;
    int listingCacheMs = 5000;  // ms a listing page may be served from memory
    bool help = false;

    // Host and port of `listen`; false when it is not ADDRESS:PORT.
    bool SplitListen(std::string& host, int& port) const;
    // Reads flags (and the file of --config, whose "key = value" lines use the flag names without "--";
    // flags on the command line win). nullopt with `error` set on a bad flag, value or file.
    static std::optional<ServiceConfig> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace service
