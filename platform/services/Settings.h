#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The game's settings: string and integer values by key from one JSON object file
/// (ContentFolder "data/settings.json" unless another file is loaded). Every read names its
/// default, so a missing file, a missing key or a value of the wrong type answers the default
/// (the last two with one warning per key).
class Settings {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static int GetInt(std::string_view key, int defaultValue);
    static bool Has(std::string_view key);

    /// Replaces every value with the file's. False, with a warning, when the file cannot be
    /// read, is not a regular file, holds more than kMaxFileBytes or is not a JSON object; the
    /// values are then empty (all reads give defaults).
    static bool Load(const std::filesystem::path& file);
    /// Far above the shipped file (about 1 KB); a larger one is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
    /// Sets one value over what the file gave (start-up options, tests).
    static void SetString(std::string key, std::string value);
    static void SetInt(std::string key, int value);
    /// Forgets all values; the next read loads the default file again.
    static void Reset();

    static std::filesystem::path DefaultFile();
};

}  // namespace engine
