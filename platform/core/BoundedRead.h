#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Why ReadFileBounded gave nothing. `reason` follows the file's name in a log line:
/// "can't be read", "is not a regular file", "is larger than 65536 bytes".
struct ReadRefusal {
    enum class Kind { CantRead, NotRegularFile, TooLarge };
    Kind kind = Kind::CantRead;
    std::string reason;
    /// The system's errno when the open or a read failed (ENOENT: there is no such file).
    int error = 0;
};

/// The whole text of a file from outside (content, settings, replays), or nothing when it is
/// missing, unreadable, not a regular file once links are followed (a folder, a device, a
/// pipe) or larger than `maxBytes`, before or during the read. Never blocks on a pipe and
/// never holds more than `maxBytes` + 1 bytes, so a link to /dev/zero or a huge file costs
/// nothing.
std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           ReadRefusal* refusal = nullptr);

}  // namespace engine
