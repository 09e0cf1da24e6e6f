/*
 * Moves the angle toward input times full lock (0.5 of 35 gives 17.5), jumping there when
 * steeringSpeed is not positive.
 */
#include "platform/vehicle/Steering.h"

#include "platform/core/Mathf.h"

namespace engine {

void Steering::Update(float input, float dt) {
    float target = Mathf::Clamp(input, -1.0f, 1.0f) * maxSteeringAngle;
    angle = steeringSpeed > 0 ? Mathf::MoveTowards(angle, target, steeringSpeed * dt) : target;
}

}  // namespace engine
