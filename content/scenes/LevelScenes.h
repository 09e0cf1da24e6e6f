#pragma once

#include <filesystem>

namespace velbrook::content {

/// The level scenes "Level_<mode>_<n>", one per level of the layout files.
class LevelScenes {
public:
    LevelScenes() = delete;

    /// The layout files' folder: content/data/levels.
    static std::filesystem::path Folder();
    /// Registers every level of every *.json file of `folder`, files in name order. A level
    /// that two files define is an error; the first file keeps it. A *.json that is not a
    /// readable regular file (a folder, pipe, socket, device) is one error naming it.
    static void Register(const std::filesystem::path& folder = Folder());
};

}  // namespace velbrook::content
