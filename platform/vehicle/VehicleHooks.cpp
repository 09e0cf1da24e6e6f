/*
 * Creates the shared hook set on first use and empties it.
 */
#include "platform/vehicle/VehicleHooks.h"

namespace engine {

VehicleHooks& VehicleHooks::Get() {
    static VehicleHooks hooks;
    return hooks;
}

void VehicleHooks::Reset() { Get() = VehicleHooks{}; }

}  // namespace engine
