/*
 * Serves settings from one process-wide store, filled from the default file at the first lookup or
 * set unless Load() came first. Getters find the key, check its JSON type and fall back to the
 * caller's default. Setters change only the copy in memory, so a later Load() or Reset() discards
 * what they set.
 */
#include "platform/services/Settings.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "platform/core/BoundedRead.h"
#include "platform/core/Log.h"
#include "platform/services/ContentFolder.h"

namespace engine {

namespace {

struct Store {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
    std::set<std::string, std::less<>> warnedKeys;
};

Store& State() {
    static Store store;
    return store;
}

bool LoadInto(Store& store, const std::filesystem::path& file) {
    // Set before the read, so a missing or broken file is tried once, not at every lookup.
    // Emptying the values first keeps a failed load from leaving the previous file's keys behind.
    store.loaded = true;
    store.values = nlohmann::json::object();
    store.warnedKeys.clear();
    ReadRefusal refusal;
    const std::optional<std::string> text = ReadFileBounded(file, Settings::kMaxFileBytes, &refusal);
    if (!text) {
        if (refusal.kind == ReadRefusal::Kind::CantRead)
            Log::Warning("Settings: cannot read '" + file.string() + "'; using built-in defaults.");
        else
            Log::Warning("Settings: '" + file.string() + "' " + refusal.reason + "; using built-in defaults.");
        return false;
    }
    // Without exceptions a syntax error yields a discarded value, which is no object, so the check
    // below catches both bad syntax and a top-level array or number.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        Log::Warning("Settings: '" + file.string() +
                     "' is not a JSON object; using built-in defaults.");
        return false;
    }
    store.values = std::move(parsed);
    return true;
}

Store& Loaded() {
    Store& store = State();
    if (!store.loaded) LoadInto(store, Settings::DefaultFile());
    return store;
}

// The value of a key, or null when it is absent.
const nlohmann::json* Find(Store& store, std::string_view key) {
    // The result points into the store, so it must not be kept across a set, load or reset.
    auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : &*it;
}

void WarnOnce(Store& store, std::string_view key, std::string_view expected) {
    if (store.warnedKeys.contains(key)) return;
    store.warnedKeys.emplace(key);
    Log::Warning("Settings: '" + std::string(key) + "' is not " + std::string(expected) +
                 "; using its default.");
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = Loaded();
    const nlohmann::json* value = Find(store, key);
    if (!value) return std::string(defaultValue);
    if (!value->is_string()) {
        WarnOnce(store, key, "a text");
        return std::string(defaultValue);
    }
    return value->get<std::string>();
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    Store& store = Loaded();
    const nlohmann::json* value = Find(store, key);
    if (!value) return defaultValue;
    // A value written as 5.0 is a float to the parser, so it skips this block and gets the
    // warning; so does 2147483648, one above the largest int.
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            const auto v = value->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(v);
        } else {
            const auto v = value->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
    }
    WarnOnce(store, key, "a 32-bit integer");
    return defaultValue;
}

bool Settings::Has(std::string_view key) {
    // True for a key of any type, even one whose getter would answer the default.
    return Find(Loaded(), key) != nullptr;
}

bool Settings::Load(const std::filesystem::path& file) {
    // Uses State(), not Loaded(), so the default file is not read just to be replaced.
    return LoadInto(State(), file);
}

void Settings::SetString(std::string key, std::string value) {
    // The file must be loaded before the value is stored, or the first later read would load it
    // and wipe the value.
    Store& store = Loaded();
    store.warnedKeys.erase(key);
    store.values[std::move(key)] = std::move(value);
}

void Settings::SetInt(std::string key, int value) {
    Store& store = Loaded();
    store.warnedKeys.erase(key);
    store.values[std::move(key)] = value;
}

void Settings::Reset() {
    State() = Store{};
}

std::filesystem::path Settings::DefaultFile() {
    return ContentFolder::DataFile("settings.json");
}

}  // namespace engine
