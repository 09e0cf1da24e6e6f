// velbrook: runs the game headless at a fixed frame time and prints what happened.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Core.h"
#include "platform/services/LocalSavedGames.h"

namespace {

// An empty variable counts as unset, so the search falls through from XDG_DATA_HOME to HOME and
// last to the temp folder.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "velbrook").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "velbrook").string();
    return (std::filesystem::temp_directory_path() / "velbrook").string();
}

// The stream's default format keeps the range texts short: 0.0001 and 86400, where std::to_string
// would give 0.000100 and 86400.000000.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// CLI11's own number checks let NaN through and print the double's full range; these take the
// text before it is converted and say in one line what the flag accepts.
CLI::Validator FiniteRange(double min, double max) {
    const std::string range = "a number from " + Number(min) + " to " + Number(max);
    // The lambda copies min, max and range, because the validator outlives this call. The same
    // range text also serves as the flag's description in the help.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            errno = 0;
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The end pointer must reach the end of the text, so "12x" is refused. Empty text
            // needs its own test, since there the end equals the start. "nan" and "inf" are read
            // in full and fall to isfinite.
            const bool read = !text.empty() && end == text.c_str() + text.size() && errno != ERANGE;
            if (!read || !std::isfinite(v) || v < min || v > max)
                return "must be " + range + ", not '" + text + "'";
            return {};
        },
        range);
}

CLI::Validator WholeRange(long long min, long long max) {
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            // The number has to fill the whole text, so "1.5" and "1e3" are refused. An overflow
            // returns the nearest limit and is told apart by ERANGE, which is why errno is cleared
            // first.
            const bool read = !text.empty() && end == text.c_str() + text.size() && errno != ERANGE;
            if (!read || v < min || v > max) return "must be " + range + ", not '" + text + "'";
            return {};
        },
        range);
}

// A save killed before its rename leaves its temporary beside the file for good. With the folder
// locked no other launch is writing one, so every temporary in the folders the game writes into
// is such a leftover: the persistent folder, its saved-games folder and, beside it, the folder of
// the save's legacy copy (the persistent folder's path + ".dat"), where only that copy's go.
void RemoveLeftoverTemporaries(const std::string& dataDir) {
    namespace fs = std::filesystem;
    using engine::AtomicFile;
    AtomicFile::RemoveLeftoverTemporaries(dataDir);
    engine::Application::SetPersistentDataPath(dataDir);  // the slots' folder lies in it
    AtomicFile::RemoveLeftoverTemporaries(engine::LocalSavedGames::Folder().string());
    const fs::path legacy = velbrook::PlayerDataManager::GetLegacySaveFilePath();
    const fs::path beside = legacy.has_parent_path() ? legacy.parent_path() : fs::path(".");
    AtomicFile::RemoveLeftoverTemporaries(beside.string(), legacy.filename().string());
}

void PrintRecord() {
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    if (!record) return;
    std::cout << "Player record: " << record->GetCurrentMoney() << " coins; finished levels: car "
              << record->LevelsFinished() << ", trailer " << record->LevelsFinishedTrailer()
              << ", truck " << record->LevelsFinishedTruck() << ", bus " << record->LevelsFinishedBus()
              << ", survival " << record->LevelsFinishedSurvival() << ".\n";
    // Best time of the level the session played (kinds: 1 car, 2 trailer, 3 truck, 4 bus, 6 survival).
    int kind = record->_survivalMode ? 6 : record->_currentMode;
    // Car level 1 gives "BestTime_1_1". Survival overrides the mode, so its level 2 gives
    // "BestTime_6_2".
    std::string key = "BestTime_" + std::to_string(kind) + "_" + std::to_string(record->_currentLevel);
    if (engine::PlayerPrefs::HasKey(key))
        std::cout << "Best time " << key << ": " << engine::PlayerPrefs::GetFloat(key) << " s.\n";
    else
        std::cout << "No best time under " << key << ".\n";
}

}  // namespace

