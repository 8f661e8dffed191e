// Log lines go to standard error.
#include "platform/Log.h"

#include <cstdio>

namespace {
bool gQuiet = false;
}

void Log::Line(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}
bool Log::Quiet() {
    return gQuiet;
}
void Log::SetQuiet(bool q) {
    gQuiet = q;
}
