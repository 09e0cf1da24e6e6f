#pragma once

namespace velbrook::content {

/// Names of the scenes in the build settings.
struct SceneNames {
    /// The scene the game starts in.
    static constexpr const char* FIRST = "Start";
    /// The transitions' loading screen, loaded additively for each scene change.
    static constexpr const char* LOADING = "Loading";
    static constexpr const char* MAIN_MENU = "MainMenu";
    static constexpr const char* HUD = "IngameUI";
};

}  // namespace velbrook::content
