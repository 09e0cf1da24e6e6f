/*
 * Keeps a slot as two files, one for the bytes and one for the metadata, and turns them back into
 * at most one version. The data file decides whether a slot exists; the metadata file is optional,
 * so a slot without one still loads with default values. Reading and storing both check the name
 * before they build a path from it.
 */
#include "platform/services/LocalSavedGames.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

std::filesystem::path Folder() { return std::filesystem::path(Application::persistentDataPath()) / "cloud"; }

/// Slot names come from the game, but a name must never leave the cloud folder.
bool SafeName(const std::string& filename) {
    if (filename.empty() || filename == "." || filename == "..") return false;
    // Both separators are refused on every platform, so "a/b" and "a\b" fail alike, while "a.b"
    // passes and becomes "a.b.dat".
    return filename.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::filesystem::path LocalSavedGames::DataPath(const std::string& filename) { return Folder() / (filename + ".dat"); }

std::filesystem::path LocalSavedGames::MetadataPath(const std::string& filename) {
    return Folder() / (filename + ".json");
}

std::vector<SavedGameVersion> LocalSavedGames::Versions(const std::string& filename) {
    if (!SafeName(filename)) return {};
    std::ifstream in(DataPath(filename), std::ios::binary);
    // The empty list makes an open treat the slot as new rather than as an error.
    if (!in) return {};
    SavedGameVersion version;
    version.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    version.metadata.filename = filename;
    std::ifstream meta(MetadataPath(filename));
    if (meta) {
        // With exceptions turned off, broken text gives a discarded value, which is not an object,
        // so the metadata keeps its defaults.
        const nlohmann::json j = nlohmann::json::parse(meta, nullptr, false);
        if (j.is_object()) {
            version.metadata.description = j.value("description", std::string());
            version.metadata.totalTimePlayedSeconds = j.value("played_time_seconds", 0.0);
            version.metadata.lastModifiedUnixMs = j.value("committed_unix_ms", std::int64_t{0});
        }
    }
    return {std::move(version)};
}

bool LocalSavedGames::Store(const std::string& filename, const SavedGameVersion& version) {
    if (!SafeName(filename)) {
        Log::Error("[SavedGames] refused slot name \"" + filename + "\"");
        return false;
    }
    try {
        std::filesystem::create_directories(Folder());
        // If this write throws, the metadata file is not touched, and the catch below turns the
        // failure into false.
        AtomicFile::WriteReplacing(DataPath(filename).string(), version.data);
        const nlohmann::ordered_json meta = {{"description", version.metadata.description},
                                             {"played_time_seconds", version.metadata.totalTimePlayedSeconds},
                                             {"committed_unix_ms", version.metadata.lastModifiedUnixMs}};
        AtomicFile::WriteReplacing(MetadataPath(filename).string(), meta.dump(2));
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("[SavedGames] writing the slot failed: ") + e.what());
        return false;
    }
}

}  // namespace engine
