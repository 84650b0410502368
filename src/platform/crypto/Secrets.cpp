// Secrets over libsodium: see Secrets.h.
#include "platform/crypto/Secrets.h"

#include "platform/Errors.h"

#include <sodium.h>

#include <vector>

namespace platform {

namespace {

void ready() {
    // sodium_init is safe to call again and from several threads; -1 only when the
    // system's random source cannot be had.
    static const int status = sodium_init();
    if (status < 0) throw IOError("libsodium: sem fonte de números aleatórios");
}

std::string hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a closing NUL, hence the extra character, removed afterwards: 32
    // bytes need 65 and give a text of 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

} // namespace

Secrets::Costs Secrets::Costs::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Secrets::Costs Secrets::Costs::lowest() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string Secrets::hashPassword(std::string_view password, const Costs& costs) {
    ready();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), costs.operations, costs.memory) !=
        0)
        throw IOError("libsodium: memória insuficiente para o hash da senha");
    // The hash is NUL-terminated inside the fixed buffer, so the returned text ends at the NUL,
    // not at the buffer's full size.
    return out;
}

bool Secrets::verifyPassword(std::string_view password, const std::string& stored) {
    ready();
    // crypto_pwhash_STRBYTES counts the closing NUL, so a stored text of that length or more
    // cannot be a hash.
    if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    // Salt and costs are read from the stored text, so hashes made with other costs still verify.
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string Secrets::randomHex(size_t bytes) {
    ready();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return hex(buffer.data(), buffer.size());
}

std::string Secrets::randomDigits(int digits) {
    ready();
    std::string out;
    // randombytes_uniform gives each digit the same chance, which a plain remainder of a random
    // byte would not. A count of 0 or less gives an empty text.
    for (int i = 0; i < digits; ++i)
        out += static_cast<char>('0' + randombytes_uniform(10));
    return out;
}

std::string Secrets::hashToken(std::string_view token) {
    ready();
    unsigned char out[32];
    // No key and no salt: the same token gives the same hash, so a stored hash can be found or
    // compared again.
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return hex(out, sizeof out);
}

bool Secrets::equal(std::string_view a, std::string_view b) {
    // sodium_memcmp takes one length for both texts, so different lengths must be answered first.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace platform
