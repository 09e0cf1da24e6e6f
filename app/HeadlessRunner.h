#pragma once

#include <string>

namespace velbrook::app {

class ReplayPlayer;

/// The headless session's frame loop, shared by the executable and its tests.
class HeadlessRunner {
public:
    /// Seconds the session goes on once the level summary shows, so its count-up and save finish.
    static constexpr double AFTER_SUMMARY_SECONDS = 3.0;

    /// The replay played when none is named: the bundled win of car level 1.
    static std::string DefaultReplayPath();

    /// Points the engine at `dataDir`, registers the content and loads the first scene.
    static void Boot(const std::string& dataDir);

    /// Plays up to `frames` frames of `frameTime` seconds, applying `replay` (may be null) as its
    /// times come. Stops early when the application quits, or AFTER_SUMMARY_SECONDS after a level
    /// summary shows. Returns the frames played.
    static int Play(int frames, double frameTime, ReplayPlayer* replay);

    /// A level summary screen is showing.
    static bool SummaryShown();
};

}  // namespace velbrook::app
