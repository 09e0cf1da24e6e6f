#pragma once

#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace velbrook {

/// Per vehicle number, the icons of its wheel sets (by wheel-set number), for the garage rows
/// and the summary's wheel-unlock screen.
class WheelsSpritesData {
public:
    struct VehicleReference {
        /// The vehicle's name in the asset; for the editor only.
        std::string _vehicleName;
        std::vector<engine::SpritePtr> _wheels;
    };

    std::vector<VehicleReference> _vehicles;
};

}  // namespace velbrook
