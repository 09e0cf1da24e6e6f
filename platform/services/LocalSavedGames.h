#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/services/SavedGames.h"

namespace engine {

/// Saved games on this machine: each slot is cloud/<slot>.dat in the persistent folder, holding
/// the committed bytes exactly as given, with cloud/<slot>.json beside it (description, played
/// time, time of the commit and the digest of the bytes it belongs to). One version per slot,
/// so there is never a conflict; answers come one frame after the request.
///
/// A commit writes the new metadata to cloud/<slot>.next.json, then replaces the bytes, then
/// the metadata: replacing the bytes is the commit. A reader takes the metadata whose digest
/// matches the bytes (the slot's own, else the next one, which a stop after the bytes left),
/// so it sees the old pair or the new one, never a mix. Metadata of the earlier layout, with
/// no digest, is taken as the slot's.
///
/// A slot file over the cap, or a device or pipe in its place, holds no save: it reads as an
/// empty slot, which the next commit replaces. A folder there, or a file that fails to read,
/// is damage: its read answers InternalError.
class LocalSavedGames final : public SavedGames {
public:
    /// As large as a save file may be; a larger slot is not read and holds no save.
    static constexpr std::size_t MAX_SLOT_BYTES = 16 * 1024 * 1024;
    /// Far above what metadata holds; a larger file reads as absent metadata.
    static constexpr std::size_t MAX_METADATA_BYTES = 64 * 1024;

    /// The folder of the slots, inside the persistent folder.
    static std::filesystem::path Folder();
    static std::filesystem::path DataPath(const std::string& filename);
    static std::filesystem::path MetadataPath(const std::string& filename);
    static std::filesystem::path NextMetadataPath(const std::string& filename);

protected:
    std::optional<std::vector<SavedGameVersion>> Versions(const std::string& filename) override;
    bool Store(const std::string& filename, const SavedGameVersion& version) override;

private:
    SavedGameMetadata ReadMetadata(const std::string& filename, const std::string& digest);
    /// Logs a damaged file once, not at every open and read of the same damage.
    void Report(const std::string& problem);

    std::set<std::string> reported_;
};

}  // namespace engine
