/*
 * Computes digests with libcrypto's one-shot EVP_Digest and spells them in hexadecimal. The text
 * overload and both HashHex variants end in the byte-span Hash, so failures are detected and
 * thrown in one place.
 */
#include "platform/format/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Sha256::Digest Sha256::Hash(std::span<const std::uint8_t> bytes) {
    Digest digest{};
    unsigned int size = 0;
    // An empty span may carry a null pointer; give libcrypto a real one.
    static constexpr std::uint8_t kNothing = 0;
    const void* data = bytes.empty() ? &kNothing : bytes.data();
    if (EVP_Digest(data, bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != kDigestSize) {
        throw std::runtime_error("SHA-256 digest failed in libcrypto");
    }
    return digest;
}

Sha256::Digest Sha256::Hash(std::string_view text) {
    // Building the span explicitly selects the byte overload; char data may be read as unsigned
    // bytes without a copy.
    return Hash(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size()));
}

std::string Sha256::HashHex(std::string_view text) {
    return ToHex(Hash(text));
}

std::string Sha256::HashHex(std::span<const std::uint8_t> bytes) {
    return ToHex(Hash(bytes));
}

std::string Sha256::ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // The high half comes first, so 0x0F becomes "0f".
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

}  // namespace engine
