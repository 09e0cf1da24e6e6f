/*
 * Appends raw NRBF records to a byte vector through chained calls, so a test can state a stream
 * piece by piece. The methods that write records put out a type byte and then their fields through
 * Byte, Int32 and String. Nothing checks order, ids or counts: the caller must write header,
 * libraries, class, member values and end in the sequence wanted, which is also how deliberately
 * odd streams are made. Bytes returns what has been gathered so far.
 */
#pragma once

// Hand-assembles NRBF byte streams for the reader tests, including ones the writer never makes
// (references, odd length prefixes, wrong ids).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format/NrbfWriter.h"

namespace engine::test {

/// Bytes from text such as "00 01 FF"; spaces are ignored.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // Holds the first digit of a pair, or -1 when none is waiting. For "AC", A is stored as 10,
    // then C makes 10 << 4 | 12 = 0xAC.
    int high = -1;
    for (const char c : text) {
        int nibble = -1;
        if (c >= '0' && c <= '9') nibble = c - '0';
        if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
        // Any character that is not a hex digit is skipped, not just spaces. Digits should come in
        // pairs, since an unpaired last digit yields no byte.
        if (nibble < 0) continue;
        if (high < 0) {
            high = nibble;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | nibble));
            high = -1;
        }
    }
    return bytes;
}

class NrbfStreamBuilder {
public:
    NrbfStreamBuilder& Byte(std::uint8_t b) {
        bytes_.push_back(b);
        return *this;
    }
    NrbfStreamBuilder& Raw(const std::vector<std::uint8_t>& raw) {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    NrbfStreamBuilder& Int32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Low byte first, whatever the host's byte order. The unsigned cast makes the shift of
            // a negative value a plain bit shift, so -2 gives FE FF FF FF.
            bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    NrbfStreamBuilder& String(std::string_view text) {
        // Shares the writer's own encoder, so comparing builder output with writer output can't
        // reveal a wrong prefix. NrbfWriterTest checks that encoder against literal bytes instead.
        NrbfWriter::AppendLengthPrefixedString(bytes_, text);
        return *this;
    }
    NrbfStreamBuilder& Header(std::int32_t rootId = 1, std::int32_t major = 1,
                              std::int32_t minor = 0) {
        // Seventeen bytes: the type byte and four integers. The -1 is the fixed header id, seen as
        // FF FF FF FF.
        return Byte(0).Int32(rootId).Int32(-1).Int32(major).Int32(minor);
    }
    NrbfStreamBuilder& Library(std::int32_t id, std::string_view name) {
        return Byte(12).Int32(id).String(name);
    }
    /// ClassWithMembersAndTypes up to and including its LibraryId. `primitiveTypes` lists the
    /// additional-info bytes, one per Primitive member.
    NrbfStreamBuilder& Class(std::int32_t id, std::string_view name,
                             std::initializer_list<std::string_view> members,
                             std::initializer_list<std::uint8_t> binaryTypes,
                             std::initializer_list<std::uint8_t> primitiveTypes,
                             std::int32_t libraryId = 2) {
        // The member count is taken from the names alone; the two type lists are written as given
        // and must be kept in step by the caller. Member values are not part of this call and have
        // to follow it.
        Byte(5).Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
        for (const std::string_view member : members) String(member);
        for (const std::uint8_t type : binaryTypes) Byte(type);
        for (const std::uint8_t type : primitiveTypes) Byte(type);
        return Int32(libraryId);
    }
    NrbfStreamBuilder& ObjectString(std::int32_t id, std::string_view text) {
        return Byte(6).Int32(id).String(text);
    }
    NrbfStreamBuilder& Reference(std::int32_t id) { return Byte(9).Int32(id); }
    NrbfStreamBuilder& Null() { return Byte(10); }
    NrbfStreamBuilder& End() { return Byte(11); }

    // Refers to the builder's own buffer. Chains on a temporary builder must copy it within the
    // same expression, as initialising a vector does.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::test
