#pragma once

#include "content/templates/VehicleDef.h"
#include "platform/core/GameObject.h"

namespace velbrook {
class ParkingSensorBase;
}

namespace velbrook::content {

/// The three parking-sensor sets a vehicle can be fitted with. Each set has front and rear
/// zones in three bands of distance (band 1 nearest, which beeps fastest), a beep source per
/// end, the bumper visuals, the off-at-speed indicator and the rear distance meter. Better sets
/// cover the corners and reach further.
class ParkingSensorSets {
public:
    ParkingSensorSets() = delete;

    static constexpr int SET_COUNT = 3;
    static constexpr int BANDS = 3;

    struct Fit {
        /// Zones across the bumper.
        int columns;
        /// Metres from the bumper to the far edge of the outer band.
        float reach;
    };
    /// The fit of set `set` (1 to SET_COUNT).
    static Fit FitOf(int set);

    /// Set `set` under `vehicle`, switched off (the customisation switches the chosen one on).
    static ParkingSensorBase* Build(const VehicleDef& def, engine::GameObject* vehicle, int set);
};

}  // namespace velbrook::content
