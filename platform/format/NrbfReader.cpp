/*
 * Decodes a byte span into one class record in a single forward pass over a shared cursor, pos_.
 * Parser::Run checks the header, collects libraries until the root class appears, reads that class
 * with its member values, then takes trailing strings and libraries up to the end record.
 * References met on the way are queued and filled in last, because their target string may come
 * later in the stream. The first failure stores its message in error_ and travels up as false,
 * which Run turns into an empty result.
 */
#include "platform/format/NrbfReader.h"

#include <fmt/format.h>

#include <bit>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Smallest wire size of one member in ClassInfo + MemberTypeInfo: a one-byte name length and
// a binary-type byte. Bounds a member count before anything is reserved for it.
constexpr std::size_t kMinBytesPerMember = 2;

// The accepted codes match the cases of ReadPrimitive; a code added here alone would pass the type
// checks and then fail when its value is read. The enum has uint8_t as its underlying type, so
// casting an unknown wire byte is well defined and lands in the default branch.
bool IsSupportedPrimitive(std::uint8_t code) {
    switch (static_cast<NrbfPrimitiveType>(code)) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Single:
        case NrbfPrimitiveType::Double:
            return true;
        default:
            return false;
    }
}

// Holds the state of one parse. Nothing resets the position, ids or pending references, so an
// instance serves a single Run call. The input is borrowed, not copied, and must stay alive while
// the parser works.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<NrbfClassRecord> Run();
    const std::string& Error() const { return error_; }

