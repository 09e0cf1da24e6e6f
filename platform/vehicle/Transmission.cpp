/*
 * Runs the gearbox as a selected gear and an engaged gear, joined by a timer. ShiftInto picks the
 * target and drops the engaged gear to neutral, so GearRatio gives 0 until Update has counted the
 * timer down.
 */
#include "platform/vehicle/Transmission.h"

#include "platform/core/Log.h"
#include "platform/vehicle/Differential.h"

namespace engine {

void Transmission::ShiftInto(int g) {
    if (g < -1 || g > forwardGearCount()) {
        Log::Warning("Transmission: no gear " + std::to_string(g));
        return;
    }
    if (g == target_) return;
    target_ = g;
    // A different target chosen in mid-shift also passes here and starts the full wait again.
    gear_ = 0;
    if (g == 0 || shiftDuration <= 0) {
        gear_ = g;
        shiftTimer_ = 0.0f;
    } else {
        shiftTimer_ = shiftDuration;
    }
}

std::string Transmission::GearName(int g) {
    if (g < 0) return "R";
    if (g == 0) return "N";
    return std::to_string(g);
}

float Transmission::GearRatio() const {
    if (gear_ < 0) return -reverseGear;
    if (gear_ == 0 || gear_ > forwardGearCount()) return 0.0f;
    return forwardGears[static_cast<size_t>(gear_ - 1)];
}

std::string Transmission::OutputName() const { return output ? output->name : std::string(); }

void Transmission::Update(float dt, float engineRPM) {
    if (shiftTimer_ > 0) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 1e-5f) {  // float steps need not sum exactly
            shiftTimer_ = 0.0f;
            gear_ = target_;
        }
        return;
    }
    // Reached only with no shift under way, so the automatic moves one gear at a time and never
    // leaves neutral or reverse.
    if (!automatic || gear_ < 1) return;
    if (engineRPM > upshiftRPM && gear_ < forwardGearCount())
        ShiftInto(gear_ + 1);
    else if (engineRPM < downshiftRPM && gear_ > 1)
        ShiftInto(gear_ - 1);
}

}  // namespace engine
