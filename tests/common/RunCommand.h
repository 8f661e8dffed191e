// Runs a program through the shell and keeps its exit code and everything it printed (both streams).
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CommandResult {
    int code = -1;  // the exit code, or -1 when the program did not exit normally
    std::string out;
};

// `program` and `args` are joined by a space; the caller quotes what needs quoting.
inline CommandResult RunCommand(const std::string& program, const std::string& args) {
    const std::string cmd = program + " " + args + " 2>&1";
    CommandResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
