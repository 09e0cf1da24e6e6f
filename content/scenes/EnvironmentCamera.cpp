/*
 * Switches this object's camera off while the active vehicle shows a view of its own and on
 * otherwise, deciding afresh in each LateUpdate.
 */
#include "content/scenes/EnvironmentCamera.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook::content {

void EnvironmentCamera::Awake() { camera_ = GetComponent<engine::Camera>(); }

bool EnvironmentCamera::VehicleViewActive() {
    engine::VehicleController* vehicle = engine::VehicleController::ActiveVehicle();
    if (!vehicle) return false;
    auto* switcher = vehicle->GetComponentInChildren<engine::CameraSwitcher>();
    engine::GameObject* view = switcher ? switcher->currentCamera() : nullptr;
    // A vehicle without a switcher, or whose current view is inactive in the hierarchy, counts as
    // showing none.
    return view && view->activeInHierarchy();
}

// After the vehicles' camera switchers have had their update, before the cameras render.
void EnvironmentCamera::LateUpdate() {
    if (!camera_) return;
    bool standDown = VehicleViewActive();
    // Equal values mean the camera is in the wrong state, so SetEnabled is called only on a
    // change.
    if (camera_->enabled() == standDown) camera_->SetEnabled(!standDown);
}

}  // namespace velbrook::content
