/*
 * Checks Sha256 against published digests and checks its hex output separately. Text and
 * byte-vector inputs must agree, since both are hashed as plain bytes, and HashHex must equal Hash
 * followed by ToHex.
 */
#include "platform/format/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// FIPS 180-2 test vectors.
TEST(Sha256Test, StandardVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // The 56-byte message leaves no room in its 64-byte block for the padding marker and 8-byte
    // length, so a second block is needed. A million bytes fill exactly 15625 blocks, leaving the
    // padding a block to itself.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // Shortened so a failure in the last case doesn't print a million characters.
        SCOPED_TRACE(c.input.substr(0, 16));
        EXPECT_EQ(Sha256::HashHex(c.input), c.hex);
        const std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
        EXPECT_EQ(Sha256::HashHex(bytes), c.hex);
    }
}

TEST(Sha256Test, DigestBytesMatchTheHexInOrder) {
    const Sha256::Digest digest = Sha256::Hash("abc");
    EXPECT_EQ(digest.front(), 0xba);
    EXPECT_EQ(digest.back(), 0xad);
    EXPECT_EQ(Sha256::ToHex(digest), Sha256::HashHex("abc"));
}

TEST(Sha256Test, HexIsLowerCaseTwoDigitsPerByte) {
    // 00 and 0f would lose their leading zero if bytes were printed without padding.
    const std::vector<std::uint8_t> bytes = {0x00, 0x0f, 0xa0, 0xff, 0x5c};
    EXPECT_EQ(Sha256::ToHex(bytes), "000fa0ff5c");
    EXPECT_EQ(Sha256::ToHex({}), "");
}

// The text is hashed as its bytes: no terminator, embedded NULs included.
TEST(Sha256Test, TextWithEmbeddedNulIsHashedWhole) {
    // The explicit length keeps the NUL and the b; a bare literal would give just "a".
    const std::string text("a\0b", 3);
    EXPECT_NE(Sha256::HashHex(text), Sha256::HashHex("a"));
    const std::vector<std::uint8_t> bytes = {'a', 0, 'b'};
    EXPECT_EQ(Sha256::HashHex(text), Sha256::HashHex(bytes));
}

}  // namespace
}  // namespace engine
