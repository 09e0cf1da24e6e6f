#pragma once

#include <memory>
#include <vector>

#include "platform/vehicle/Clutch.h"
#include "platform/vehicle/Differential.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleEngine.h"

namespace engine {

/// Engine -> clutch -> transmission -> differential -> wheels. Turns the throttle and the
/// vehicle's speed into the torque each driven wheel gets.
class Powertrain {
public:
    /// A rear-wheel drive: one "Rear Differential" on wheels 2 and 3 (rear left, rear right).
    Powertrain();

    VehicleEngine engine;
    Clutch clutch;
    Transmission transmission;
    /// Every differential of the vehicle; the transmission's output is one of them.
    std::vector<std::shared_ptr<Differential>> differentials;

    /// Replaces the differentials with one and connects the transmission to it.
    std::shared_ptr<Differential> SetDrive(std::string name, std::vector<int> wheels,
                                           float finalDriveRatio = 3.9f);

    /// One fixed step. `throttle` 0..1, `forwardSpeed` m/s along the vehicle (negative when
    /// rolling back), `wheelRadius` of the driven wheels in metres. Updates the engine speed and
    /// the gearbox and returns the torque for all driven wheels together, N m, positive
    /// forward. In gear the creep torque is the floor of what the engine gives.
    float Step(float dt, float throttle, float forwardSpeed, float wheelRadius);

    /// What the last Step returned.
    float wheelTorque() const { return wheelTorque_; }
    /// Overall ratio of the engaged gear and the output's final drive (0 in neutral or with
    /// nothing connected).
    float TotalRatio() const;

private:
    float wheelTorque_ = 0.0f;
};

}  // namespace engine
