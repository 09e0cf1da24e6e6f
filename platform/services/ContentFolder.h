#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// Where the game's data files live (settings, localisation). Defaults to the content folder
/// of the source tree; a runner that ships its data elsewhere sets it at start-up, before the
/// first data file is read.
class ContentFolder {
public:
    static const std::filesystem::path& Path();
    static void SetPath(std::filesystem::path path);
    /// A file of the data folder: Path() / "data" / name.
    static std::filesystem::path DataFile(std::string_view name);
};

}  // namespace engine
