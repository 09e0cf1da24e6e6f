#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// A local service's small state: one flat JSON object in a file of the persistent folder,
/// read and written whole at each call. A missing file reads as empty; a damaged one (too
/// large, nested, not an object, not a file) reads as empty with one error naming it, and the
/// next write replaces it whole.
class ServiceStateFile {
public:
    /// Far above what these files hold (a few keys); a larger file is refused unread.
    static constexpr std::size_t MAX_BYTES = 64 * 1024;
    /// The object and one level inside it; the services keep only numbers at the top.
    static constexpr int MAX_DEPTH = 2;

    explicit ServiceStateFile(std::string fileName) : fileName_(std::move(fileName)) {}

    /// `defaultValue` when the key is absent or holds no whole number in int's range.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Writes through a replacement of the whole file; false, with an error naming the file,
    /// when any step fails, and the old file is kept.
    bool SetInt(std::string_view key, int value);
    /// Deletes the file.
    void Clear();
    std::filesystem::path Path() const;

private:
    /// The file's object; empty when missing or refused.
    nlohmann::json Read() const;
    /// Logs a problem of the file once, not at every read of the same damage.
    void Report(const std::string& problem) const;

    std::string fileName_;
    mutable std::string reported_;
};

}  // namespace engine
