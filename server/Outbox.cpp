// Outbox: each message is written to a hidden temporary name and renamed, so a mailer never sees half a file.
#include "Outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "Credentials.h"

namespace service {

Outbox::Outbox(std::string dir, std::string from) : dir_(std::move(dir)), from_(std::move(from)) {
    if (dir_.empty()) throw std::runtime_error("the outbox directory is not set");
    if (mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create the outbox " + dir_ + ": " + std::strerror(errno));
    struct stat st {};
    if (stat(dir_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("the outbox " + dir_ + " is not a directory");
    if (access(dir_.c_str(), W_OK) != 0) throw std::runtime_error("the outbox " + dir_ + " is not writable");
}

Outbox::~Outbox() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Outbox::SendThroughSmtp(const SmtpSettings& settings, std::function<void(const std::string&)> log) {
    smtp_ = std::make_unique<SmtpSender>(settings, from_);
    log_ = std::move(log);
    worker_ = std::thread([this] { Work(); });
}

// A request never waits for the mail server: the file is already safe on disk when the worker picks it up,
// and a slow or unreachable server holds only this one thread (for at most the sender's timeouts).
void Outbox::Work() {
    for (;;) {
        Pending p;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            p = std::move(queue_.front());
            queue_.pop_front();
        }
        std::string error;
        if (smtp_->Send(p.to, p.text, error)) {
            unlink((dir_ + "/" + p.name).c_str());
            if (log_) log_("mail " + p.name + " sent through SMTP");
        } else if (log_) {
            log_("mail " + p.name + " not sent through SMTP (" + error + "); kept in the outbox");
        }
    }
}

bool Outbox::Send(const std::string& to, const std::string& subject, const std::string& body) {
    // Addresses were checked for controls when the account was made; refuse any header break anyway.
    for (const std::string* h : {&to, &subject})
        if (h->find_first_of("\r\n") != std::string::npos) return false;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char date[64];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    std::string id = Credentials::NewToken().substr(0, 24);
    // The domain of the sender, without the ">" that closes an address written "Name <user@domain>".
    std::string at = from_.substr(from_.find('@') == std::string::npos ? from_.size() : from_.find('@'));
    if (!at.empty() && at.back() == '>') at.pop_back();
    std::string text = "From: " + from_ + "\r\nTo: " + to + "\r\nSubject: " + subject + "\r\nDate: " + date +
                       "\r\nMessage-ID: <" + id + at + ">\r\nMIME-Version: 1.0\r\n" +
                       "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    for (char c : body) {
        if (c == '\n') text += '\r';
        text += c;
    }
    text += "\r\n";
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string name = std::string(stamp) + "-" + id + ".eml";
    std::string tmp = dir_ + "/." + name, final = dir_ + "/" + name;
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    bool ok = fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), final.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    if (smtp_) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({to, name, std::move(text)});
        }
        wake_.notify_one();
    }
    return true;
}

}  // namespace service
