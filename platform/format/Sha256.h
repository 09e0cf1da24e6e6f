#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// SHA-256 digests through OpenSSL's libcrypto.
class Sha256 {
public:
    static constexpr std::size_t kDigestSize = 32;
    using Digest = std::array<std::uint8_t, kDigestSize>;

    /// Digest of the bytes. Throws std::runtime_error only if libcrypto itself fails.
    static Digest Hash(std::span<const std::uint8_t> bytes);
    /// Digest of the bytes of a text (UTF-8 as stored).
    static Digest Hash(std::string_view text);

    /// 64 lower-case hexadecimal digits of the digest of a text.
    static std::string HashHex(std::string_view text);
    static std::string HashHex(std::span<const std::uint8_t> bytes);

    /// Two lower-case hexadecimal digits per byte, in byte order.
    static std::string ToHex(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
