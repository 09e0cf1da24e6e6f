#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {

class VehicleController;

/// Per-engine record of the active vehicle: the one the player drives and the cameras, HUD and
/// sensors follow.
class VehicleRegistry : public EngineService {
public:
    static VehicleRegistry& Current() { return Engine::Get().GetService<VehicleRegistry>(); }

    /// The active vehicle, or nullptr (none yet, or it was destroyed or disabled).
    VehicleController* active() const { return active_.get(); }
    void SetActive(VehicleController* vehicle) { active_ = vehicle; }

private:
    Ref<VehicleController> active_;
};

}  // namespace engine
