// ServiceConfig: one table of settings serves the flags, the configuration file and the help text.
#include "ServiceConfig.h"

#include <fstream>
#include <functional>

namespace service {
namespace {

// Fills a ServiceConfig from configuration files and then from the command line, checking each
// value before it is stored. Both sources go through one table, where an entry couples a name with
// its placeholder, its help text and a setter; Apply looks the entry up, runs the setter and words
// the error. Usage prints the same table, so a new entry is at once a file key, a flag and a line
// of help. The config flag is not in the table: Parse handles it by itself, and the rules that tie
// several settings together are checked last.
struct Setting {
    const char* name;
    const char* value;  // shown in the help; empty for a switch
    const char* help;
    // Returns false for a value it refuses and then leaves the configuration as it was.
    std::function<bool(ServiceConfig&, const std::string&)> set;
};

// Takes plain digits only, so a sign, a blank or a decimal point is refused. The limit of 12
// characters keeps std::stoll from overflowing and throwing; both bounds are allowed values, and
// `out` is untouched on failure.
bool Number(const std::string& v, int64_t lo, int64_t hi, int64_t& out) {
    if (v.empty() || v.size() > 12 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    int64_t n = std::stoll(v);
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

template <class T>
std::function<bool(ServiceConfig&, const std::string&)> NumberOf(T ServiceConfig::*field, int64_t lo,
                                                                 int64_t hi) {
    return [=](ServiceConfig& c, const std::string& v) {
        int64_t n;
        if (!Number(v, lo, hi, n)) return false;
        // The cast does not check anything, so the bounds given in the table must fit the field's
        // type; the largest for an int field is 3600000.
        c.*field = T(n);
        return true;
    };
}

// An empty text is refused, so "--log=" is an error, and the command line can replace a text set
// by the file but not empty it.
std::function<bool(ServiceConfig&, const std::string&)> TextOf(std::string ServiceConfig::*field) {
    return [=](ServiceConfig& c, const std::string& v) {
        if (v.empty()) return false;
        c.*field = v;
        return true;
    };
}

// Built at the first call and kept until the program ends, so the pointers Find returns stay
// valid. The order here is the order of the help text.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> s = {
        {"listen", "ADDRESS:PORT", "where to listen (default 127.0.0.1:8089; port 0 picks a free one)",
         [](ServiceConfig& c, const std::string& v) {
             // SplitListen reads the member, so the new address is tried in a copy and a bad one
             // never reaches `c`.
             ServiceConfig t = c;
             t.listen = v;
             std::string h;
             int p;
             if (!t.SplitListen(h, p)) return false;
             c.listen = v;
             return true;
         }},
        {"database", "sqlite:FILE|postgresql://...", "the store (default sqlite:firestep-service.db)",
         TextOf(&ServiceConfig::database)},
        {"outbox", "DIR", "directory the mail is written to (default ./outbox)",
         TextOf(&ServiceConfig::outbox)},
        {"mail-from", "ADDRESS", "sender of the service's mail", TextOf(&ServiceConfig::mailFrom)},
        {"smtp-url", "smtp://HOST:PORT|smtps://HOST:PORT",
         "also send the mail through this server (TLS demanded unless it is this machine); what it does not "
         "take stays in the outbox",
         [](ServiceConfig& c, const std::string& v) {
             // A password inside the address would show in process lists; it comes from a file.
             if ((v.rfind("smtp://", 0) != 0 && v.rfind("smtps://", 0) != 0) ||
                 v.find('@') != std::string::npos || v.size() <= 8)
                 return false;
             c.smtpUrl = v;
             return true;
         }},
        {"smtp-user", "NAME", "user name for the SMTP server; needs --smtp-password-file",
         TextOf(&ServiceConfig::smtpUser)},
        {"smtp-password-file", "FILE", "file whose first line is the SMTP password",
         TextOf(&ServiceConfig::smtpPasswordFile)},
        {"tls-cert", "FILE", "certificate (PEM) for HTTPS; needs --tls-key", TextOf(&ServiceConfig::tlsCert)},
        {"tls-key", "FILE", "private key (PEM) for HTTPS", TextOf(&ServiceConfig::tlsKey)},
        {"log", "FILE", "append the request log to FILE (default standard error)",
         TextOf(&ServiceConfig::logFile)},
        {"upload-interval", "SECONDS", "least time between two uploads of one user (default 120)",
         NumberOf(&ServiceConfig::uploadInterval, 0, 86400 * 365)},
        {"threads", "N",
         "request threads (default 32); a kept-alive connection holds one until it has been idle 5 s",
         NumberOf(&ServiceConfig::threads, 1, 1024)},
        {"db-connections", "N", "database connections shared by the request threads (default 8)",
         NumberOf(&ServiceConfig::dbConnections, 1, 256)},
        {"hash-workers", "N", "password hashes computed at once, about 64 MiB each (default 2)",
         NumberOf(&ServiceConfig::hashWorkers, 1, 64)},
        {"reports-to-hide", "N", "different reporters that take a level out of the listings (default 5)",
         NumberOf(&ServiceConfig::reportsToHide, 1, 1000000)},
        {"listing-cache-ms", "MS",
         "serve a listing page from memory for up to MS ms; new, deleted and hidden levels show at once "
         "(default 5000, 0 = off)",
         NumberOf(&ServiceConfig::listingCacheMs, 0, 3600000)},
        {"help", "", "show this text",
         [](ServiceConfig& c, const std::string&) {
             // The value is not looked at; for a bare --help Parse passes an empty one.
             c.help = true;
             return true;
         }},
    };
    return s;
}

const Setting* Find(const std::string& name) {
    for (const auto& s : Settings())
        if (name == s.name) return &s;
    return nullptr;
}

// Cutting "\r" as well lets files with CRLF line ends work. For "  a b \r" the first kept
// character is at 2 and the last at 4, so substr(2, 3) gives "a b"; a text of blanks alone gives
// "".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// `where` is put before the message: "FILE:LINE: " for a line of a file, empty for a flag.
bool Apply(ServiceConfig& c, const std::string& name, const std::string& value, const std::string& where,
           std::string& error) {
    const Setting* s = Find(name);
    // A file cannot name another file, so configuration files do not nest.
    if (!s || name == "config") {
        error = where + "unknown setting '" + name + "'";
        return false;
    }
    if (!s->set(c, value)) {
        error = where + "bad value for '" + name + "' (expected " + s->value + ")";
        return false;
    }
    return true;
}

}  // namespace

bool ServiceConfig::SplitListen(std::string& host, int& port) const {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8089"
    // splits at 5 and, without its brackets, gives "::1" and 8089.
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int64_t p;
    // By now `host` is already written, so after a false return only `port` still has its old
    // value.
    if (!Number(listen.substr(colon + 1), 0, 65535, p)) return false;
    port = int(p);
    return true;
}

// Goes through the arguments twice, first for --config alone and then for the other flags, so a
// flag wins wherever it stands. With several files the later one overrides the earlier.
std::optional<ServiceConfig> ServiceConfig::Parse(const std::vector<std::string>& args, std::string& error) {
    ServiceConfig c;
    // The file first, so that the command line can override it.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--config" && args[i].rfind("--config=", 0) != 0) continue;
        // 9 is the length of "--config=". A --config at the end without a name gives an empty one,
        // which fails just below.
        std::string file =
            args[i] == "--config" ? (i + 1 < args.size() ? args[i + 1] : "") : args[i].substr(9);
        std::ifstream in(file);
        if (file.empty() || !in) {
            error = "cannot read the configuration file '" + file + "'";
            return std::nullopt;
        }
        std::string line;
        // `n` also counts blank and comment lines, so the number in a message matches the line in
        // an editor.
        for (int n = 1; std::getline(in, line); ++n) {
            line = Trim(line);
            // A '#' opens a comment only at the start of a line; after a value it belongs to the
            // value.
            if (line.empty() || line[0] == '#') continue;
            size_t eq = line.find('=');
            std::string where = file + ":" + std::to_string(n) + ": ";
            if (eq == std::string::npos) {
                error = where + "expected 'key = value'";
                return std::nullopt;
            }
            if (!Apply(c, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), where, error))
                return std::nullopt;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            error = "unexpected argument '" + a + "'";
            return std::nullopt;
        }
        std::string name = a.substr(2), value;
        size_t eq = name.find('=');
        // Tells "--log=", an empty value that is refused, from "--log", which takes the next
        // argument.
        bool inline_value = eq != std::string::npos;
        if (inline_value) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "config") {
            // The file was read in the first pass; its name must be stepped over, or it would
            // count as an unexpected argument.
            if (!inline_value) ++i;
            continue;
        }
        const Setting* s = Find(name);
        if (!s) {
            error = "unknown flag '--" + name + "'";
            return std::nullopt;
        }
        // An empty placeholder marks a switch, which must not swallow the argument after it.
        if (*s->value && !inline_value) {
            if (i + 1 >= args.size()) {
                error = "--" + name + " needs a value (" + s->value + ")";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!Apply(c, name, value, "", error)) return std::nullopt;
    }
    // Checked only after both passes, because one half may come from the file and the other from a
    // flag.
    if (c.smtpUser.empty() != c.smtpPasswordFile.empty()) {
        error = "--smtp-user and --smtp-password-file go together";
        return std::nullopt;
    }
    if (!c.smtpUser.empty() && c.smtpUrl.empty()) {
        error = "--smtp-user needs --smtp-url";
        return std::nullopt;
    }
    return c;
}

std::string ServiceConfig::Usage() {
    std::string u =
        "usage: firestep-service [flags]\n"
        "The web service of Firestep's online levels and accounts.\n\n"
        "  --config FILE  read settings from FILE (lines 'key = value', keys as the flags below)\n";
    for (const auto& s : Settings()) {
        std::string left = std::string("  --") + s.name + (*s.value ? std::string(" ") + s.value : "");
        // The help starts in column 34. "  --threads N" has 13 characters and is padded; the 47 of
        // the smtp-url entry do not fit, so its help goes on a line of its own.
        if (left.size() < 34)
            left.resize(34, ' ');
        else
            left += "\n" + std::string(34, ' ');
        u += left + s.help + "\n";
    }
    return u;
}

}  // namespace service
