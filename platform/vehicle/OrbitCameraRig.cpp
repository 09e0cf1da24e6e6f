/*
 * Places the camera on a sphere round a target from a stored yaw, pitch and distance. Rotate and
 * Zoom change only those stored values; Apply, run in each LateUpdate, reads the target's current
 * pose and turns them into a position and rotation.
 */
#include "platform/vehicle/OrbitCameraRig.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"

namespace engine {

void OrbitCameraRig::Rotate(float yawDegrees, float pitchDegrees) {
    if (!allowRotation) return;
    yaw += yawDegrees;
    pitch = Mathf::Clamp(pitch + pitchDegrees, minPitch, maxPitch);
}

void OrbitCameraRig::Zoom(float delta) {
    distance = Mathf::Clamp(distance + delta, minDistance, maxDistance);
}

// target is used unchecked here; Apply returns early without one before calling this.
void OrbitCameraRig::TargetAngles(float& yawOut, float& pitchOut) const {
    Vector3 f = target->rotation() * Vector3::forward();
    yawOut = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    pitchOut = -std::asin(Mathf::Clamp(f.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

void OrbitCameraRig::Apply() {
    Transform* t = target.get();
    if (!t) return;
    float baseYaw = 0.0f, basePitch = 0.0f;
    TargetAngles(baseYaw, basePitch);
    // Switching the follow mode keeps the view where it is instead of jumping.
    if (followTargetPitchAndYaw != lastFollow_) {
        // Turning follow off adds the target's angles and turning it on subtracts them: with the
        // target at yaw 90 and a stored yaw of 10, switching off stores 100 and the view stays.
        float sign = followTargetPitchAndYaw ? -1.0f : 1.0f;
        yaw += sign * baseYaw;
        pitch = Mathf::Clamp(pitch + sign * basePitch, minPitch, maxPitch);
        lastFollow_ = followTargetPitchAndYaw;
    }
    // Angles add up (rather than rotations compose) so that a flag change converts exactly.
    Quaternion orbit = followTargetPitchAndYaw
                           ? Quaternion::Euler(basePitch + pitch, baseYaw + yaw, 0.0f)
                           : Quaternion::Euler(pitch, yaw, 0.0f);
    Vector3 pivot = t->position() + targetOffset;
    Vector3 position = pivot - orbit * Vector3::forward() * TotalDistance();
    transform()->SetPositionAndRotation(position, orbit);
}

}  // namespace engine
