// Credentials: argon2id password hashes on a bounded pool, and sign-in tokens kept only as hashes.
#pragma once
#include <semaphore>
#include <string>

namespace service {

class Credentials {
public:
    // At most `workers` hashes run at once: each takes about 64 MiB and tens of milliseconds.
    explicit Credentials(int workers);
    // "$argon2id$..." (libsodium's string form, salt and parameters inside); empty when out of memory.
    std::string HashPassword(const std::string& password);
    bool VerifyPassword(const std::string& hash, const std::string& password);
    // 32 random bytes as 64 hexadecimal digits: what the client keeps.
    static std::string NewToken();
    // What the service keeps: the SHA-256 of the token, in hexadecimal.
    static std::string TokenHash(const std::string& token);
    // A readable new password for a reset (letters and digits, no look-alikes).
    static std::string NewPassword();

private:
    std::counting_semaphore<64> slots_;
};

}  // namespace service
