#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Differential;

/// Gearbox: reverse (-1), neutral (0) and forward gears 1..n. A shift is not instant: the
/// selected gear changes at once, but the box carries no torque for `shiftDuration` before the
/// new gear engages.
class Transmission {
public:
    std::string name = "Transmission";
    /// Ratios of gears 1..n.
    std::vector<float> forwardGears{3.6f, 2.1f, 1.4f, 1.0f, 0.8f};
    /// Ratio of gear -1 (a positive number; the direction comes from the gear).
    float reverseGear = 3.3f;
    /// Seconds in neutral between two gears.
    float shiftDuration = 0.2f;
    /// Mechanical efficiency, 0..1.
    float efficiency = 0.9f;
    /// In a forward gear, change up and down by itself between gear 1 and the top gear.
    bool automatic = true;
    float upshiftRPM = 5000.0f;
    float downshiftRPM = 2000.0f;
    /// What the gearbox drives; empty when nothing is connected.
    std::shared_ptr<Differential> output;

    /// The gear selected: the one the box is in or shifting into. Its name is the gear name.
    int gear() const { return target_; }
    /// The gear that carries torque now: 0 while a shift is under way.
    int engagedGear() const { return gear_; }
    bool isShifting() const { return shiftTimer_ > 0; }
    int forwardGearCount() const { return static_cast<int>(forwardGears.size()); }

    /// Shifts into gear `g` (-1 .. forwardGearCount()). Neutral is immediate, other gears
    /// engage after shiftDuration. Shifting into the gear already targeted does nothing; a gear
    /// the box does not have is refused with a warning.
    void ShiftInto(int g);
    /// Shift up or down one gear from the selected one (within -1..n).
    void ShiftUp() { ShiftInto(target_ + 1); }
    void ShiftDown() { ShiftInto(target_ - 1); }

    /// "R" for reverse, "N" for neutral, the number otherwise.
    static std::string GearName(int g);
    /// Name of the selected gear.
    std::string gearName() const { return GearName(target_); }

    /// Signed ratio of the engaged gear (negative in reverse, 0 in neutral).
    float GearRatio() const;
    /// Name of what the gearbox drives, or "" when nothing is connected.
    std::string OutputName() const;

    /// Advances a shift under way; in automatic mode also picks the forward gear for the
    /// engine speed. `dt` in seconds.
    void Update(float dt, float engineRPM);

private:
    int gear_ = 0;
    int target_ = 0;
    float shiftTimer_ = 0.0f;
};

}  // namespace engine
