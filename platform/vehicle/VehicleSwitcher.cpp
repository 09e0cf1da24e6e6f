/*
 * Moves the player between the vehicles of a list. Start and the change methods all end in
 * ActivateVehicle, which puts the other vehicles away before it brings out the chosen one and
 * records it as active. The game's hooks run before the start and after a successful activation.
 */
#include "platform/vehicle/VehicleSwitcher.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"

namespace engine {

VehicleController* VehicleSwitcher::activeVehicle() const {
    if (activeVehicleIndex < 0 || activeVehicleIndex >= static_cast<int>(vehicles.size()))
        return nullptr;
    return vehicles[static_cast<size_t>(activeVehicleIndex)].get();
}

void VehicleSwitcher::Start() {
    // The hook runs before the fields below are read, so it can still change the starting vehicle.
    if (auto& hook = VehicleHooks::Get().switcherStart) hook(*this);
    ActivateVehicle(startInVehicle ? activeVehicleIndex : -1);
}

void VehicleSwitcher::ChangeVehicle(int index) {
    if (index < 0 || index >= static_cast<int>(vehicles.size())) {
        Log::Warning("VehicleSwitcher: no vehicle " + std::to_string(index));
        return;
    }
    activeVehicleIndex = index;
    ActivateVehicle(index);
}

void VehicleSwitcher::NextVehicle() {
    if (vehicles.empty()) return;
    ChangeVehicle((activeVehicleIndex + 1) % static_cast<int>(vehicles.size()));
}

void VehicleSwitcher::PreviousVehicle() {
    if (vehicles.empty()) return;
    int n = static_cast<int>(vehicles.size());
    // The remainder of a negative number is negative in C++, so n is added: from index 0 of 3, -1
    // becomes 2.
    ChangeVehicle(((activeVehicleIndex - 1) % n + n) % n);
}

void VehicleSwitcher::ActivateVehicle(int index) {
    const int n = static_cast<int>(vehicles.size());
    if (index >= n) {
        Log::Warning("VehicleSwitcher: no vehicle " + std::to_string(index));
        index = -1;
    }
    for (int i = 0; i < n; ++i) {
        if (i == index) continue;
        VehicleController* v = vehicles[static_cast<size_t>(i)].get();
        if (!v) continue;
        v->SetEnabled(false);
        v->gameObject()->SetTag(INACTIVE_TAG);
        if (deactivateInactiveVehicles) v->gameObject()->SetActive(false);
    }
    VehicleController* chosen = index >= 0 ? vehicles[static_cast<size_t>(index)].get() : nullptr;
    if (!chosen) {
        // Clears the active vehicle only if it belongs to this list; one from elsewhere stays
        // active.
        if (VehicleController* current = VehicleController::ActiveVehicle())
            for (const auto& v : vehicles)
                if (v.get() == current) VehicleController::SetActiveVehicle(nullptr);
        return;
    }
    chosen->SetEnabled(true);
    chosen->gameObject()->SetTag(ACTIVE_TAG);
    chosen->gameObject()->SetActive(true);
    // Needed even after enabling, because a controller claims the active place by itself only when
    // it is empty.
    VehicleController::SetActiveVehicle(chosen);
    if (auto& hook = VehicleHooks::Get().switcherActivated) hook(*this, index);
}

}  // namespace engine
