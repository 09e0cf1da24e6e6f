#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Key-value preference store, kept in "playerprefs.txt" of the persistent data folder.
/// Each key holds one type; reading it as another type gives the default, with one warning
/// for the key. Every change is written through to the file; a write that fails is logged as
/// an error and leaves the file as it was. A stored number whose whole text is not a finite
/// number of its type ("nan", "1.5abc", "0x10") reads as absent, with one warning.
class PlayerPrefs {
public:
    /// Largest preference file read; a bigger one (or a device, a folder) is refused unread.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;

    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    /// The file it lives in.
    static std::string FilePath();
};

}  // namespace engine
