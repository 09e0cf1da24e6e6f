/*
 * Computes a creep torque that fades linearly with speed: 500 N m with a creepSpeed of 1.5 leaves
 * 250 at 0.75 m/s.
 */
#include "platform/vehicle/Clutch.h"

#include "platform/core/Mathf.h"

namespace engine {

float Clutch::CreepTorqueAt(float speedAlongGear) const {
    if (creepTorque <= 0) return 0.0f;
    if (creepSpeed <= 0) return 0.0f;
    return creepTorque * Mathf::Clamp01(1.0f - speedAlongGear / creepSpeed);
}

}  // namespace engine
