#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace engine {

/// Keeps its (camera) object on a sphere around a target, looking at it: the player turns the
/// view by dragging and zooms with the distance. By default the orbit turns with the target's
/// heading and pitch (not its roll), so the view stays behind a car as it drives.
class OrbitCameraRig : public Behaviour {
public:
    Ref<Transform> target;
    /// Look at the target's position plus this, in world axes (so the pivot does not swing
    /// with the target's roll).
    Vector3 targetOffset{0.0f, 1.0f, 0.0f};
    /// Metres from the look-at point.
    float distance = 6.0f;
    /// Added to distance (reversing, towing).
    float distanceCorrection = 0.0f;
    /// The range Zoom keeps the distance in.
    float minDistance = 2.0f;
    float maxDistance = 20.0f;
    /// Rotate() does something.
    bool allowRotation = true;
    /// Orbit relative to the target's heading and pitch; off, relative to the world.
    bool followTargetPitchAndYaw = true;
    /// Orbit angles, degrees: yaw about the vertical, pitch above the horizon.
    float yaw = 0.0f;
    float pitch = 15.0f;
    float minPitch = -10.0f;
    float maxPitch = 80.0f;

    /// distance + distanceCorrection.
    float TotalDistance() const { return distance + distanceCorrection; }
    /// Turns the orbit by degrees (a drag); nothing while rotation is not allowed.
    void Rotate(float yawDegrees, float pitchDegrees);
    /// Moves the distance by `delta` metres within minDistance..maxDistance.
    void Zoom(float delta);
    /// Places the camera now.
    void Apply();

    void LateUpdate() override { Apply(); }

private:
    /// The target's heading and pitch in degrees.
    void TargetAngles(float& yawOut, float& pitchOut) const;

    bool lastFollow_ = true;
};

}  // namespace engine
