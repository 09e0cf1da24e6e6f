#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/BoundedRead.h"

namespace engine {

/// Whole-file reads of files from outside the program (slots, state files) through
/// ReadFileBounded: only a regular file is read, its size is checked before any byte is, a
/// file that grows past the limit while it is read is refused too, and opening never waits on
/// a pipe. A refusal carries one line naming the file and the reason.
class CappedFile {
public:
    enum class Outcome { Missing, Read, Refused };

    struct Bytes {
        Outcome outcome = Outcome::Missing;
        std::vector<std::uint8_t> data;
        std::string problem;  ///< set when refused
        ReadRefusal::Kind refusal = ReadRefusal::Kind::CantRead;  ///< why, when refused
    };
    struct Object {
        Outcome outcome = Outcome::Missing;
        nlohmann::json value = nlohmann::json::object();  ///< an object, empty unless read
        std::string problem;                              ///< set when refused
    };

    static Bytes ReadBytes(const std::filesystem::path& path, std::size_t maxBytes);
    /// A JSON object whose containers nest at most `maxDepth` deep (the object itself is 1);
    /// deeper nesting is refused while parsing, before anything walks it.
    static Object ReadObject(const std::filesystem::path& path, std::size_t maxBytes, int maxDepth);
};

}  // namespace engine
