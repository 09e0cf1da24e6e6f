/*
 * Computes brake torque as the strongest of pedal, off-throttle drag and idle hold, capped at
 * maxTorque.
 */
#include "platform/vehicle/Brakes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

float Brakes::BrakeTorque(float brakeInput, float throttleInput, float speed) const {
    float torque = Mathf::Clamp01(brakeInput) * maxTorque;
    if (throttleInput <= 0.0f) {
        // The larger torque wins, they do not add: pedal 100 and drag 150 give 150.
        torque = std::max(torque, std::max(0.0f, brakeOffThrottleIntensity) * brakeOffThrottleTorque);
        if (brakeWhileIdle && std::fabs(speed) < idleSpeed) torque = maxTorque;
    }
    return std::min(torque, maxTorque);
}

}  // namespace engine
