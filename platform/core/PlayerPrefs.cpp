/*
 * Holds preferences in memory and mirrors them to one text file. Every access goes through Store,
 * which loads the file on first use and again if its path changes. Reads then check the held type,
 * while changes edit the map and rewrite the whole file through WriteFile. Damaged entries and
 * type mismatches are logged and treated as absent instead of failing the caller.
 */
#include "platform/core/PlayerPrefs.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>
#include <variant>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// One line per key: type letter, tab, escaped key, tab, value. Plain text keeps the file
// readable and the format ours.
using Value = std::variant<int, float, std::string>;

// Lives as an engine service, so the cache belongs to the engine and not to the process. The
// std::less<> comparators let a string_view be looked up without building a string.
struct PrefsStore final : EngineService {
    std::string loadedFrom;
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;
    /// Keys already warned about being read as a type they do not hold.
    std::set<std::string, std::less<>> wrongTypeWarned;
};

// The whole text as a finite number of type T, or nothing. A readable prefix ("1.5abc", the
// hex "0x10") or a value that is not finite would read as a time no run can ever beat.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: from_chars accepts "1.5abc" as 1.5 and reports success, but stops
    // before the end of the text. Out-of-range numbers fail through ec.
    if (ec != std::errc{} || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

const char* TypeName(const Value& v) {
    if (std::holds_alternative<int>(v)) return "an int";
    return std::holds_alternative<float>(v) ? "a float" : "a string";
}

// Tabs separate fields and newlines separate entries, so neither may appear raw in a key or string
// value. The backslash is escaped too, otherwise a literal backslash followed by "t" would load as
// a tab.
std::string Escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the end of the text has nothing to escape and is kept as it is.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            // An unknown escape yields the character itself, which also turns a doubled backslash
            // back into one.
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

PrefsStore& Store() {
    PrefsStore& st = Engine::Get().GetService<PrefsStore>();
    std::string path = PlayerPrefs::FilePath();
    // Comparing paths as well as the flag makes a changed data folder trigger a reload, so values
    // from one folder do not leak into another.
    if (st.loaded && st.loadedFrom == path) return st;
    st.values.clear();
    st.loaded = true;
    st.loadedFrom = path;
    ReadRefusal refusal;
    const std::optional<std::string> text = ReadFileBounded(path, PlayerPrefs::MAX_FILE_BYTES, &refusal);
    // A file that does not exist is the normal first run and stays silent; other refusals are
    // logged. Either way parsing continues on empty text and the store starts empty.
    if (!text && refusal.error != ENOENT)
        Log::Error("PlayerPrefs: '" + path + "' " + refusal.reason + "; no preferences loaded.");
    std::istringstream in(text.value_or(std::string()));
    std::string line;
    while (std::getline(in, line)) {
        size_t t1 = line.find('\t');
        size_t t2 = t1 == std::string::npos ? std::string::npos : line.find('\t', t1 + 1);
        // The type must be exactly one character, so the first tab sits at index 1. In "i", tab,
        // "score", tab, "42" the tabs are at 1 and 7, giving key "score" and raw text "42". Lines
        // of another shape, blank ones included, are skipped without a warning.
        if (t1 != 1 || t2 == std::string::npos) continue;
        std::string key = Unescape(std::string_view(line).substr(t1 + 1, t2 - t1 - 1));
        const std::string_view raw = std::string_view(line).substr(t2 + 1);
        std::optional<Value> value;
        switch (line[0]) {
            case 'i': value = ParseWhole<int>(raw); break;
            case 'f': value = ParseWhole<float>(raw); break;
            case 's': value = Unescape(raw); break;
            default: break;
        }
        // A damaged entry reads as absent, so the caller's default applies.
        if (value) st.values[key] = std::move(*value);
        else Log::Warning("PlayerPrefs: skipped a damaged entry for '" + key + "'.");
    }
    return st;
}

// Rewrites every entry, so the cost of one change grows with the size of the store.
void WriteFile(const PrefsStore& st) {
    std::ostringstream out;
    for (auto& [key, v] : st.values) {
        if (auto* i = std::get_if<int>(&v)) out << "i\t" << Escape(key) << '\t' << *i << '\n';
        else if (auto* f = std::get_if<float>(&v)) {
            char buf[64];
            // Nine significant digits are enough for a finite float to read back as exactly the
            // same value.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
            out << "f\t" << Escape(key) << '\t' << buf << '\n';
        } else {
            out << "s\t" << Escape(key) << '\t' << Escape(std::get<std::string>(v)) << '\n';
        }
    }
    std::error_code ec;
    // The error code overload does not throw on a filesystem error; the result is left unchecked
    // because the write below reports its own failure.
    std::filesystem::create_directories(std::filesystem::path(st.loadedFrom).parent_path(), ec);
    // A failed write keeps the old file whole: best times must not vanish on a full disk.
    try {
        AtomicFile::WriteReplacing(st.loadedFrom, out.str());
    } catch (const std::exception& e) {
        Log::Error("PlayerPrefs: could not save '" + st.loadedFrom + "': " + e.what());
    }
}

template <class T>
T Get(std::string_view key, T def) {
    auto& st = Store();
    auto it = st.values.find(key);
    if (it == st.values.end()) return def;
    // The held type must match exactly: an int read as a float gives the default, with no
    // conversion.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    // Read as absent, like a damaged entry; said once per key.
    if (st.wrongTypeWarned.insert(std::string(key)).second)
        Log::Warning("PlayerPrefs: '" + std::string(key) + "' holds " + TypeName(it->second) +
                     ", not " + TypeName(Value(def)) + "; read as absent.");
    return def;
}

void Set(std::string_view key, Value v) {
    auto& st = Store();
    st.values[std::string(key)] = std::move(v);
    WriteFile(st);
}

}  // namespace

std::string PlayerPrefs::FilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / "playerprefs.txt").string();
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Get<float>(key, def); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int def) { return Get<int>(key, def); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Value has no string_view alternative, and the store needs its own copy of the text.
    Set(key, std::string(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return Get<std::string>(key, std::string(def));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    auto& st = Store();
    return st.values.find(key) != st.values.end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& st = Store();
    auto it = st.values.find(key);
    // Deleting an absent key returns early and leaves the file untouched.
    if (it == st.values.end()) return;
    st.values.erase(it);
    WriteFile(st);
}
void PlayerPrefs::DeleteAll() {
    auto& st = Store();
    st.values.clear();
    WriteFile(st);
}
void PlayerPrefs::Save() { WriteFile(Store()); }

}  // namespace engine
