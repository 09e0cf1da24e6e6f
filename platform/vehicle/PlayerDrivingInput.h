#pragma once

#include "platform/core/Engine.h"

namespace engine {

/// What the player is asking of the driven vehicle right now, written by the on-screen
/// steering wheel and pedals (or a replay) and read by the active vehicle's input handler.
class PlayerDrivingInput : public EngineService {
public:
    /// 0..1.
    float throttle = 0.0f;
    /// 0..1.
    float brake = 0.0f;
    /// -1 (full left) .. 1 (full right).
    float steering = 0.0f;
    /// 0..1.
    float handbrake = 0.0f;

    /// The current engine's input.
    static PlayerDrivingInput& Current() { return Engine::Get().GetService<PlayerDrivingInput>(); }
};

}  // namespace engine
