#pragma once

#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace velbrook::content {

/// One vehicle of the garage as the data file describes it (see data/vehicles.json). Lengths
/// in metres in the vehicle's own frame: X right, Y up, Z forward, origin on the ground at the
/// middle of the body.
struct VehicleDef {
    enum class Drive { Front, Rear, All };
    enum class View { Outside, Inside, Hood };

    int id = 0;
    std::string model;
    float mass = 1200.0f;  ///< kg
    engine::Vector3 size{1.8f, 1.45f, 4.2f};
    /// Height of the underbody above the ground.
    float clearance = 0.15f;
    float wheelbase = 2.6f;
    float track = 1.5f;
    float wheelRadius = 0.32f;
    /// Front bumper to front axle.
    float frontOverhang = 0.8f;

    int engineType = 0;  ///< 0 combustion, 1 electric
    float power = 100.0f;  ///< kW
    float maxPowerRpm = 5500.0f;
    float revLimiterRpm = 6500.0f;

    Drive drive = Drive::Rear;
    std::vector<float> gears{3.6f, 2.1f, 1.4f, 1.0f, 0.8f};
    float reverseGear = 3.3f;
    float finalDrive = 3.9f;
    float maxSteer = 35.0f;  ///< degrees at full lock
    float brakeTorque = 2000.0f;  ///< N m per wheel

    /// Camera-switcher order; the first is the outside orbit view, the inside view comes last
    /// (the start camera counts one step to hood and two to inside).
    std::vector<View> views{View::Outside, View::Hood, View::Inside};
    float cameraDistance = 6.0f;
    bool mirrors = true;
    bool frontPlate = true;
    bool rearPlate = true;
    /// Parking-sensor sets the vehicle can be fitted with (0 to 3).
    int sensorSets = 3;
    /// A tow hitch behind the rear bumper, for the trailer levels.
    bool towHitch = true;

    float FrontAxleZ() const { return size.z * 0.5f - frontOverhang; }
    float RearAxleZ() const { return FrontAxleZ() - wheelbase; }
};

}  // namespace velbrook::content
