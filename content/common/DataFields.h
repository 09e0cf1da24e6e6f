#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"

namespace velbrook::content {

/// Typed reads of the content's JSON data files. A field that is missing (when required) or of
/// the wrong type throws DataFields::Error naming the field; the caller logs it with the entry
/// it was reading and skips that entry, so one bad line never takes a whole file down.
class DataFields {
public:
    DataFields() = delete;

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);

    static float Number(const nlohmann::json& object, std::string_view key);
    static float Number(const nlohmann::json& object, std::string_view key, float fallback);
    /// A number above 0.
    static float Positive(const nlohmann::json& object, std::string_view key);
    static int Integer(const nlohmann::json& object, std::string_view key);
    static int Integer(const nlohmann::json& object, std::string_view key, int fallback);
    static bool Flag(const nlohmann::json& object, std::string_view key, bool fallback);
    static std::string Text(const nlohmann::json& object, std::string_view key);
    static std::string Text(const nlohmann::json& object, std::string_view key,
                            std::string_view fallback);
    /// Three numbers.
    static engine::Vector3 Vector(const nlohmann::json& object, std::string_view key);

    /// A finite JSON number as a float; throws naming `what` otherwise.
    static float AsNumber(const nlohmann::json& value, std::string_view what);

    /// The first key of `object` that is not in `known`, or "" when every key is known. Data
    /// files are typed by hand: a misspelt optional field would otherwise be silently ignored.
    static std::string UnknownKey(const nlohmann::json& object,
                                  const std::vector<std::string_view>& known);
};

}  // namespace velbrook::content
