// Debug log lines on standard error; they carry no behaviour.
#pragma once
#include <fmt/core.h>

namespace Log {
void Line(const std::string& text);
bool Quiet();
void SetQuiet(bool q);
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    if (!Quiet()) Line(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Line("warning: " + fmt::format(f, std::forward<A>(a)...));
}
}  // namespace Log
