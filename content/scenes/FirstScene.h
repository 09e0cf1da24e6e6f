#pragma once

namespace velbrook::content {

/// The scene the game starts in: the analytics starter, a splash and the transition to the main
/// menu, which its StartSceneManager plays as soon as it starts.
class FirstScene {
public:
    FirstScene() = delete;
    static void Register();
};

}  // namespace velbrook::content
