#pragma once

#include <string>

namespace velbrook::app {

class ReplayPlayer;

/// The headless session's frame loop, shared by the executable and its tests.
class HeadlessRunner {
public:
    /// Seconds the session goes on once the menu's main screen shows.
    static constexpr double AFTER_MAIN_MENU_SECONDS = 1.0;

    /// The replay played when none is named: the bundled win of car level 1.
    static std::string DefaultReplayPath();

    /// Points the engine at `dataDir`, registers the content and loads the first scene.
    static void Boot(const std::string& dataDir);

    /// Plays up to `frames` frames of `frameTime` seconds, applying `replay` (may be null) as its
    /// times come. Stops early when the application quits, or AFTER_MAIN_MENU_SECONDS after the
    /// menu's main screen shows. Returns the frames played.
    static int Play(int frames, double frameTime, ReplayPlayer* replay);

    /// A level summary screen is showing.
    static bool SummaryShown();
    /// The menu's main screen is showing.
    static bool MainMenuShown();
};

}  // namespace velbrook::app
