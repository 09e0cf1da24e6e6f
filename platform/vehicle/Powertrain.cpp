/*
 * Turns throttle and road speed into wheel torque, one step at a time. In gear the wheels dictate
 * the engine speed, and the engine's torque times the total ratio, or the clutch's creep if
 * larger, drives the wheels. Out of gear the engine revs on its own and the torque is zero.
 */
#include "platform/vehicle/Powertrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

namespace {
constexpr float kRadPerSecondToRpm = 60.0f / (2.0f * Mathf::PI);
// How fast a free-revving engine follows the throttle, rpm per second.
constexpr float kFreeRevRate = 6000.0f;
}  // namespace

Powertrain::Powertrain() { SetDrive("Rear Differential", {2, 3}); }

std::shared_ptr<Differential> Powertrain::SetDrive(std::string name, std::vector<int> wheels,
                                                   float finalDriveRatio) {
    auto diff = std::make_shared<Differential>(std::move(name), std::move(wheels), finalDriveRatio);
    differentials = {diff};
    transmission.output = diff;
    return diff;
}

float Powertrain::TotalRatio() const {
    if (!transmission.output) return 0.0f;
    return transmission.GearRatio() * transmission.output->finalDriveRatio;
}

float Powertrain::Step(float dt, float throttle, float forwardSpeed, float wheelRadius) {
    throttle = Mathf::Clamp01(throttle);
    float ratio = TotalRatio();
    if (ratio == 0.0f || wheelRadius <= 0) {
        // Disengaged: the engine revs freely with the throttle.
        float target = engine.idleRPM + throttle * (engine.revLimiterRPM * 0.9f - engine.idleRPM);
        engine.rpm = Mathf::MoveTowards(engine.rpm, target, kFreeRevRate * dt);
        wheelTorque_ = 0.0f;
    } else {
        float direction = ratio > 0 ? 1.0f : -1.0f;
        float wheelRpm = forwardSpeed / wheelRadius * kRadPerSecondToRpm;
        // Below the idle speed the clutch slips and the engine stays at idle.
        engine.rpm = std::max(engine.idleRPM, wheelRpm * ratio);
        float driven = engine.Torque(engine.rpm, throttle) * std::fabs(ratio) *
                       transmission.efficiency;
        float creep = clutch.CreepTorqueAt(forwardSpeed * direction);
        wheelTorque_ = direction * std::max(driven, creep);
    }
    // Runs last, so the returned torque belongs to the ratio read at the start of the step.
    transmission.Update(dt, engine.rpm);
    return wheelTorque_;
}

}  // namespace engine
