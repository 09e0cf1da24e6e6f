#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// A local service's small state: one JSON object in a file of the persistent folder, read and
/// written whole at each call. A missing or unreadable file reads as empty.
class ServiceStateFile {
public:
    explicit ServiceStateFile(std::string fileName) : fileName_(std::move(fileName)) {}

    int GetInt(std::string_view key, int defaultValue) const;
    /// False, with a warning, when the file cannot be written.
    bool SetInt(std::string_view key, int value);
    /// Deletes the file.
    void Clear();
    std::filesystem::path Path() const;

private:
    std::string fileName_;
};

}  // namespace engine
