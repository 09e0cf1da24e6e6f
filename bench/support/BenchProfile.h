#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "content/Content.h"
#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/Small/LoadingScreenState.h"
#include "platform/core/Core.h"
#include "platform/feedback/SceneTransition.h"

namespace bench_support {

/// The persistent folder of one benchmark program. It sits inside a folder of its own under
/// the temporary folder, so the save's legacy copy written beside it goes too when the program
/// ends.
class BenchProfile {
public:
    static const std::string& DataDir() { return Get()._dataDir; }

    /// A new launch's empty engine over the bench's folder, nothing registered yet;
    /// `emptyFolder` starts from a fresh profile, otherwise the last run's save is read back.
    static void FreshLaunch(bool emptyFolder = true) {
        engine::SceneTransition::ClearHooks();
        engine::Engine::Reset();
        // The last launch's cloud manager and loading screen went with its engine.
        velbrook::Singleton<velbrook::CloudSaveManager>::ResetForTesting();
        velbrook::LoadingScreenState::Reset();
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        if (emptyFolder) RemoveProfile();
        std::filesystem::create_directories(DataDir());
        engine::Application::SetPersistentDataPath(DataDir());
    }
    /// A new launch with the game's content registered.
    static void FreshEngine(bool emptyFolder = true) {
        FreshLaunch(emptyFolder);
        velbrook::content::RegisterAll();
    }
    /// The profile folder and the save's legacy copy beside it.
    static void RemoveProfile() {
        std::filesystem::remove_all(DataDir());
        std::filesystem::remove(DataDir() + ".dat");
    }
    /// The engine and every scene transition's hooks gone, as at the end of a program.
    static void EndLaunch() {
        engine::SceneTransition::ClearHooks();
        engine::Engine::Reset();
    }

private:
    BenchProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velbrook_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        _root = pattern;
        _dataDir = (_root / "data").string();
    }
    ~BenchProfile() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    static BenchProfile& Get() {
        static BenchProfile profile;
        return profile;
    }

    std::filesystem::path _root;
    std::string _dataDir;
};

}  // namespace bench_support
