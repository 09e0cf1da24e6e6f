#pragma once

#include <string>
#include <vector>

namespace engine {

/// An open differential: splits its input torque equally over the wheels it drives.
class Differential {
public:
    Differential() = default;
    Differential(std::string name_, std::vector<int> wheels_, float finalDriveRatio_ = 3.9f)
        : name(std::move(name_)), wheels(std::move(wheels_)), finalDriveRatio(finalDriveRatio_) {}

    /// "Front Differential", "Rear Differential", or another name for an all-wheel drive.
    std::string name = "Rear Differential";
    /// Indices into the vehicle's wheel list.
    std::vector<int> wheels;
    float finalDriveRatio = 3.9f;
};

}  // namespace engine
