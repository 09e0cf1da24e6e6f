#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/format/NrbfRecord.h"

namespace engine {

/// Reads an [MS-NRBF] stream whose root object is one class record with primitive, string and
/// object members: SerializationHeaderRecord, BinaryLibrary records, ClassWithMembersAndTypes
/// and its values (bare primitives, BinaryObjectString, ObjectNull, MemberReference,
/// MemberPrimitiveTyped), then further BinaryObjectString or BinaryLibrary records, MessageEnd.
/// References may point to strings before or after the member that uses them; they come back
/// as the text itself. Bytes after MessageEnd are ignored, as .NET's reader does.
///
/// Built for bytes from disk or the network: every length and count is checked against the
/// bytes that remain before anything is allocated, nothing recurses, and every malformed
/// stream is an error, never a crash.
class NrbfReader {
public:
    /// The root class record, or nothing with *error (when given) set to what was wrong and
    /// where. A stream is accepted only as a whole: there are no partial records.
    static std::optional<NrbfClassRecord> ReadSingleClassRecord(std::span<const std::uint8_t> bytes,
                                                                std::string* error = nullptr);
};

}  // namespace engine
