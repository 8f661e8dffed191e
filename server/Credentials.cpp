// Credentials: libsodium for hashing and randomness.
#include "Credentials.h"

#include <sodium.h>

#include <stdexcept>

namespace service {
namespace {

// Hashes and checks passwords with libsodium and makes random tokens and passwords. Both password
// methods take a place in slots_ around the costly call, so extra callers wait there. The static
// methods need no object; those that draw random bytes therefore start libsodium themselves.
constexpr size_t kTokenBytes = 32;
constexpr int kResetPasswordLength = 12;  // characters

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        s[2 * i] = digits[p[i] >> 4];
        s[2 * i + 1] = digits[p[i] & 15];
    }
    return s;
}

struct SodiumInit {
    SodiumInit() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    }
};
// The static is built once even when threads race here; if its constructor throws, the next call
// tries again.
void EnsureSodium() {
    static SodiumInit once;
}

}  // namespace

// Held within 1 to 64: with 0 the first acquire would block forever, and 64 is the semaphore's
// declared maximum.
Credentials::Credentials(int workers) : slots_(workers < 1 ? 1 : workers > 64 ? 64 : workers) {
    EnsureSodium();
}

std::string Credentials::HashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    slots_.acquire();
    int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    slots_.release();
    return rc == 0 ? std::string(out) : std::string();
}

bool Credentials::VerifyPassword(const std::string& hash, const std::string& password) {
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    slots_.acquire();
    int rc = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size());
    slots_.release();
    return rc == 0;
}

std::string Credentials::NewToken() {
    EnsureSodium();
    unsigned char b[kTokenBytes];
    randombytes_buf(b, sizeof b);
    return Hex(b, sizeof b);
}

// Hashes the token's text as given, not the bytes its digits encode, so a change of letter case
// gives another hash.
std::string Credentials::TokenHash(const std::string& token) {
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return Hex(h, sizeof h);
}

std::string Credentials::NewPassword() {
    EnsureSodium();
    static const std::string alphabet = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string p;
    // randombytes_uniform picks evenly among the 55 characters, where a plain remainder would
    // favour some.
    for (int i = 0; i < kResetPasswordLength; ++i)
        p += alphabet[randombytes_uniform(uint32_t(alphabet.size()))];
    return p;
}

}  // namespace service
