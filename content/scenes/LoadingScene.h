#pragma once

namespace velbrook::content {

/// The loading screen that every scene transition brings up: a full-screen backdrop, the logo
/// and a progress bar. The scene is loaded while a transition plays; its bar becomes that
/// transition's progress bar.
class LoadingScene {
public:
    LoadingScene() = delete;
    static void Register();
};

}  // namespace velbrook::content
