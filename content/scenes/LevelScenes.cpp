/*
 * Turns the layout files of a folder into registered scenes. The paths are gathered, sorted and
 * loaded one by one, and a level number whose scene name is still free becomes a scene. No level
 * object is made here: that happens when the registered function runs and hands the parsed file to
 * the builder.
 */
#include "content/scenes/LevelScenes.h"

#include <algorithm>
#include <set>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "platform/core/Core.h"
#include "platform/services/ContentFolder.h"

namespace velbrook::content {

std::filesystem::path LevelScenes::Folder() { return engine::ContentFolder::DataFile("levels"); }

void LevelScenes::Register(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Whatever kind of file a layout's name stands for, it goes to the reader, which refuses a
    // folder, pipe or device with a line naming it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        engine::Log::Error("Can't list the level layouts in " + folder.string() + ": " + ec.message());
        return;
    }
    // Directory order is unspecified, so sorting makes the same file win each time. Names compare
    // as text: "a10.json" comes before "a2.json".
    std::sort(files.begin(), files.end());

    std::set<std::string> registered;
    for (const auto& path : files) {
        std::shared_ptr<const LevelLayoutFile> file = LevelLayoutFile::Load(path);
        if (!file) continue;
        for (int n : file->LevelNumbers()) {
            std::string scene = LevelBuilder::SceneName(file->mode(), n);
            if (!registered.insert(scene).second) {
                engine::Log::Error("Level layout " + file->origin() + ": " + scene +
                                   " is already defined by another file; this one is left out.");
                continue;
            }
            // The captured pointer shares ownership, keeping the layout alive after this loop
            // ends.
            engine::SceneManager::Register(scene, [file, n] { LevelBuilder::Build(*file, n); });
        }
    }
}

}  // namespace velbrook::content
