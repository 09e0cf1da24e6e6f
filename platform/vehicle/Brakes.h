#pragma once

namespace engine {

/// Wheel brakes, with the automatic's habits: a drag while the throttle is released and an
/// optional hold while idle.
class Brakes {
public:
    /// Torque per wheel at full brake input, N m.
    float maxTorque = 2000.0f;
    /// Braking while the throttle is released, as a multiple of brakeOffThrottleTorque:
    /// 0 none, 1 holds a stopped vehicle, 5 a firm stop.
    float brakeOffThrottleIntensity = 0.0f;
    /// Torque per wheel of intensity 1, N m.
    float brakeOffThrottleTorque = 150.0f;
    /// With the throttle released and slower than idleSpeed, brake fully.
    bool brakeWhileIdle = false;
    /// m/s.
    float idleSpeed = 0.5f;

    /// Torque per braked wheel, N m (0..maxTorque), for the inputs (0..1) and the vehicle's
    /// speed (m/s, either sign).
    float BrakeTorque(float brakeInput, float throttleInput, float speed) const;
};

}  // namespace engine
