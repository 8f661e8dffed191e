// HttpClient: one curl multi handle driven by a worker thread; transfers queue up under a mutex. In the
// browser build the browser's fetch carries them instead, its callbacks arriving on the game's thread.
#include "platform/HttpClient.h"

#include "platform/ProcessState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <random>
#else
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace {

#ifndef __EMSCRIPTEN__

constexpr long kConnectTimeoutMs = 10000;  // ms to reach the service; the transfer itself has no limit
// seconds in which not one byte moves before a reached service counts as lost, like one never reached: a
// service that takes the request and never answers would otherwise hold its screen waiting for good (the
// automatic sign-in's window over the main menu). A slow reply that comes within it still arrives.
constexpr long kDefaultStallSeconds = 60;
// Atomic because the game sets it while the worker reads it. Start reads it once per transfer, so
// a change does not touch transfers already running.
std::atomic<long> gStallSeconds{kDefaultStallSeconds};
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("HTTP stall limit", [] { gStallSeconds = kDefaultStallSeconds; });
// bytes: the largest reply of the protocol (an account record with the cloud copy) is under 2 MiB; a
// service that sends more, or never stops, must not fill the game's memory.
constexpr size_t kMostReplyBytes = 16 << 20;

// One POST from queue to reply. curl keeps plain pointers to the job, its error buffer and its
// transfer, so the job must stay at one heap address until its handle is removed. The shared
// transfer lets the caller drop its own reference at any time.
struct Job {
    std::string url;
    std::vector<HttpFormPart> form;
    std::shared_ptr<HttpTransfer> transfer;
    // Null until Start runs, which is how the shutdown in Loop tells a queued job from a started
    // one.
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Other threads only append to queue_, set quit_ and wake the multi handle. Everything else done
// with that handle while the thread runs happens on the worker thread, because curl handles must
// not be used from two threads at once.
class Worker {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started last, since Loop uses multi_ at once.
        thread_ = std::thread([this] { Loop(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        // Ends the poll early, so the join need not wait out its timeout. The multi handle is
        // freed only after the join, when Loop has removed its transfers.
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }
    void Add(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }

private:
    // curl hands over the reply in chunks, and returning fewer bytes than given makes it stop with
    // CURLE_WRITE_ERROR. The limit is 16 << 20 = 16777216 bytes: with 16777000 held, a chunk of
    // 216 still fits and one of 217 ends the transfer.
    static size_t Write(char* p, size_t size, size_t n, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        if (t->body.size() + size * n > kMostReplyBytes) return 0;  // curl ends the transfer as failed
        t->body.append(p, size * n);
        return size * n;
    }

    void Start(std::unique_ptr<Job> job) {
        Job& j = *job;
        j.easy = curl_easy_init();
        j.mime = curl_mime_init(j.easy);
        for (const auto& part : j.form) {
            curl_mimepart* m = curl_mime_addpart(j.mime);
            curl_mime_name(m, part.name.c_str());
            // The size is passed explicitly, so a value may contain zero bytes; curl copies it.
            curl_mime_data(m, part.value.data(), part.value.size());
        }
        curl_easy_setopt(j.easy, CURLOPT_URL, j.url.c_str());
        curl_easy_setopt(j.easy, CURLOPT_MIMEPOST, j.mime);
        curl_easy_setopt(j.easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed but returned as a reply with its 3xx status, so the form does
        // not travel on to an address that Post has not checked.
        curl_easy_setopt(j.easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(j.easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(j.easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for timeouts, which do not work well with several threads.
        curl_easy_setopt(j.easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(j.easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        curl_easy_setopt(j.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(j.easy, CURLOPT_LOW_SPEED_TIME, gStallSeconds.load());
        curl_easy_setopt(j.easy, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(j.easy, CURLOPT_WRITEFUNCTION, &Worker::Write);
        curl_easy_setopt(j.easy, CURLOPT_WRITEDATA, j.transfer.get());
        curl_easy_setopt(j.easy, CURLOPT_ERRORBUFFER, j.errorText);
        // Lets Finish get from the curl handle back to its job.
        curl_easy_setopt(j.easy, CURLOPT_PRIVATE, job.get());
        curl_multi_add_handle(multi_, j.easy);
        // Moving the pointer does not move the job, so the addresses given to curl above stay
        // good.
        running_.push_back(std::move(job));
    }

    void Finish(CURL* easy, CURLcode code) {
        Job* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        for (auto it = running_.begin(); it != running_.end(); ++it) {
            if (it->get() != raw) continue;
            HttpTransfer& t = *raw->transfer;
            // Write causes this code by refusing a chunk, so the message names the limit: 16777216
            // >> 20 gives 16 MiB.
            if (code == CURLE_WRITE_ERROR) {
                t.failed = true;
                t.error = "the reply was larger than " + std::to_string(kMostReplyBytes >> 20) + " MiB";
                t.body.clear();
            } else if (code != CURLE_OK) {
                t.failed = true;
                // Start's buffer is zeroed, so an empty first byte means curl left no detail and
                // its general text for the code is used.
                t.error = raw->errorText[0] ? raw->errorText : curl_easy_strerror(code);
                t.body.clear();
            } else {
                // A 404 or 500 also lands here: the transfer has not failed, and the caller must
                // look at status.
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
            }
            curl_multi_remove_handle(multi_, easy);
            curl_mime_free(raw->mime);
            curl_easy_cleanup(easy);
            // Set after body, status and error, because a caller that saw it earlier could read a
            // half-filled result.
            t.done = true;
            running_.erase(it);
            return;
        }
    }

    void Loop() {
        for (;;) {
            std::deque<std::unique_ptr<Job>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (quit_) break;
                // Takes the whole queue in one swap, so the lock is not held during curl's work
                // and Add does not wait for the network.
                fresh.swap(queue_);
            }
            for (auto& j : fresh) Start(std::move(j));
            int still = 0;
            curl_multi_perform(multi_, &still);
            int left = 0;
            // Handle and result are passed on by value, since the message is no longer valid once
            // Finish removes the handle.
            while (CURLMsg* m = curl_multi_info_read(multi_, &left))
                if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, m->data.result);
            // Sleeps until there is traffic, a wakeup or 1000 ms have passed. A wakeup sent after
            // the swap above is not lost: it makes this poll return at once.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: whatever is still running or queued fails.
        std::lock_guard lock(mutex_);
        // Queued jobs join the running ones so that both get the same ending; callers waiting for
        // done are released.
        for (auto& j : queue_) running_.push_back(std::move(j));
        for (auto& j : running_) {
            if (j->easy) {
                curl_multi_remove_handle(multi_, j->easy);
                curl_mime_free(j->mime);
                curl_easy_cleanup(j->easy);
            }
            j->transfer->failed = true;
            j->transfer->error = "the HTTP client was shut down";
            j->transfer->done = true;
        }
        running_.clear();
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    bool quit_ = false;
    std::deque<std::unique_ptr<Job>> queue_;
    std::deque<std::unique_ptr<Job>> running_;  // only the worker thread touches it
};

// Guards the creation, use and destruction of gWorker, so Shutdown cannot remove it while Post is
// adding a job.
std::mutex gWorkerMutex;
std::unique_ptr<Worker> gWorker;

#else

// One fetch in flight: what its callbacks need, freed by whichever of them comes.
struct Fetch {
    std::shared_ptr<HttpTransfer> transfer;
    // The request only points at this text, so it has to live as long as the fetch.
    std::string body;
    std::string contentType;
};

// Any answer of the service is a reply, whatever its status, as with curl; no answer at all is a failure.
void Finish(emscripten_fetch_t* f) {
    auto* job = static_cast<Fetch*>(f->userData);
    HttpTransfer& t = *job->transfer;
    t.status = f->status;
    if (f->status != 0) {
        // The data pointer may be null for an empty reply. The copy must be made before the close
        // below frees the data.
        t.body.assign(f->data ? f->data : "", f->data ? size_t(f->numBytes) : 0);
    } else {
        t.failed = true;
        t.error =
            "the browser could not reach the service (offline, or the service does not allow this "
            "page's origin)";
    }
    t.done = true;
    emscripten_fetch_close(f);
    delete job;
}

// The parts of the form in multipart/form-data, between boundaries that no part holds.
std::string Multipart(const std::vector<HttpFormPart>& form, std::string& boundary) {
    // Returns the body and leaves the chosen boundary in the second parameter, because the
    // Content-Type header must name the same one.
    std::mt19937_64 draw(std::random_device{}());
    auto fits = [&] {
        for (const auto& p : form)
            if (p.name.find(boundary) != std::string::npos || p.value.find(boundary) != std::string::npos)
                return false;
        return true;
    };
    // Draws again until no name or value contains the boundary, which would otherwise cut a part
    // short. It has at most 9 + 20 + 20 = 49 characters, within the 70 that multipart allows.
    do boundary = "firestep-" + std::to_string(draw()) + std::to_string(draw());
    while (!fits());
    std::string body;
    for (const auto& p : form) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + p.name + "\"\r\n\r\n";
        body += p.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

#endif

// Changes only A to Z, independent of the locale, and leaves other bytes alone.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

}  // namespace

bool HttpClient::AddressAllowed(const std::string& url) {
    std::string u = LowerAscii(url);
    // The scheme alone has 8 characters, so at least one more must follow.
    if (u.rfind("https://", 0) == 0) return u.size() > 8;
    if (u.rfind("http://", 0) != 0) return false;
    std::string rest = u.substr(7);
    std::string host;
    // A bracketed IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:8080/x"
    // gives host "::1" and rest ":8080/x".
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
    } else {
        size_t end = rest.find_first_of(":/?#");
        host = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end);
    }
    if (!rest.empty() && rest[0] != ':' && rest[0] != '/') return false;
    if (host.find('@') != std::string::npos) return false;
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8 written as four plain decimal parts.
    int parts = 0, value = -1;
    bool first127 = false;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            // A value of -1 means no digit since the last dot, which refuses an empty host and
            // "127..0.1".
            if (value < 0 || value > 255) return false;
            if (parts == 0) first127 = value == 127;
            ++parts;
            value = -1;
        } else if (host[i] >= '0' && host[i] <= '9') {
            // The check after each digit keeps the number small: "2560" stops at 25 * 10 + 6 =
            // 256, so a long run of digits cannot overflow.
            value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
            if (value > 255) return false;
        } else {
            return false;
        }
    }
    return parts == 4 && first127;
}

// Returns at once; the caller watches done on the transfer. A refusal comes back as a transfer
// that is already done and failed, so callers handle it like any other failure.
std::shared_ptr<HttpTransfer> HttpClient::Post(const std::string& url, std::vector<HttpFormPart> form) {
    auto t = std::make_shared<HttpTransfer>();
    auto refuse = [&](std::string why) {
        t->failed = true;
        t->error = std::move(why);
        t->done = true;
        return t;
    };
    if (!AddressAllowed(url))
        return refuse("refused to send to " + url + ": only https, or plain http to this machine");
    for (const auto& p : form)
        if (p.value.empty()) return refuse("refused to send an empty form part '" + p.name + "'");
#ifdef __EMSCRIPTEN__
    std::string boundary;
    // A plain pointer, as the callbacks get it through userData; Finish deletes it.
    auto* job = new Fetch{t, "", ""};
    job->body = Multipart(form, boundary);
    job->contentType = "multipart/form-data; boundary=" + boundary;
    const char* headers[] = {"Content-Type", job->contentType.c_str(), nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = headers;
    attr.requestData = job->body.data();
    attr.requestDataSize = job->body.size();
    attr.userData = job;
    // Both outcomes share one handler, because error statuses arrive through onerror yet still
    // count as replies.
    attr.onsuccess = Finish;
    attr.onerror = Finish;
    emscripten_fetch(&attr, url.c_str());
#else
    auto job = std::make_unique<Job>();
    job->url = url;
    job->form = std::move(form);
    job->transfer = t;
    std::lock_guard lock(gWorkerMutex);
    // Started on first use, and again by a Post that follows Shutdown.
    if (!gWorker) gWorker = std::make_unique<Worker>();
    gWorker->Add(std::move(job));
#endif
    return t;
}

void HttpClient::SetStallSeconds(long seconds) {
#ifndef __EMSCRIPTEN__
    // Zero or a negative number restores the default of 60.
    gStallSeconds = seconds > 0 ? seconds : kDefaultStallSeconds;
#else
    (void)seconds;
#endif
}

void HttpClient::Shutdown() {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(gWorkerMutex);
    // Waits for the worker thread to end, after it has marked unfinished transfers as failed. The
    // worker does not take gWorkerMutex, so holding it during the join cannot deadlock.
    gWorker.reset();
#endif
}
