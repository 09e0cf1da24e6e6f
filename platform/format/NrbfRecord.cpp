/*
 * Derives NRBF type codes from the alternative a value holds, and finds members by name. The
 * binary type builds on the primitive type: whatever has none is treated as String.
 */
#include "platform/format/NrbfRecord.h"

#include <type_traits>

namespace engine {

std::optional<NrbfPrimitiveType> NrbfPrimitiveTypeOf(const NrbfValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<NrbfPrimitiveType> {
            using T = std::decay_t<decltype(v)>;
            // The tests compare exact types, so int8_t and uint8_t stay distinct. An alternative
            // newly added to NrbfValue would fall into the last branch and be taken for a text or
            // null.
            if constexpr (std::is_same_v<T, bool>)
                return NrbfPrimitiveType::Boolean;
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                return NrbfPrimitiveType::Byte;
            else if constexpr (std::is_same_v<T, std::int8_t>)
                return NrbfPrimitiveType::SByte;
            else if constexpr (std::is_same_v<T, std::int16_t>)
                return NrbfPrimitiveType::Int16;
            else if constexpr (std::is_same_v<T, std::uint16_t>)
                return NrbfPrimitiveType::UInt16;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return NrbfPrimitiveType::Int32;
            else if constexpr (std::is_same_v<T, std::uint32_t>)
                return NrbfPrimitiveType::UInt32;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return NrbfPrimitiveType::Int64;
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                return NrbfPrimitiveType::UInt64;
            else if constexpr (std::is_same_v<T, float>)
                return NrbfPrimitiveType::Single;
            else if constexpr (std::is_same_v<T, double>)
                return NrbfPrimitiveType::Double;
            else
                return std::nullopt;
        },
        value);
}

// A null also yields String, since it is written as a record and not as bare bytes.
NrbfBinaryType NrbfBinaryTypeOf(const NrbfValue& value) {
    return NrbfPrimitiveTypeOf(value) ? NrbfBinaryType::Primitive : NrbfBinaryType::String;
}

// Searches in order, so the first of several equal names wins. The pointer refers into members and
// is invalidated when that vector reallocates.
const NrbfMember* NrbfClassRecord::FindMember(std::string_view name) const {
    for (const NrbfMember& member : members) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

}  // namespace engine
