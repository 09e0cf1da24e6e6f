#pragma once

#include <string>

namespace engine {

/// Couples the engine to the gearbox. At a standstill it slips, which is what lets an
/// automatic creep forward in gear without throttle.
class Clutch {
public:
    std::string name = "Clutch";
    /// The creep torque the vehicle is tuned for, N m at the wheels (all driven wheels together).
    float baseCreepTorque = 500.0f;
    /// The creep torque in use now; 0 stops the creep. Starts at the base value.
    float creepTorque = 500.0f;
    /// The creep fades out linearly up to this speed, m/s.
    float creepSpeed = 1.5f;

    /// Creep torque at the wheels for a speed along the direction of the engaged gear (m/s;
    /// negative when rolling against it, which gets the full creep).
    float CreepTorqueAt(float speedAlongGear) const;
};

}  // namespace engine