private:
    // A member whose value is still to be looked up. The offset is that of the reference's record
    // type byte, so an error found after the end record still points at the reference itself.
    struct PendingReference {
        std::size_t memberIndex;
        std::int32_t id;
        std::size_t offset;
    };

    // The constant false result lets a bool method report and leave in one statement. Callers stop
    // at the first failure, which keeps a later message from replacing the first.
    bool Fail(std::size_t offset, std::string_view message) {
        error_ = fmt::format("NRBF: {} at offset {}", message, offset);
        return false;
    }

    // Cannot wrap below zero, because pos_ moves only after a check that the bytes are there.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // Compares the count with the bytes left instead of computing pos_ + count, which could
    // overflow for a huge count. The position does not move.
    bool Need(std::size_t count, std::string_view what) {
        if (Remaining() >= count) return true;
        return Fail(pos_, fmt::format("stream ends inside {} ({} bytes needed, {} left)", what,
                                      count, Remaining()));
    }

    bool ReadByte(std::uint8_t& out, std::string_view what) {
        if (!Need(1, what)) return false;
        out = bytes_[pos_++];
        return true;
    }

    // Builds the value by shifting, so neither host byte order nor alignment matters: 2C 01 00 00
    // becomes 0x12C, or 300. On failure neither out nor the position changes.
    template <typename Unsigned>
    bool ReadLittleEndian(Unsigned& out, std::string_view what) {
        static_assert(std::is_unsigned_v<Unsigned>);
        if (!Need(sizeof(Unsigned), what)) return false;
        Unsigned value = 0;
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
            // The inner cast widens the byte before the shift; without it a 64-bit read would
            // shift an int by 32 or more bits, which is undefined. The outer cast narrows the
            // result again after integer promotion.
            value |= static_cast<Unsigned>(static_cast<Unsigned>(bytes_[pos_ + i]) << (8 * i));
        }
        pos_ += sizeof(Unsigned);
        out = value;
        return true;
    }

    // Keeps the bit pattern, so FF FF FF FF reads as -1. Callers that need a non-negative number
    // must check for it themselves.
    bool ReadInt32(std::int32_t& out, std::string_view what) {
        std::uint32_t raw = 0;
        if (!ReadLittleEndian(raw, what)) return false;
        out = static_cast<std::int32_t>(raw);
        return true;
    }

    // LengthPrefixedString: 1 to 5 bytes of 7-bit groups, low group first; in a fifth byte
    // only the low 3 bits may be set, so the length stays within 0 .. 2^31 - 1.
    bool ReadString(std::string_view& out, std::string_view what) {
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        // Needs no end condition: the fifth byte, at i == 4, either ends the loop or fails.
        for (int i = 0;; ++i) {
            if (Remaining() == 0) {
                return Fail(pos_, fmt::format("stream ends inside the length of {}", what));
            }
            const std::uint8_t b = bytes_[pos_++];
            if (i == 4) {
                // The mask also covers the continuation bit, so a sixth byte is never read.
                if ((b & 0xF8) != 0) {
                    return Fail(start, fmt::format("invalid 5-byte length prefix of {}", what));
                }
                length |= static_cast<std::uint32_t>(b) << 28;
                break;
            }
            // For AC 02 the first byte gives 0x2C = 44 and the second 2 << 7 = 256, so the length
            // is 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // The position is already past the prefix, so the length is compared with the bytes
        // available for the text alone. This must come before the view is formed.
        if (length > Remaining()) {
            return Fail(start, fmt::format("length {} of {} exceeds the {} bytes left", length,
                                           what, Remaining()));
        }
        // The view points into the input; the text is copied only where a caller stores it in a
        // std::string.
        out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    // Copying variant for names that end up in the record or the library table and so must not
    // depend on the input buffer.
    bool ReadString(std::string& out, std::string_view what) {
        std::string_view view;
        if (!ReadString(view, what)) return false;
        out.assign(view);
        return true;
    }

    // An unsupported code is still left in out, so the caller has to go by the return value.
    bool ReadPrimitiveType(std::uint8_t& out, std::string_view what) {
        const std::size_t start = pos_;
        if (!ReadByte(out, what)) return false;
        if (!IsSupportedPrimitive(out)) {
            return Fail(start, fmt::format("unsupported primitive type {} in {}", out, what));
        }
        return true;
    }

    bool ReadPrimitive(std::uint8_t type, NrbfValue& out, std::string_view what);
    bool ReadHeader();
    bool ReadLibrary();
    bool ReadObjectString(std::string_view& text);
    bool RegisterObject(std::int32_t id, std::size_t offset);
    bool ReadClass(NrbfClassRecord& record);
    bool ReadMemberValue(NrbfClassRecord& record, std::size_t index, std::uint8_t primitive);
    bool ResolveReferences(NrbfClassRecord& record);

    std::span<const std::uint8_t> bytes_;
    // Offset of the next unread byte; it only moves forward.
    std::size_t pos_ = 0;
    std::string error_;
    // Taken from the header; ReadClass requires the class record to carry the same id.
    std::int32_t rootId_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Ids of the strings and the root class. Library ids are tracked separately, so a library and
    // an object may share a number.
    std::unordered_set<std::int32_t> objectIds_;
    // Texts by object id, as views into bytes_, so a string that nothing refers to costs no copy
    // here.
    std::unordered_map<std::int32_t, std::string_view> strings_;
    std::vector<PendingReference> references_;
};

// The static type of the assigned expression selects the variant alternative, so the casts below
// decide the type as well as the value. The byte FF becomes 255 as Byte and -1 as SByte.
bool Parser::ReadPrimitive(std::uint8_t type, NrbfValue& out, std::string_view what) {
    switch (static_cast<NrbfPrimitiveType>(type)) {
        case NrbfPrimitiveType::Boolean: {
            std::uint8_t v = 0;
            if (!ReadByte(v, what)) return false;
            // Any nonzero byte counts as true, and the comparison yields the bool that selects the
            // Boolean alternative.
            out = v != 0;
            return true;
        }
        case NrbfPrimitiveType::Byte: {
            std::uint8_t v = 0;
            if (!ReadByte(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::SByte: {
            std::uint8_t v = 0;
            if (!ReadByte(v, what)) return false;
            out = static_cast<std::int8_t>(v);
            return true;
        }
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16: {
            std::uint16_t v = 0;
            if (!ReadLittleEndian(v, what)) return false;
            if (type == static_cast<std::uint8_t>(NrbfPrimitiveType::Int16)) {
                // FE FF is 0xFFFE: -2 through this cast, 65534 in the UInt16 branch.
                out = static_cast<std::int16_t>(v);
            } else {
                out = v;
            }
            return true;
        }
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single: {
            std::uint32_t v = 0;
            if (!ReadLittleEndian(v, what)) return false;
            if (type == static_cast<std::uint8_t>(NrbfPrimitiveType::Int32)) {
                out = static_cast<std::int32_t>(v);
            } else if (type == static_cast<std::uint8_t>(NrbfPrimitiveType::UInt32)) {
                out = v;
            } else {
                // Reuses the 32 bits as they are: 00 00 80 3F gives 0x3F800000, which is 1.0f. A
                // static_cast would convert the integer's numeric value instead.
                out = std::bit_cast<float>(v);
            }
            return true;
        }
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double: {
            std::uint64_t v = 0;
            if (!ReadLittleEndian(v, what)) return false;
            if (type == static_cast<std::uint8_t>(NrbfPrimitiveType::Int64)) {
                out = static_cast<std::int64_t>(v);
            } else if (type == static_cast<std::uint8_t>(NrbfPrimitiveType::UInt64)) {
                out = v;
            } else {
                out = std::bit_cast<double>(v);
            }
            return true;
        }
        default:
            // Callers check the type first; this keeps a bad table from reading garbage.
            return Fail(pos_, fmt::format("unsupported primitive type {}", type));
    }
}

// Consumes 17 bytes: the record type and four Int32 fields. HeaderId is read only to step over it;
// RootId is kept for ReadClass.
bool Parser::ReadHeader() {
    std::uint8_t type = 0;
    if (!ReadByte(type, "the stream header")) return false;
    if (type != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
        return Fail(0, fmt::format("stream starts with record type {}, not a header", type));
    }
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!ReadInt32(rootId_, "the header's RootId") ||
        !ReadInt32(headerId, "the header's HeaderId") ||
        !ReadInt32(major, "the header's MajorVersion")) {
        return false;
    }
    const std::size_t minorAt = pos_;
    if (!ReadInt32(minor, "the header's MinorVersion")) return false;
    if (major != 1 || minor != 0) {
        // The major version occupies the four bytes before the minor one, so the error points at
        // the start of the version pair.
        return Fail(minorAt - 4, fmt::format("unsupported format version {}.{}", major, minor));
    }
    return true;
}

bool Parser::ReadLibrary() {
    const std::size_t start = pos_;
    std::int32_t id = 0;
    std::string name;
    if (!ReadInt32(id, "a BinaryLibrary's LibraryId") || !ReadString(name, "a library name")) {
        return false;
    }
    // emplace leaves an existing entry alone and reports false, which makes the insertion itself
    // the duplicate check.
    if (!libraries_.emplace(id, std::move(name)).second) {
        return Fail(start, fmt::format("library id {} defined twice", id));
    }
    return true;
}

// Keeps object ids unique across strings and the root class, so a reference can have only one
// target.
bool Parser::RegisterObject(std::int32_t id, std::size_t offset) {
    if (!objectIds_.insert(id).second) {
        return Fail(offset, fmt::format("object id {} defined twice", id));
    }
    return true;
}

// Used both for a string given as a member value and for one that follows the class. The caller
// has already consumed the record type byte.
bool Parser::ReadObjectString(std::string_view& text) {
    const std::size_t start = pos_;
    std::int32_t id = 0;
    if (!ReadInt32(id, "a BinaryObjectString's ObjectId") || !RegisterObject(id, start) ||
        !ReadString(text, "a string value")) {
        return false;
    }
    // Always inserts, since RegisterObject has just rejected any id seen before.
    strings_.emplace(id, text);
    return true;
}

// Reads the parts in their fixed wire order: id, class name, member count, all names, all binary
// types, the primitive types, the library id, then the values. The record is filled along the way,
// so after a failure it is incomplete and Run discards it.
bool Parser::ReadClass(NrbfClassRecord& record) {
    const std::size_t start = pos_;
    std::int32_t objectId = 0;
    if (!ReadInt32(objectId, "the class's ObjectId")) return false;
    if (objectId != rootId_) {
        return Fail(start,
                    fmt::format("class object id {} is not the root id {}", objectId, rootId_));
    }
    if (!RegisterObject(objectId, start) || !ReadString(record.className, "the class name")) {
        return false;
    }

    const std::size_t countAt = pos_;
    std::int32_t memberCount = 0;
    if (!ReadInt32(memberCount, "the member count")) return false;
    if (memberCount < 0) {
        return Fail(countAt, fmt::format("negative member count {}", memberCount));
    }
    const auto count = static_cast<std::size_t>(memberCount);
    // Must run before the resize below, so a tiny stream cannot ask for a huge allocation.
    // Dividing avoids a product that could overflow: with 11 bytes left at most 5 members pass.
    if (count > Remaining() / kMinBytesPerMember) {
        return Fail(countAt, fmt::format("member count {} does not fit in the {} bytes left", count,
                                         Remaining()));
    }

    record.members.resize(count);
    for (NrbfMember& member : record.members) {
        if (!ReadString(member.name, "a member name")) return false;
    }
    for (NrbfMember& member : record.members) {
        const std::size_t at = pos_;
        std::uint8_t type = 0;
        if (!ReadByte(type, "the member binary types")) return false;
        // Only codes 0 to 2 pass, which leaves Primitive as the one type whose extra type byte has
        // to be read below.
        if (type > static_cast<std::uint8_t>(NrbfBinaryType::Object)) {
            return Fail(
                at, fmt::format("unsupported binary type {} of member '{}'", type, member.name));
        }
        member.binaryType = static_cast<NrbfBinaryType>(type);
    }
    // Runs parallel to the members. Entries of String and Object members stay 0, and
    // ReadMemberValue does not look at them.
    std::vector<std::uint8_t> primitives(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (record.members[i].binaryType != NrbfBinaryType::Primitive) continue;
        if (!ReadPrimitiveType(primitives[i], fmt::format("member '{}'", record.members[i].name))) {
            return false;
        }
    }

    const std::size_t libraryAt = pos_;
    std::int32_t libraryId = 0;
    if (!ReadInt32(libraryId, "the class's LibraryId")) return false;
    // The library must have been defined before the class; one that follows the root object comes
    // too late for this lookup.
    const auto library = libraries_.find(libraryId);
    if (library == libraries_.end()) {
        return Fail(libraryAt, fmt::format("class refers to unknown library id {}", libraryId));
    }
    record.libraryName = library->second;

    // Values carry no name or index and are matched to members by position alone, so reading one
    // with the wrong size would shift all that follow.
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadMemberValue(record, i, primitives[i])) return false;
    }
    return true;
}

// A Primitive member has bare bytes of the type announced earlier. A String or Object member
// starts with a record type byte, which decides how the rest is read.
bool Parser::ReadMemberValue(NrbfClassRecord& record, std::size_t index, std::uint8_t primitive) {
    NrbfMember& member = record.members[index];
    const std::string what = fmt::format("the value of member '{}'", member.name);
    if (member.binaryType == NrbfBinaryType::Primitive) {
        return ReadPrimitive(primitive, member.value, what);
    }

    const std::size_t start = pos_;
    std::uint8_t type = 0;
    if (!ReadByte(type, what)) return false;
    switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::BinaryObjectString: {
            std::string_view text;
            if (!ReadObjectString(text)) return false;
            member.value = std::string(text);
            return true;
        }
        case NrbfRecordType::ObjectNull:
            member.value = NrbfNull{};
            return true;
        case NrbfRecordType::MemberReference: {
            std::int32_t id = 0;
            if (!ReadInt32(id, "a MemberReference's IdRef")) return false;
            // The member keeps its default null until ResolveReferences stores the text.
            references_.push_back({index, id, start});
            return true;
        }
        case NrbfRecordType::MemberPrimitiveTyped:
            // Only an Object member may hold a typed primitive, which brings its own type byte.
            // For a String member this breaks out to the failure below.
            if (member.binaryType == NrbfBinaryType::Object) {
                std::uint8_t valueType = 0;
                return ReadPrimitiveType(valueType, what) &&
                       ReadPrimitive(valueType, member.value, what);
            }
            break;
        default:
            break;
    }
    return Fail(start, fmt::format("unexpected record type {} for {}", type, what));
}

