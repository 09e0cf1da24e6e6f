#pragma once

// Value model of one [MS-NRBF] class record: what NrbfWriter writes and NrbfReader returns.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// RecordTypeEnumeration values this code knows by name.
enum class NrbfRecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// BinaryTypeEnumeration: how a member's value is laid out. Only Primitive, String and Object
/// are read and written here.
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// PrimitiveTypeEnumeration. Char, Decimal, TimeSpan and DateTime are not supported.
enum class NrbfPrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// The null object reference (an absent text).
struct NrbfNull {
    bool operator==(const NrbfNull&) const = default;
};

/// A member value. Each C++ alternative stands for exactly one primitive type, so the value
/// alone decides how it is encoded: bool Boolean, uint8_t Byte, int8_t SByte, int16_t Int16,
/// uint16_t UInt16, int32_t Int32, uint32_t UInt32, int64_t Int64, uint64_t UInt64,
/// float Single, double Double; std::string is a UTF-8 text, NrbfNull a null reference.
using NrbfValue = std::variant<NrbfNull, bool, std::uint8_t, std::int8_t, std::int16_t,
                               std::uint16_t, std::int32_t, std::uint32_t, std::int64_t,
                               std::uint64_t, float, double, std::string>;

/// The primitive type of a value, or nothing for texts and nulls.
std::optional<NrbfPrimitiveType> NrbfPrimitiveTypeOf(const NrbfValue& value);

/// The binary type a value is written with when the member does not ask for Object.
NrbfBinaryType NrbfBinaryTypeOf(const NrbfValue& value);

/// One member of a class record.
struct NrbfMember {
    std::string name;
    /// Primitive, String or Object. Object members carry their value as a record of its own
    /// (MemberPrimitiveTyped, BinaryObjectString or ObjectNull) instead of bare bytes.
    NrbfBinaryType binaryType = NrbfBinaryType::Primitive;
    NrbfValue value;

    bool operator==(const NrbfMember&) const = default;
};

/// A class record with its library: the root object of a stream.
struct NrbfClassRecord {
    std::string className;
    std::string libraryName;
    std::vector<NrbfMember> members;

    /// The first member of that name, or null.
    const NrbfMember* FindMember(std::string_view name) const;

    bool operator==(const NrbfClassRecord&) const = default;
};

}  // namespace engine
