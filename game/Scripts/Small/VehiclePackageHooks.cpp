/*
 * Connects the vehicle packages to the game's own state. InstallVehiclePackageHooks stores plain
 * function pointers, and the packages call them with the component concerned. The hooks keep no
 * state of their own: they read the player record or the arguments and write straight into that
 * component or the HUD. Where the record or a scene object is missing, they leave things as they
 * are.
 */
#include "game/Scripts/Small/VehiclePackageHooks.h"

#include <cstddef>

#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/ElectricEngineSoundBridge.h"
#include "platform/vehicle/FlipOverCheck.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleHooks.h"
#include "platform/vehicle/VehicleSwitcher.h"

namespace velbrook {

namespace {

/// Switches a camera object to `on` when it exists and is not so already.
void SetCameraShown(const engine::Ref<engine::GameObject>& camera, bool on) {
    // MirrorCameraSync comes through here on each camera switcher update, so the comparison spares
    // a SetActive call when nothing has changed.
    if (engine::GameObject* go = camera.get(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void VehiclePackageHooks::FlipOverFailHook(engine::FlipOverCheck& check) {
    if (!check.finishLevelOnFlip) {
        check.RightInstantly();
        return;
    }
    // Without a HUD scene the vehicle just stays on its roof.
    engine::GameObject* hud = engine::GameObject::Find("UIManager");
    if (!hud) return;
    if (UIManager* ui = hud->GetComponent<UIManager>()) ui->ShowLevelFailedScreen(true, true);
}

void VehiclePackageHooks::PlayerVehicleSelectHook(engine::VehicleSwitcher& switcher) {
    // A switcher that keeps its other vehicles active starts on its own index.
    if (!switcher.deactivateInactiveVehicles) return;
    if (PlayerDataManager* record = Singleton<PlayerDataManager>::Instance())
        switcher.activeVehicleIndex = record->CurrentVehicle();
}

void VehiclePackageHooks::VehicleSwitchZoomHook(engine::VehicleSwitcher& switcher, int index) {
    engine::OrbitCameraRig* rig = switcher._vehicleOrbitCamera.get();
    if (!rig) return;
    // A vehicle without a zoom entry keeps the present camera distance.
    if (index < 0 || static_cast<std::size_t>(index) >= switcher.cameraZoom.size()) return;
    // The tween outlives this call, so its callbacks hold a checked reference and not the raw
    // pointer. If the rig is destroyed within the half second, the getter answers 0 and the setter
    // does nothing.
    engine::Ref<engine::OrbitCameraRig> camera = rig;
    engine::Tweens::To([camera] { return camera ? camera->distance : 0.0f; },
                       [camera](float d) {
                           if (camera) camera->distance = d;
                       },
                       switcher.cameraZoom[static_cast<std::size_t>(index)], ZOOM_DURATION)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(camera);
}

void VehiclePackageHooks::MirrorCameraSync(engine::CameraSwitcher& switcher) {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    // Without a record the cameras stay as they were, rather than being switched off.
    if (!record) return;
    SetCameraShown(switcher._reverseCamera, record->_showingRearMirror);
    SetCameraShown(switcher._leftMirrorCamera, record->_showingSideMirrors);
    SetCameraShown(switcher._rightMirrorCamera, record->_showingSideMirrors);
}

void VehiclePackageHooks::SetElectricVehicleVolume(engine::ElectricEngineSoundBridge& bridge,
                                                   float _vol) {
    // A volume of 0.9 gives 0.3 inside and 0.9 outside.
    if (engine::EngineSound* interior = bridge.interior.get())
        interior->overallVolume = _vol > 0.0f ? _vol / 3.0f : 0.0f;
    if (engine::EngineSound* exterior = bridge.exterior.get()) exterior->overallVolume = _vol;
}

void InstallVehiclePackageHooks() {
    engine::VehicleHooks& hooks = engine::VehicleHooks::Get();
    hooks.flipOverInstantRighting = &VehiclePackageHooks::FlipOverFailHook;
    hooks.switcherStart = &VehiclePackageHooks::PlayerVehicleSelectHook;
    hooks.switcherActivated = &VehiclePackageHooks::VehicleSwitchZoomHook;
    hooks.cameraSwitcherUpdate = &VehiclePackageHooks::MirrorCameraSync;
    hooks.electricVehicleVolume = &VehiclePackageHooks::SetElectricVehicleVolume;
}

}  // namespace velbrook
