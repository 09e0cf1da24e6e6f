#include "platform/services/LocalSavedGames.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/format/Sha256.h"
#include "platform/services/CappedFile.h"

namespace engine {

namespace {

constexpr const char* DIGEST_KEY = "data_sha256";
// Metadata is one flat object.
constexpr int MAX_METADATA_DEPTH = 2;


/// Slot names come from the game, but a name must never leave the cloud folder.
bool SafeName(const std::string& filename) {
    if (filename.empty() || filename == "." || filename == "..") return false;
    // Both separators are refused on every platform, so "a/b" and "a\b" fail alike, while "a.b"
    // passes and becomes "a.b.dat".
    return filename.find_first_of("/\\") == std::string::npos;
}

CappedFile::Object ReadMetadataFile(const std::filesystem::path& path) {
    return CappedFile::ReadObject(path, LocalSavedGames::MAX_METADATA_BYTES, MAX_METADATA_DEPTH);
}

/// Too large, or a device or pipe (or a link to one): nothing there can be a save, and a commit
/// replaces it, so the slot reads as empty and the next upload heals it. A folder cannot be
/// committed over, and a file that failed to read may read next time: those stay refused.
bool HoldsNoSave(const CappedFile::Bytes& data, const std::filesystem::path& path) {
    if (data.refusal == ReadRefusal::Kind::TooLarge) return true;
    if (data.refusal != ReadRefusal::Kind::NotRegularFile) return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return !error && status.type() != std::filesystem::file_type::directory;
}

bool Describes(const CappedFile::Object& meta, const std::string& digest) {
    if (meta.outcome != CappedFile::Outcome::Read) return false;
    const auto it = meta.value.find(DIGEST_KEY);
    return it != meta.value.end() && it->is_string() && it->get_ref<const std::string&>() == digest;
}

}  // namespace

std::filesystem::path LocalSavedGames::Folder() { return std::filesystem::path(Application::persistentDataPath()) / "cloud"; }
std::filesystem::path LocalSavedGames::DataPath(const std::string& filename) { return Folder() / (filename + ".dat"); }

std::filesystem::path LocalSavedGames::MetadataPath(const std::string& filename) {
    return Folder() / (filename + ".json");
}

std::filesystem::path LocalSavedGames::NextMetadataPath(const std::string& filename) {
    return Folder() / (filename + ".next.json");
}

void LocalSavedGames::Report(const std::string& problem) {
    if (reported_.insert(problem).second) Log::Error("[SavedGames] " + problem);
}

std::optional<std::vector<SavedGameVersion>> LocalSavedGames::Versions(const std::string& filename) {
    if (!SafeName(filename)) return std::vector<SavedGameVersion>{};
    CappedFile::Bytes data = CappedFile::ReadBytes(DataPath(filename), MAX_SLOT_BYTES);
    if (data.outcome == CappedFile::Outcome::Missing) return std::vector<SavedGameVersion>{};
    if (data.outcome == CappedFile::Outcome::Refused) {
        if (HoldsNoSave(data, DataPath(filename))) {
            Report(data.problem + "; the slot holds no save");
            return std::vector<SavedGameVersion>{};
        }
        Report(data.problem + "; the slot is damaged");
        return std::nullopt;
    }
    SavedGameVersion version;
    version.metadata = ReadMetadata(filename, Sha256::HashHex(data.data));
    version.data = std::move(data.data);
    return std::vector<SavedGameVersion>{std::move(version)};
}

SavedGameMetadata LocalSavedGames::ReadMetadata(const std::string& filename, const std::string& digest) {
    SavedGameMetadata metadata;
    metadata.filename = filename;
    // The file the members come from: each line names the one it read.
    std::filesystem::path path = MetadataPath(filename);
    CappedFile::Object meta = ReadMetadataFile(path);
    if (!Describes(meta, digest)) {
        CappedFile::Object next = ReadMetadataFile(NextMetadataPath(filename));
        if (Describes(next, digest)) {
            meta = std::move(next);
            path = NextMetadataPath(filename);
        } else if (meta.outcome == CappedFile::Outcome::Refused) {
            Report(meta.problem + "; the slot's metadata reads as absent");
            return metadata;
        } else if (meta.value.contains(DIGEST_KEY)) {
            Report(path.string() + ": describes other data than the slot holds; the metadata reads as absent");
            return metadata;
        }
    }

    // Each member of another type reads as absent.
    const nlohmann::json& j = meta.value;
    std::string wrong;
    auto mark = [&wrong](const char* key) { wrong += std::string(wrong.empty() ? "" : ", ") + "\"" + key + "\""; };
    if (const auto it = j.find("description"); it != j.end()) {
        if (it->is_string())
            metadata.description = it->get<std::string>();
        else
            mark("description");
    }
    if (const auto it = j.find("played_time_seconds"); it != j.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()))
            metadata.totalTimePlayedSeconds = it->get<double>();
        else
            mark("played_time_seconds");
    }
    if (const auto it = j.find("committed_unix_ms"); it != j.end()) {
        if (it->is_number_integer() &&
            (!it->is_number_unsigned() ||
             it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
            metadata.lastModifiedUnixMs = it->get<std::int64_t>();
        else
            mark("committed_unix_ms");
    }
    if (!wrong.empty()) Report(path.string() + ": " + wrong + " of another type; read as absent");
    return metadata;
}

bool LocalSavedGames::Store(const std::string& filename, const SavedGameVersion& version) {
    if (!SafeName(filename)) {
        Log::Error("[SavedGames] refused slot name \"" + filename + "\"");
        return false;
    }
    const nlohmann::ordered_json meta = {{"description", version.metadata.description},
                                         {"played_time_seconds", version.metadata.totalTimePlayedSeconds},
                                         {"committed_unix_ms", version.metadata.lastModifiedUnixMs},
                                         {DIGEST_KEY, Sha256::HashHex(version.data)}};
    const std::string text = meta.dump(2);
    try {
        std::filesystem::create_directories(Folder());
        AtomicFile::WriteReplacing(NextMetadataPath(filename).string(), text);
        // The commit: from here the slot reads as the new pair.
        AtomicFile::WriteReplacing(DataPath(filename).string(), version.data);
    } catch (const std::exception& e) {
        Log::Error(std::string("[SavedGames] writing the slot failed: ") + e.what());
        return false;
    }
    try {
        AtomicFile::WriteReplacing(MetadataPath(filename).string(), text);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[SavedGames] the slot is committed, its metadata stays in ") +
                     NextMetadataPath(filename).string() + ": " + e.what());
        return true;
    }
    // The next file stays: it repeats the metadata, and removing it could take the one another
    // process's commit on this folder still needs.
    reported_.clear();
    return true;
}

}  // namespace engine