// Must run after the end record, when all strings are known. Several references to one id each
// receive their own copy of the text.
bool Parser::ResolveReferences(NrbfClassRecord& record) {
    for (const PendingReference& reference : references_) {
        const auto text = strings_.find(reference.id);
        if (text != strings_.end()) {
            record.members[reference.memberIndex].value = std::string(text->second);
            continue;
        }
        // The root class is the only registered object that is not a string, so this catches a
        // member referring back to the root.
        if (objectIds_.contains(reference.id)) {
            return Fail(
                reference.offset,
                fmt::format("reference to object id {}, which is not a string", reference.id));
        }
        return Fail(reference.offset,
                    fmt::format("reference to unknown object id {}", reference.id));
    }
    return true;
}

// Works in two phases, before and after the root class, each with its own set of allowed record
// types. A second class record is therefore an error.
std::optional<NrbfClassRecord> Parser::Run() {
    if (!ReadHeader()) return std::nullopt;

    NrbfClassRecord record;
    for (;;) {
        const std::size_t at = pos_;
        std::uint8_t type = 0;
        if (!ReadByte(type, "the record before the root object")) return std::nullopt;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            if (!ReadLibrary()) return std::nullopt;
            continue;
        }
        if (type == static_cast<std::uint8_t>(NrbfRecordType::ClassWithMembersAndTypes)) {
            if (!ReadClass(record)) return std::nullopt;
            break;
        }
        Fail(at, fmt::format("record type {} where the root class record was expected", type));
        return std::nullopt;
    }

    // Objects referred to by the root's members may follow it.
    for (;;) {
        const std::size_t at = pos_;
        std::uint8_t type = 0;
        // Running out of bytes here is a failure, so a stream without its end record is rejected
        // even if the class was read in full.
        if (!ReadByte(type, "the records after the root object")) return std::nullopt;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::MessageEnd)) break;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryObjectString)) {
            std::string_view text;
            if (!ReadObjectString(text)) return std::nullopt;
            continue;
        }
        if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            if (!ReadLibrary()) return std::nullopt;
            continue;
        }
        Fail(at, fmt::format("unsupported record type {} after the root object", type));
        return std::nullopt;
    }

    if (!ResolveReferences(record)) return std::nullopt;
    return record;
}

}  // namespace

// The returned record owns its strings, so the input may be released afterwards. Success clears
// *error, so a message from an earlier call does not linger.
std::optional<NrbfClassRecord> NrbfReader::ReadSingleClassRecord(
    std::span<const std::uint8_t> bytes, std::string* error) {
    Parser parser(bytes);
    std::optional<NrbfClassRecord> record = parser.Run();
    if (error != nullptr) {
        if (record) {
            error->clear();
        } else {
            *error = parser.Error();
        }
    }
    return record;
}

}  // namespace engine
