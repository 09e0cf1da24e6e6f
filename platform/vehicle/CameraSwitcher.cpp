/*
 * Keeps one index as the truth about which view is in use and makes the camera objects follow it.
 * Switching sets the index and applies it at once; Update applies it again each frame, which
 * undoes outside changes to the cameras' active flags.
 */
#include "platform/vehicle/CameraSwitcher.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"

namespace engine {

void CameraSwitcher::Awake() {
    // A vehicle assigned beforehand is kept.
    if (!vehicle) vehicle = GetComponentInParent<VehicleController>(true);
}

void CameraSwitcher::Start() { Apply(); }

GameObject* CameraSwitcher::currentCamera() const {
    if (current_ < 0 || current_ >= cameraCount()) return nullptr;
    return cameras[static_cast<size_t>(current_)].get();
}

bool CameraSwitcher::currentIsInside() const {
    return std::find(insideCameras.begin(), insideCameras.end(), current_) != insideCameras.end();
}

void CameraSwitcher::NextCamera() {
    if (cameras.empty()) return;
    SetCamera((current_ + 1) % cameraCount());
}

void CameraSwitcher::PreviousCamera() {
    if (cameras.empty()) return;
    // Adding the count first keeps the left side of % from going negative: from view 0 of 3, (0 +
    // 3 - 1) % 3 is 2.
    SetCamera((current_ + cameraCount() - 1) % cameraCount());
}

void CameraSwitcher::SetCamera(int index) {
    if (index < 0 || index >= cameraCount()) {
        Log::Warning("CameraSwitcher: no camera " + std::to_string(index));
        return;
    }
    current_ = index;
    Apply();
}

void CameraSwitcher::Apply() {
    for (int i = 0; i < cameraCount(); ++i) {
        GameObject* cam = cameras[static_cast<size_t>(i)].get();
        // Destroyed or unset entries are skipped, and SetActive is called only on a mismatch, so
        // the per-frame pass leaves matching cameras alone.
        if (cam && cam->activeSelf() != (i == current_)) cam->SetActive(i == current_);
    }
    if (VehicleController* v = vehicle.get()) v->cameraInsideVehicle = currentIsInside();
}

void CameraSwitcher::Update() {
    VehicleController* v = vehicle.get();
    // A disabled vehicle stops both the upkeep and the game hook; having no vehicle at all stops
    // neither.
    if (v && !v->isActiveAndEnabled()) return;
    Apply();
    if (auto& hook = VehicleHooks::Get().cameraSwitcherUpdate) hook(*this);
}

}  // namespace engine
