#include "content/scenes/EnvironmentCamera.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook::content {

void EnvironmentCamera::Awake() { camera_ = GetComponent<engine::Camera>(); }

bool EnvironmentCamera::ViewActive(engine::CameraSwitcher* switcher) {
    engine::GameObject* view = switcher ? switcher->currentCamera() : nullptr;
    return view && view->activeInHierarchy();
}

// After the vehicles' camera switchers have had their update, before the cameras render. The
// switcher is held between frames: this runs every frame.
void EnvironmentCamera::LateUpdate() {
    if (!camera_) return;
    bool standDown = ViewActive(switcher_.Of(engine::VehicleController::ActiveVehicle()));
    if (camera_->enabled() == standDown) camera_->SetEnabled(!standDown);
}

}  // namespace velbrook::content
