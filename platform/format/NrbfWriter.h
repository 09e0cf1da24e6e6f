#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format/NrbfRecord.h"

namespace engine {

/// Writes one class record as a complete [MS-NRBF] stream:
///   SerializationHeaderRecord (root 1), BinaryLibrary (id 2), ClassWithMembersAndTypes (id 1)
///   with member names and types, the member values in member order, MessageEnd.
/// Primitive members are written bare and little-endian; each text is its own
/// BinaryObjectString with object ids counting on from 3; an absent text is ObjectNull.
/// Equal texts are not shared through MemberReference: every text gets its own record.
class NrbfWriter {
public:
    NrbfWriter(std::string className, std::string libraryName);

    /// Appends a member whose binary type follows from the value: primitives are Primitive,
    /// texts and nulls are String.
    NrbfWriter& Add(std::string name, NrbfValue value);
    NrbfWriter& AddInt32(std::string name, std::int32_t value);
    NrbfWriter& AddInt64(std::string name, std::int64_t value);
    /// An absent text (nullopt) is written as ObjectNull.
    NrbfWriter& AddString(std::string name, std::optional<std::string> value);
    /// Appends an Object-typed member: its value is written as a record of its own.
    NrbfWriter& AddObject(std::string name, NrbfValue value);

    /// The record built so far.
    const NrbfClassRecord& Record() const { return record_; }

    /// The complete stream.
    std::vector<std::uint8_t> ToBytes() const;

    /// Writes a record. Members marked Object stay Object; every other member takes its
    /// binary type from its value, so a record read by NrbfReader writes back unchanged.
    static std::vector<std::uint8_t> Write(const NrbfClassRecord& record);

    /// Appends a length-prefixed string: the byte count as a 7-bit variable-length integer
    /// (1 to 5 bytes), then the bytes. Throws std::length_error past 2^31 - 1 bytes.
    static void AppendLengthPrefixedString(std::vector<std::uint8_t>& out, std::string_view text);

private:
    NrbfClassRecord record_;
};

}  // namespace engine
