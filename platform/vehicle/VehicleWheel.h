#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace engine {

/// One wheel on a ray-cast suspension: its settings and what the last step made of it.
class VehicleWheel {
public:
    std::string name;
    /// Top of the suspension, in the vehicle object's local space.
    Vector3 position;
    /// Metres.
    float radius = 0.35f;
    /// Free length of the spring, metres.
    float suspensionRestLength = 0.3f;
    /// Spring rate per kilogram of vehicle mass (N/m per kg): about g / (4 × sag).
    float suspensionStiffness = 30.0f;
    /// Damper rates per kilogram of vehicle mass.
    float dampingCompression = 3.0f;
    float dampingRelaxation = 3.5f;
    /// Grip: the largest tyre force as a multiple of the wheel's load.
    float friction = 1.2f;
    /// How much the side force rolls the body, 0..1 (lower keeps a car from tipping).
    float rollInfluence = 0.1f;
    bool steer = false;
    bool brake = true;
    bool handbrake = false;
    /// Drawn wheel; posed from the simulation every frame.
    Ref<Transform> visual;

    // Filled in by the simulation.
    bool isGrounded = false;
    /// World point where the ray met the ground (valid while grounded).
    Vector3 contactPoint;
    /// Current spring length, metres.
    float suspensionLength = 0.0f;
    /// Spin, radians, and rate, rpm.
    float rotation = 0.0f;
    float rpm = 0.0f;
    /// Angle the wheel is steered to, degrees.
    float steerAngle = 0.0f;
    /// Drive force and brake force asked of the wheel in the last step, N.
    float driveForce = 0.0f;
    float brakeForce = 0.0f;
};

}  // namespace engine
