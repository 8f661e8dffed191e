// SmtpSender: hands one finished RFC 5322 message to a mail server through libcurl's SMTP client.
#pragma once
#include <string>

namespace service {

struct SmtpSettings {
    std::string url;  // smtp://HOST:PORT or smtps://HOST:PORT; empty: no SMTP, the outbox alone
    std::string user, password;
};

class SmtpSender {
public:
    SmtpSender(SmtpSettings settings, const std::string& from);
    // Sends `message` (headers and body, CRLF lines) to `to`; false with `error` set (never a secret).
    bool Send(const std::string& to, const std::string& message, std::string& error) const;
    // True for a url whose host is this machine (localhost, 127.x.x.x, ::1): only there may mail go
    // unencrypted.
    static bool LoopbackUrl(const std::string& url);

private:
    SmtpSettings settings_;
    std::string envelopeFrom_;
};

}  // namespace service
