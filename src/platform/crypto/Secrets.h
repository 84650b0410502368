// Passwords, tokens and one-time codes, over libsodium: a password is kept only as a slow
// salted hash (crypto_pwhash's text form, which carries its own salt and costs), a token
// or code only as a fast hash of it (a token is random enough that a slow hash adds
// nothing), and random texts come from the system's source. Nothing here logs or keeps a
// secret. Thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Secrets {
public:
    // The costs of a password hash: interactive by default (about a tenth of a second and
    // 64 MiB); the tests and benchmarks may choose the lowest ones.
    struct Costs {
        unsigned long long operations;
        size_t memory;
        static Costs interactive();
        static Costs lowest();
    };

    // The text to store (IOError when the hash cannot be made, for want of memory).
    static std::string hashPassword(std::string_view password, const Costs& costs);
    // Whether the password matches a stored text; false for a text that is no hash.
    static bool verifyPassword(std::string_view password, const std::string& stored);
    // `bytes` random bytes as lower-case hexadecimal.
    static std::string randomHex(size_t bytes);
    // A random number of `digits` decimal digits, leading zeros kept.
    static std::string randomDigits(int digits);
    // A fixed-size hash (BLAKE2b, 32 bytes) as hexadecimal: how tokens and codes are kept.
    static std::string hashToken(std::string_view token);
    // Compares in a time that does not depend on where the texts differ.
    static bool equal(std::string_view a, std::string_view b);
};

} // namespace platform
