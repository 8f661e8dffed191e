// The process-wide list of content problems, mirrored to the log.
#include "platform/ContentErrors.h"

#include "platform/Log.h"

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void ContentErrors::Report(const std::string& message) {
    Log::Line("error: " + message);
    List().push_back(message);
}

const std::vector<std::string>& ContentErrors::All() {
    return List();
}

void ContentErrors::Clear() {
    List().clear();
}
