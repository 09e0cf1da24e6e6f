#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/VehiclePart.h"

namespace velbrook::content {

/// The environment's own view. Driven vehicles bring their cameras (tagged "MainCamera", the
/// outside one with the orbit rig the HUD works with); while such a vehicle is active this
/// camera stands down, so that the vehicle's view is the main camera. Without one (before the
/// spawn, in an empty environment) it is the main camera itself.
class EnvironmentCamera : public engine::Behaviour {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    /// True while the switcher shows one of its vehicle's own cameras.
    static bool ViewActive(engine::CameraSwitcher* switcher);

    engine::Ref<engine::Camera> camera_;
    engine::VehiclePart<engine::CameraSwitcher> switcher_;
};

}  // namespace velbrook::content
