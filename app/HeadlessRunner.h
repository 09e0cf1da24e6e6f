#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velbrook::app {

class ReplayPlayer;

/// The headless session's frame loop, shared by the executable and its tests.
class HeadlessRunner {
public:
    /// Seconds the session goes on once the menu's main screen shows and the replay is done.
    static constexpr double AFTER_MAIN_MENU_SECONDS = 1.0;

    /// Limits of the command line's numbers, so that every frame count fits an int.
    static constexpr double MIN_FRAME_TIME = 0.0001;  ///< s
    static constexpr double MAX_FRAME_TIME = 1.0;     ///< s
    static constexpr double MAX_SECONDS = 86400.0;    ///< one day of game time
    static constexpr int MAX_FRAMES = 1'000'000'000;

    /// Frames that play `seconds` of game at `frameTime` a frame, rounded; 0 when there is
    /// nothing to play (or a NaN), never more than MAX_FRAMES.
    static int FramesFor(double seconds, double frameTime);

    /// The replay played when none is named: the bundled win of car level 1.
    static std::string DefaultReplayPath();

    /// Points the engine at `dataDir`, registers the content and loads the first scene.
    static void Boot(const std::string& dataDir);

    /// Plays up to `frames` frames of `frameTime` seconds, applying `replay` (may be null) as its
    /// times come. Stops early when the application quits, or AFTER_MAIN_MENU_SECONDS after the
    /// menu's main screen shows with no replay events left (counted from whichever comes last).
    /// `afterFrame`, when given, is called after each frame with the frames played so far.
    /// Returns the frames played.
    static int Play(int frames, double frameTime, ReplayPlayer* replay,
                    const std::function<void(int played)>& afterFrame = {});

    /// A level summary screen is showing.
    static bool SummaryShown();

    /// The captured error lines that mean the session could not save the player record or could
    /// not load a scene; empty when it did both.
    static std::vector<std::string> SessionFailures();
    /// The menu's main screen is showing.
    static bool MainMenuShown();
};

}  // namespace velbrook::app
