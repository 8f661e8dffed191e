// SmtpSender: TLS is demanded for every server but this machine's, with the certificate verified.
#include "SmtpSender.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace service {
namespace {

// Sends one message per call through libcurl, with a new handle each time, so calls share nothing
// but the settings. The constructor works out the envelope sender once; Send then sets up the
// transfer, and libcurl pulls the text through Read until it returns 0. LoopbackUrl decides
// whether TLS is required or only tried.
constexpr long kConnectTimeout = 10;  // s to reach the mail server
constexpr long kSendTimeout = 60;     // s for the whole conversation of one message

// The position within one message; the text is not owned and must outlive the transfer.
struct Reader {
    const std::string* text;
    size_t done = 0;
};

// Called by libcurl whenever it wants more text. With 100 bytes to send and room for 64, it
// returns 64, then 36, then 0, which ends the message.
size_t Read(char* buffer, size_t size, size_t count, void* user) {
    auto* r = static_cast<Reader*>(user);
    size_t n = std::min(size * count, r->text->size() - r->done);
    std::memcpy(buffer, r->text->data() + r->done, n);
    r->done += n;
    return n;
}

}  // namespace

SmtpSender::SmtpSender(SmtpSettings settings, const std::string& from) : settings_(std::move(settings)) {
    // libcurl's global setup must run once before its first use, however many senders are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // "Firestep <a@b>" gives "<a@b>"; a bare "a@b" is put in brackets.
    size_t open = from.find('<'), close = from.find('>', open == std::string::npos ? 0 : open);
    envelopeFrom_ = open != std::string::npos && close != std::string::npos
                        ? from.substr(open, close - open + 1)
                        : "<" + from + ">";
}

// libcurl's own parser picks out the host, so the test sees the host the transfer will use. A URL
// that does not parse gives false, which leads to the strict TLS setting.
bool SmtpSender::LoopbackUrl(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    char* host = nullptr;
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return false;
    std::string h = host;
    curl_free(host);
    // A name such as "127.example.com" also begins with "127.", so the host must parse as an IPv4
    // address too.
    in_addr v4{};
    return h == "localhost" || h == "[::1]" ||
           (inet_pton(AF_INET, h.c_str(), &v4) == 1 && h.rfind("127.", 0) == 0);
}

bool SmtpSender::Send(const std::string& to, const std::string& message, std::string& error) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = "cannot start the SMTP client";
        return false;
    }
    CURL* c = curl.get();
    std::string rcpt = "<" + to + ">";
    curl_slist* rcpts = curl_slist_append(nullptr, rcpt.c_str());
    Reader reader{&message};
    curl_easy_setopt(c, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A server elsewhere must speak TLS (smtps, or STARTTLS on smtp); a local relay may offer it.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     LoopbackUrl(settings_.url) ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate also carries the server's host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, envelopeFrom_.c_str());
    // libcurl copies its string options but not this list, which must live until the transfer is
    // over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpts);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, Read);
    curl_easy_setopt(c, CURLOPT_READDATA, &reader);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeout);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kSendTimeout);
    // Keeps libcurl's timeouts from using signals, which do not suit a process with many threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(rcpts);
    if (rc != CURLE_OK) {
        // The library's fixed text only: its error buffer may quote the server, and so the address.
        error = curl_easy_strerror(rc);
        return false;
    }
    return true;
}

}  // namespace service
