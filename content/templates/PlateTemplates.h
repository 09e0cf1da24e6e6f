#pragma once

#include <string>

namespace velbrook::content {

/// The number-plate styles "Customization/Plates/Plates_0" .. "_19": each an object whose mesh
/// filter holds the plate's mesh, which the customisation step copies onto a vehicle's plates.
class PlateTemplates {
public:
    PlateTemplates() = delete;

    static constexpr int PLATE_COUNT = 20;
    static constexpr const char* PATH_PREFIX = "Customization/Plates/Plates_";

    static std::string PathOf(int plate) { return PATH_PREFIX + std::to_string(plate); }
    /// The mesh of plate style `plate`, shared by every vehicle that wears it.
    static std::string MeshNameOf(int plate) { return "Plate_" + std::to_string(plate); }

    static void Register();
};

}  // namespace velbrook::content