int main(int argc, char** argv) {
    using velbrook::app::HeadlessRunner;
    CLI::App app{"Velbrook, run headless: boots the first scene and plays frames."};
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("velbrook: ") + e.what() + "\n";
    });
    std::string dataDir = DefaultDataDir();
    int frames = 3600;
    double seconds = 0;
    double frameTime = 1.0 / 60.0;
    long long seed = -1;
    app.add_option("--data-dir", dataDir, "Persistent data folder (save file, preferences)");
    auto* framesOption =
        app.add_option("--frames", frames,
                       "Most frames to play (default 3600). The run also ends when the game quits, or a "
                       "second after the menu's main screen shows once the replay has no events left")
            ->check(WholeRange(0, HeadlessRunner::MAX_FRAMES));
    app.add_option("--seconds", seconds, "Most seconds of game to play, instead of a frame count")
        ->check(FiniteRange(0, HeadlessRunner::MAX_SECONDS))
        ->excludes(framesOption);
    app.add_option("--frame-time", frameTime, "Seconds per frame")
        ->check(FiniteRange(HeadlessRunner::MIN_FRAME_TIME, HeadlessRunner::MAX_FRAME_TIME));
    app.add_option("--seed", seed,
                   "Seed of the game's random numbers, for a run that draws the same as another; by "
                   "default each run draws its own (the seed used is printed at the end)")
        ->check(WholeRange(0, std::numeric_limits<std::uint32_t>::max()));
    std::string replayPath;
    app.add_option("--replay", replayPath,
                   "Recorded input to play (JSON, at most " +
                       std::to_string(velbrook::app::Replay::MAX_FILE_BYTES / (1024 * 1024)) +
                       " MiB); by default the bundled win of car level 1");
    CLI11_PARSE(app, argc, argv);

    if (replayPath.empty()) replayPath = HeadlessRunner::DefaultReplayPath();
    std::string error;
    auto loaded = velbrook::app::Replay::Load(replayPath, &error);
    if (!loaded) {
        std::cerr << "velbrook: bad replay: " << error << "\n";
        return 2;
    }
    velbrook::app::ReplayPlayer replay(std::move(*loaded));

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "velbrook: can't use the data folder '" << dataDir << "': " << ec.message() << "\n";
        return 2;
    }

    // Two launches on one folder would each save over the other's win; the second one stops
    // here, before it reads anything of the folder.
    switch (engine::Application::LockPersistentDataFolder(dataDir, &error)) {
        case engine::Application::FolderLock::Held:
            break;
        case engine::Application::FolderLock::InUse:
            std::cerr << "velbrook: the data folder '" << dataDir
                      << "' is in use by another launch\n";
            return 1;
        case engine::Application::FolderLock::Failed:
            std::cerr << "velbrook: can't use the data folder '" << dataDir << "': " << error
                      << "\n";
            return 2;
    }
    RemoveLeftoverTemporaries(dataDir);

    if (seed >= 0) engine::Random::InitState(static_cast<std::uint32_t>(seed));
    HeadlessRunner::Boot(dataDir);
    const bool bySeconds = app.count("--seconds") > 0;
    const int toPlay = bySeconds ? HeadlessRunner::FramesFor(seconds, frameTime) : frames;
    const int played = HeadlessRunner::Play(toPlay, frameTime, &replay);
    engine::Application::NotifyQuit();

    int warnings = engine::Log::Count(engine::LogLevel::Warning);
    int errors = engine::Log::Count(engine::LogLevel::Error);
    std::cout << "Played " << played << " frames (" << played * frameTime << " s of game at "
              << frameTime << " s a frame); " << warnings << " warnings, " << errors << " errors.\n";
    PrintRecord();
    std::cout << "Random seed: " << engine::Random::seed() << ".\n";
    // A bound that cut the replay short is the caller's to know: the session it meant didn't play.
    if (!replay.finished())
        std::cerr << "velbrook: warning: the run ended with " << replay.remaining() << " of "
                  << replay.replay().events.size() << " replay events unplayed\n";
    // A session that lost its save or a scene did not do its job, whatever it printed.
    const std::vector<std::string> failures = HeadlessRunner::SessionFailures();
    if (!failures.empty()) {
        std::cerr << "velbrook: the session failed: " << failures.front();
        if (failures.size() > 1) std::cerr << " (and " << failures.size() - 1 << " more)";
        std::cerr << "\n";
    }
    engine::Engine::Reset();
    return failures.empty() ? 0 : 1;
}
