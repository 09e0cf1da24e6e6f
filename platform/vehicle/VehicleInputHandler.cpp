/*
 * Takes over the player's input when allowed, then forces every value to be finite and in range,
 * whoever set it.
 */
#include "platform/vehicle/VehicleInputHandler.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/vehicle/PlayerDrivingInput.h"

namespace engine {

namespace {
// A NaN that reached the wheels would poison the whole physics world.
float Sane(float v, float lo, float hi) { return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0.0f; }
}  // namespace

void VehicleInputHandler::Update(const PlayerDrivingInput* player) {
    if (autoSetInput && player) {
        throttle = player->throttle;
        brakes = player->brake;
        steering = player->steering;
        handbrake = player->handbrake;
        // Each pedal is cleaned before subtracting, so a NaN brake with throttle 0.8 gives 0.8
        // instead of losing both.
        vertical = Sane(player->throttle, 0, 1) - Sane(player->brake, 0, 1);
    }
    throttle = Sane(throttle, 0, 1);
    brakes = Sane(brakes, 0, 1);
    handbrake = Sane(handbrake, 0, 1);
    steering = Sane(steering, -1, 1);
    vertical = Sane(vertical, -1, 1);
}

}  // namespace engine
