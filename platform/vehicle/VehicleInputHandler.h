#pragma once

namespace engine {

class PlayerDrivingInput;

/// The inputs a vehicle drives by. With autoSetInput on, the active vehicle copies the player's
/// input here every step; with it off, the values stay as code sets them.
class VehicleInputHandler {
public:
    /// Take the player's input (the automatic-input flag).
    bool autoSetInput = true;
    /// 0..1.
    float throttle = 0.0f;
    /// 0..1.
    float brakes = 0.0f;
    /// -1..1, positive to the right.
    float steering = 0.0f;
    /// throttle - brakes, -1..1.
    float vertical = 0.0f;
    /// 0..1.
    float handbrake = 0.0f;

    /// Copies `player` when autoSetInput is on and there is one; clamps the values either way.
    void Update(const PlayerDrivingInput* player);
};

}  // namespace engine
