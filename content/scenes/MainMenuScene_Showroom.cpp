// The showroom behind the main screen and the garage: every garage vehicle on a turntable,
// one shown at a time, and the camera that orbits it.
#include "content/common/Objects.h"
#include "content/scenes/MainMenuScene.h"
#include "content/templates/VehicleTemplates.h"
#include "game/Scripts/MainMenuManager.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"

namespace velbrook::content {

void MainMenuScene::BuildShowroom(MainMenuManager& menu) {
    // Hidden until a screen shows it; the switcher starts on the player's vehicle.
    engine::GameObject* showroom = Objects::Create("Showroom");
    showroom->SetActive(false);
    auto* switcher = showroom->AddComponent<engine::VehicleSwitcher>();
    switcher->deactivateInactiveVehicles = true;
    menu._vChanger = switcher;

    engine::GameObject* turntable = Objects::Create("Turntable", showroom);
    auto* rotate = turntable->AddComponent<engine::AutoRotate>();
    rotate->speed = 12.0f;
    menu._carTurntable = rotate;

    // In id order, so the switcher's index is the vehicle id.
    for (int id = 0; id < VEHICLES; ++id) {
        const engine::Prefab* prefab = engine::Resources::Load(VehicleTemplates::PathOf(id));
        if (!prefab) {
            engine::Log::Error("Showroom: no vehicle template " + VehicleTemplates::PathOf(id));
            continue;
        }
        engine::GameObject* vehicle = engine::Instantiate(prefab, turntable->transform());
        // On show, not on the road: nothing may move it but the turntable.
        if (auto* body = vehicle->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
        switcher->vehicles.push_back(vehicle->GetComponent<engine::VehicleController>());
    }

    engine::GameObject* cameraObject = Objects::Create("ShowroomCamera", nullptr, {0, 2, -7});
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto* rig = cameraObject->AddComponent<engine::OrbitCameraRig>();
    rig->target = turntable->transform();
    rig->followTargetPitchAndYaw = false;
    rig->allowRotation = false;
    rig->distance = 7.0f;
    menu._vCamera = rig;
}

}  // namespace velbrook::content
