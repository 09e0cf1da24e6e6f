#pragma once

#include "platform/core/Behaviour.h"

namespace velbrook::content {

/// A HUD popup that goes by itself a while after it comes up (on game time, so it waits while
/// the game is paused). Hiding and showing it again starts its time over, which is how the HUD
/// replays a popup.
class TimedPopup : public engine::Behaviour {
public:
    /// Seconds on screen.
    float showSeconds = 2.5f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velbrook::content
