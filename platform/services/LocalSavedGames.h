#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/SavedGames.h"

namespace engine {

/// Saved games on this machine: each slot is cloud/<slot>.dat in the persistent folder, holding
/// the committed bytes exactly as given, with cloud/<slot>.json beside it (description, played
/// time, time of the commit). One version per slot, so there is never a conflict; answers come
/// one frame after the request.
class LocalSavedGames final : public SavedGames {
public:
    static std::filesystem::path DataPath(const std::string& filename);
    static std::filesystem::path MetadataPath(const std::string& filename);

protected:
    std::vector<SavedGameVersion> Versions(const std::string& filename) override;
    bool Store(const std::string& filename, const SavedGameVersion& version) override;
};

}  // namespace engine
