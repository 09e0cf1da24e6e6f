/*
 * Encodes one class record as an NRBF stream in a layout NrbfReader accepts. The Add methods
 * collect members in call order, and ToBytes hands the collected record to Write, which takes any
 * record. Names, binary types, primitive types and values go out in separate passes over the same
 * member order, because a reader pairs them by position. The type held by each value decides its
 * encoding, except that an Object member keeps its Object marking.
 */
#include "platform/format/NrbfWriter.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

// Written in both the header and the class record; the reader rejects a stream where the two
// differ.
constexpr std::int32_t kRootObjectId = 1;
constexpr std::int32_t kLibraryId = 2;
// Strings count up from here, which keeps their ids clear of the root's 1 and the library's 2.
constexpr std::int32_t kFirstStringId = 3;

void AppendByte(std::vector<std::uint8_t>& out, std::uint8_t value) {
    out.push_back(value);
}

// Emits the lowest byte first on any host: a 32-bit 300 becomes 2C 01 00 00.
template <typename Unsigned>
void AppendLittleEndian(std::vector<std::uint8_t>& out, Unsigned value) {
    static_assert(std::is_unsigned_v<Unsigned>);
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    AppendLittleEndian(out, static_cast<std::uint32_t>(value));
}

void AppendRecordType(std::vector<std::uint8_t>& out, NrbfRecordType type) {
    AppendByte(out, static_cast<std::uint8_t>(type));
}

// The bare bytes of a primitive value; nothing for texts and nulls.
void AppendPrimitive(std::vector<std::uint8_t>& out, const NrbfValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // bool has to be handled before the integral branch: it is an integral type too, but
            // std::make_unsigned_t does not accept it.
            if constexpr (std::is_same_v<T, bool>) {
                AppendByte(out, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, float>) {
                AppendLittleEndian(out, std::bit_cast<std::uint32_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                AppendLittleEndian(out, std::bit_cast<std::uint64_t>(v));
            } else if constexpr (std::is_integral_v<T>) {
                // The cast keeps the width and bits, so an int16_t of -2 is written as FE FF.
                AppendLittleEndian(out, static_cast<std::make_unsigned_t<T>>(v));
            }
        },
        value);
}

// Honours the stored binary type only when it is Object. Otherwise the value decides, so a member
// marked Primitive that holds a text is still written as String.
NrbfBinaryType WireBinaryType(const NrbfMember& member) {
    return member.binaryType == NrbfBinaryType::Object ? NrbfBinaryType::Object
                                                       : NrbfBinaryTypeOf(member.value);
}

}  // namespace

NrbfWriter::NrbfWriter(std::string className, std::string libraryName) {
    record_.className = std::move(className);
    record_.libraryName = std::move(libraryName);
}

NrbfWriter& NrbfWriter::Add(std::string name, NrbfValue value) {
    // Must be computed before the value is moved from in the next statement.
    const NrbfBinaryType type = NrbfBinaryTypeOf(value);
    record_.members.push_back({std::move(name), type, std::move(value)});
    return *this;
}

NrbfWriter& NrbfWriter::AddInt32(std::string name, std::int32_t value) {
    return Add(std::move(name), NrbfValue{value});
}

NrbfWriter& NrbfWriter::AddInt64(std::string name, std::int64_t value) {
    return Add(std::move(name), NrbfValue{value});
}

// An absent value becomes a null record, while an empty string stays a string record of length 0.
NrbfWriter& NrbfWriter::AddString(std::string name, std::optional<std::string> value) {
    NrbfValue v = value ? NrbfValue{std::move(*value)} : NrbfValue{NrbfNull{}};
    return Add(std::move(name), std::move(v));
}

// Keeps the Object marking whatever the value is, so a primitive is written with its own record
// and type byte.
NrbfWriter& NrbfWriter::AddObject(std::string name, NrbfValue value) {
    record_.members.push_back({std::move(name), NrbfBinaryType::Object, std::move(value)});
    return *this;
}

std::vector<std::uint8_t> NrbfWriter::ToBytes() const {
    return Write(record_);
}

void NrbfWriter::AppendLengthPrefixedString(std::vector<std::uint8_t>& out, std::string_view text) {
    // The length counts bytes, not characters. The limit keeps the prefix within the five bytes
    // and 31 bits that the reader accepts.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("NRBF string longer than 2^31 - 1 bytes");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    // Writes 7 bits at a time with the high bit meaning that more follow: 300 gives AC, then 02.
    // Lengths below 128 skip the loop and take one byte.
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfClassRecord& record) {
    std::vector<std::uint8_t> out;

    // SerializationHeaderRecord: RootId, HeaderId, MajorVersion, MinorVersion.
    AppendRecordType(out, NrbfRecordType::SerializedStreamHeader);
    AppendInt32(out, kRootObjectId);
    AppendInt32(out, -1);
    // Version 1.0 is the only one ReadHeader accepts.
    AppendInt32(out, 1);
    AppendInt32(out, 0);

    AppendRecordType(out, NrbfRecordType::BinaryLibrary);
    AppendInt32(out, kLibraryId);
    AppendLengthPrefixedString(out, record.libraryName);

    // ClassWithMembersAndTypes: ClassInfo, MemberTypeInfo, LibraryId.
    AppendRecordType(out, NrbfRecordType::ClassWithMembersAndTypes);
    AppendInt32(out, kRootObjectId);
    AppendLengthPrefixedString(out, record.className);
    // Guards the narrowing cast of the count below.
    if (record.members.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("NRBF class with more than 2^31 - 1 members");
    }
    AppendInt32(out, static_cast<std::int32_t>(record.members.size()));
    for (const NrbfMember& member : record.members) {
        AppendLengthPrefixedString(out, member.name);
    }
    for (const NrbfMember& member : record.members) {
        AppendByte(out, static_cast<std::uint8_t>(WireBinaryType(member)));
    }
    for (const NrbfMember& member : record.members) {
        // Dereferencing is valid here, because WireBinaryType yields Primitive only for values
        // that have a primitive type. Other members add no byte to this block.
        if (WireBinaryType(member) == NrbfBinaryType::Primitive) {
            AppendByte(out, static_cast<std::uint8_t>(*NrbfPrimitiveTypeOf(member.value)));
        }
    }
    AppendInt32(out, kLibraryId);

    // Each text gets a fresh id, even if it equals an earlier one; no MemberReference is ever
    // written.
    std::int32_t nextStringId = kFirstStringId;
    for (const NrbfMember& member : record.members) {
        const NrbfBinaryType type = WireBinaryType(member);
        if (const auto* text = std::get_if<std::string>(&member.value)) {
            AppendRecordType(out, NrbfRecordType::BinaryObjectString);
            AppendInt32(out, nextStringId++);
            AppendLengthPrefixedString(out, *text);
        } else if (std::holds_alternative<NrbfNull>(member.value)) {
            AppendRecordType(out, NrbfRecordType::ObjectNull);
        } else if (type == NrbfBinaryType::Object) {
            // Texts and nulls were handled above, so the value is a primitive and its type is
            // present.
            AppendRecordType(out, NrbfRecordType::MemberPrimitiveTyped);
            AppendByte(out, static_cast<std::uint8_t>(*NrbfPrimitiveTypeOf(member.value)));
            AppendPrimitive(out, member.value);
        } else {
            // No type byte is needed, since the primitive type block has already announced it.
            AppendPrimitive(out, member.value);
        }
    }

    // Required even when nothing follows the class, as the reader treats a stream that stops
    // before it as cut short.
    AppendRecordType(out, NrbfRecordType::MessageEnd);
    return out;
}

}  // namespace engine
