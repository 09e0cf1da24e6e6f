#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

/// The localisation table: texts by key, one column per language, and the current language.
/// A key's text falls back to English when the current language has none, then to the key
/// itself. It is the text source of the UI's LocalizedText bindings, which it tells to re-read
/// after a load or a change of language. Loaded from ContentFolder "data/localization.json"
/// when first used:
///   { "languages": ["English", ...], "texts": { "Key": { "English": "...", ... }, ... } }
class LocalizationTable final : public EngineService {
public:
    static constexpr std::string_view kFallbackLanguage = "English";
    /// Far above the shipped table (about 10 KB); a larger file is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    LocalizationTable();
    /// The table of the running engine.
    static LocalizationTable& Get();

    /// Replaces the table with a file's. False, with a warning, when the file cannot be read,
    /// is not a regular file, holds more than kMaxFileBytes or does not parse; the table is
    /// then empty but for English.
    bool Load(const std::filesystem::path& file);
    bool LoadFromString(std::string_view json, std::string_view origin = "text");
    static std::filesystem::path DefaultFile();

    /// Language names in column order.
    const std::vector<std::string>& Languages() const { return languages_; }
    bool HasLanguage(std::string_view language) const;

    const std::string& CurrentLanguage() const { return current_; }
    /// False, with a warning, for a language the table does not have; the current one stays.
    bool SetCurrentLanguage(std::string_view language);

    bool HasKey(std::string_view key) const;
    std::vector<std::string> Keys() const;
    /// The key's text in the current language.
    std::string GetText(std::string_view key) const;
    std::string GetText(std::string_view key, std::string_view language) const;

    /// Changes with every load and language change, so bound labels know to re-read.
    std::uint64_t Revision() const { return revision_; }

private:
    void Clear();
    void NotifyBindings();

    std::vector<std::string> languages_;
    std::string current_;
    // key -> language -> text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
    std::uint64_t revision_ = 0;
    bool constructed_ = false;
};

}  // namespace engine
