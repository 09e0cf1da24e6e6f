#pragma once

#include <string>
#include <vector>

namespace engine {

/// The vehicle's motor. Torque comes from a curve scaled so that the engine delivers
/// `maxPower` at `maxPowerRPM`, which keeps power and torque consistent when either is tuned.
class VehicleEngine {
public:
    /// Combustion engines idle and rev; electric ones differ only in their default curve and in
    /// how their sound is made.
    static constexpr int COMBUSTION = 0;
    static constexpr int ELECTRIC = 1;

    struct CurvePoint {
        float rpm;
        float torque;  ///< fraction of the peak torque, 0..1
    };

    std::string name = "Engine";
    /// kW at maxPowerRPM.
    float maxPower = 110.0f;
    /// 0 combustion, 1 electric (other values are kept as set; they behave like combustion).
    int engineType = COMBUSTION;
    float idleRPM = 800.0f;
    float maxPowerRPM = 5500.0f;
    /// No torque above this.
    float revLimiterRPM = 6500.0f;
    /// Points in rising rpm; empty uses the built-in curve of the engine type.
    std::vector<CurvePoint> torqueCurve;

    /// Current speed of the crankshaft (or rotor), rpm.
    float rpm = 800.0f;

    /// Relative torque 0..1 at `atRpm`, linear between points, flat beyond the ends.
    float CurveAt(float atRpm) const;
    /// Peak torque in N m, derived from maxPower at maxPowerRPM.
    float PeakTorque() const;
    /// Torque in N m at `atRpm` for a throttle of 0..1; 0 at or above the rev limiter.
    float Torque(float atRpm, float throttle) const;
    /// Power in kW at `atRpm` under full throttle.
    float PowerAt(float atRpm) const;

private:
    const std::vector<CurvePoint>& Curve() const;
};

}  // namespace engine
