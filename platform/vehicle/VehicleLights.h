#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

/// The vehicle's lamps as objects switched on and off: head and tail lamps by the driver, brake
/// lamps while braking and reversing lamps in reverse.
class VehicleLights {
public:
    std::vector<Ref<GameObject>> headLights;
    std::vector<Ref<GameObject>> brakeLights;
    std::vector<Ref<GameObject>> reverseLights;

    bool lightsOn() const { return on_; }
    void SetLightsOn(bool on);
    void ToggleLights() { SetLightsOn(!on_); }

    /// Brings the lamp objects in line with the lights and the vehicle's state.
    void Update(bool braking, bool reversing);

private:
    bool on_ = false;
};

}  // namespace engine
