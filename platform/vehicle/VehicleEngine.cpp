/*
 * Works out engine torque and power from a relative curve and the rated power. Curve picks the
 * tuned points or a built-in set, CurveAt interpolates in it, and PeakTorque finds the scale that
 * Torque and PowerAt apply.
 */
#include "platform/vehicle/VehicleEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

namespace {
// A petrol engine: strong mid-range, tailing off toward the limiter.
const std::vector<VehicleEngine::CurvePoint> kCombustionCurve{
    {0.0f, 0.45f}, {1000.0f, 0.6f}, {2500.0f, 0.85f}, {4000.0f, 1.0f},
    {5500.0f, 0.92f}, {6500.0f, 0.75f}};
// A motor: full torque from standstill, then constant power.
const std::vector<VehicleEngine::CurvePoint> kElectricCurve{
    {0.0f, 1.0f}, {3000.0f, 1.0f}, {4500.0f, 0.667f}, {6000.0f, 0.5f}, {9000.0f, 0.333f}};

constexpr float kRpmToRadPerSecond = 2.0f * Mathf::PI / 60.0f;
}  // namespace

const std::vector<VehicleEngine::CurvePoint>& VehicleEngine::Curve() const {
    if (!torqueCurve.empty()) return torqueCurve;
    return engineType == ELECTRIC ? kElectricCurve : kCombustionCurve;
}

float VehicleEngine::CurveAt(float atRpm) const {
    const auto& c = Curve();
    if (atRpm <= c.front().rpm) return c.front().torque;
    for (size_t i = 1; i < c.size(); ++i) {
        if (atRpm <= c[i].rpm) {
            float span = c[i].rpm - c[i - 1].rpm;
            float t = span > 0 ? (atRpm - c[i - 1].rpm) / span : 1.0f;
            // At 1750 rpm on the combustion curve, halfway from 1000 to 2500, this gives 0.6 +
            // 0.25 × 0.5 = 0.725.
            return c[i - 1].torque + (c[i].torque - c[i - 1].torque) * t;
        }
    }
    return c.back().torque;
}

float VehicleEngine::PeakTorque() const {
    float rel = CurveAt(maxPowerRPM);
    float omega = maxPowerRPM * kRpmToRadPerSecond;
    // Guards the division below; the negated test also turns away a NaN power.
    if (rel <= 0 || omega <= 0 || !(maxPower > 0)) return 0.0f;
    // Power is torque times angular speed. With the defaults, 110000 W / (0.92 × 576 rad/s) is
    // about 208 N m at the peak.
    return maxPower * 1000.0f / (rel * omega);
}

float VehicleEngine::Torque(float atRpm, float throttle) const {
    if (atRpm >= revLimiterRPM) return 0.0f;
    return PeakTorque() * CurveAt(std::max(atRpm, 0.0f)) * Mathf::Clamp01(throttle);
}

float VehicleEngine::PowerAt(float atRpm) const {
    return Torque(atRpm, 1.0f) * atRpm * kRpmToRadPerSecond / 1000.0f;
}

}  // namespace engine
