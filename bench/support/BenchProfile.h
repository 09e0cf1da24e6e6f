#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "content/Content.h"
#include "platform/core/Core.h"

namespace bench_support {

/// The persistent folder of one benchmark program. It sits inside a folder of its own under
/// the temporary folder, so the save's legacy copy written beside it goes too when the program
/// ends.
class BenchProfile {
public:
    static const std::string& DataDir() { return Get()._dataDir; }

    /// An engine with the game's content over the bench's folder; `emptyFolder` starts from a
    /// fresh profile, otherwise the last run's save is read back.
    static void FreshEngine(bool emptyFolder = true) {
        engine::Engine::Reset();
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        if (emptyFolder) std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        engine::Application::SetPersistentDataPath(DataDir());
        velbrook::content::RegisterAll();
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
