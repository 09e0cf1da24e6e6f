#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/feedback/SceneTransition.h"

namespace velbrook::content {

/// The game's one look for a scene change: a short fade to black over a full-screen fader, the
/// "Loading" scene's screen and bar meanwhile, the bar easing toward the loaders' progress.
/// Every scene that changes scene (the first scene, the menu's launches, the HUD's buttons)
/// puts one of these on an object of its own.
class SceneTransitions {
public:
    SceneTransitions() = delete;

    static constexpr float FADE_SECONDS = 0.4f;
    /// Bar fill per second; a full bar takes half a second.
    static constexpr float BAR_SPEED = 2.0f;

    /// A root object `name` with the transition and its fader child, in the scene being built.
    static engine::SceneTransition* Create(const std::string& name = "SceneTransition");
};

}  // namespace velbrook::content
