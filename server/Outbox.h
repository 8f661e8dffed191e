// Outbox: the service's mail, written as RFC 5322 files into a private directory for a mailer to send.
#pragma once
#include <string>

namespace service {

class Outbox {
public:
    // Creates the directory (owner-only) when missing; throws std::runtime_error when it cannot.
    Outbox(std::string dir, std::string from);
    // Writes one message; false when it could not be written.
    bool Send(const std::string& to, const std::string& subject, const std::string& body);
    const std::string& directory() const { return dir_; }

private:
    std::string dir_, from_;
};

}  // namespace service
