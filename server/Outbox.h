// Outbox: the service's mail, written as RFC 5322 files into a private directory for a mailer to send.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SmtpSender.h"

namespace service {

class Outbox {
public:
    // Creates the directory (owner-only) when missing; throws std::runtime_error when it cannot.
    Outbox(std::string dir, std::string from);
    // Stops the SMTP worker after the message it is sending; the unsent stay in the directory.
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;
    // From now on every message written is also sent through SMTP by a worker thread and removed from the
    // directory once the server took it; one that fails stays, and `log` gets one line without secrets.
    void SendThroughSmtp(const SmtpSettings& settings, std::function<void(const std::string&)> log);
    // Writes one message; false when it could not be written.
    bool Send(const std::string& to, const std::string& subject, const std::string& body);
    const std::string& directory() const { return dir_; }

private:
    struct Pending {
        std::string to, name, text;
    };
    void Work();

    std::string dir_, from_;
    std::unique_ptr<SmtpSender> smtp_;
    std::function<void(const std::string&)> log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace service
