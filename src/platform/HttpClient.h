// HttpClient: multipart POSTs transferred by libcurl on one worker thread, read back on the game thread.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct HttpFormPart {
    std::string name, value;
};

// One request in flight. The worker fills it and then sets `done`; the game thread reads it only after.
struct HttpTransfer {
    std::atomic<bool> done{false};
    bool failed = false;  // no reply: the connection failed, or the address was refused
    std::string error;    // why it failed
    long status = 0;      // HTTP status of the reply
    std::string body;
};

class HttpClient {
public:
    // Starts a POST of the form (multipart/form-data) in the background. Plain http is only sent to a
    // loopback address; anything else must be https, with the peer's certificate and name verified.
    // Empty parts are refused, as the protocol expects every part to carry a character.
    static std::shared_ptr<HttpTransfer> Post(const std::string& url, std::vector<HttpFormPart> form);
    // True for http://127.x.x.x, http://localhost and http://[::1] (any port), and for any https address.
    static bool AddressAllowed(const std::string& url);
    // A transfer in which no byte moves for this long fails as a lost connection (60 s; tests shorten
    // it; 0 or less goes back to 60). Applies to transfers started afterwards.
    static void SetStallSeconds(long seconds);
    // Ends the worker (transfers in flight fail); the next Post starts it again.
    static void Shutdown();
};
