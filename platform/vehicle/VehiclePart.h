#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

/// A component of type T inside a vehicle, found once and held: per-frame callers ask for it
/// without walking the vehicle's hierarchy each time. The lookup is made again when the held
/// part no longer answers it: another vehicle is asked about, or the part has been destroyed,
/// deactivated or moved out of the vehicle (it goes with its vehicle).
template <class T>
class VehiclePart {
public:
    /// The vehicle's first active T, depth first (as GetComponentInChildren<T>()), or nullptr.
    T* Of(const VehicleController* vehicle) {
        if (!vehicle) return nullptr;
        if (!Answers(vehicle)) part_ = vehicle->GetComponentInChildren<T>();
        return part_.get();
    }

private:
    bool Answers(const VehicleController* vehicle) const {
        T* part = part_.get();
        return part && !part->destroyRequested() && part->gameObject()->activeInHierarchy() &&
               part->transform()->IsChildOf(vehicle->transform());
    }

    Ref<T> part_;
};

}  // namespace engine
