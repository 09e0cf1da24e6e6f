/*
 * Builds a complete vehicle object from a VehicleDef and registers a factory for each garage
 * vehicle. Build makes the root, rigid body and controller first, then passes one Built record
 * through the steps. The body, wheel and plate steps collect their mesh filters in it, and
 * BuildCustomization reads those lists, so it has to run after them. The other steps hang lamps,
 * sounds, cameras and the hitch under the root and connect them to the controller. Positions are
 * worked out from the def's lengths, in the vehicle's own frame, and lean on the limits the
 * catalogue checked while parsing.
 */
#include "content/templates/VehicleTemplates.h"

#include <vector>

#include "content/assets/Palette.h"
#include "content/assets/SharedAssets.h"
#include "content/assets/WheelIcons.h"
#include "content/common/Objects.h"
#include "content/templates/ParkingSensorSets.h"
#include "content/templates/PlateTemplates.h"
#include "content/templates/VehicleCatalog.h"
#include "game/ColorsData.h"
#include "game/Scripts/Small/CarCollisionCheck.h"
#include "game/Scripts/Small/DisableCameraShadows.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/ElectricEngineSoundBridge.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FlipOverCheck.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Spring length without load. For a 0.32 m wheel the mount is at 0.52 m, so an unloaded wheel's
// centre hangs at 0.22 m. The springs have to give 0.1 m before the centre is one radius above the
// body's origin, so changing either constant alone shifts the ride height.
constexpr float kSuspensionRest = 0.3f;
// Suspension tops sit this far above the wheel radius: with the springs' rest length and their
// sag under the vehicle's weight, the body's origin then settles about on the ground.
constexpr float kWheelMountAboveRadius = 0.2f;

// Working record of one Build call. The pointers refer to components owned by the vehicle's
// objects, and root and controller have to be set before any step runs.
struct Built {
    GameObject* root = nullptr;
    engine::VehicleController* controller = nullptr;
    // Filters of the meshes that take the player's colour: the body and, where fitted, the
    // mirrors. Glass and trim are left out and so keep their own materials.
    std::vector<engine::MeshFilter*> paint;
    std::vector<engine::MeshFilter*> wheels;
    std::vector<engine::MeshFilter*> plates;
};

// The meshes hang at clearance height, so they are placed from the underbody and not from the
// ground.
void BuildBody(const VehicleDef& v, Built& b) {
    const Vector3& s = v.size;
    const float bodyHeight = s.y - v.clearance;
    GameObject* body = Objects::Create("Body", b.root, {0, v.clearance, 0});
    Objects::AddMesh(body, v.model + "_Body", VehicleTemplates::PAINT_MATERIAL);
    b.paint.push_back(body->GetComponent<engine::MeshFilter>());
    if (v.mirrors) {
        GameObject* mirrors = Objects::Create("Mirrors", b.root, {0, v.clearance + bodyHeight * 0.6f,
                                                                  v.FrontAxleZ() - v.wheelbase * 0.3f});
        Objects::AddMesh(mirrors, v.model + "_Mirrors", VehicleTemplates::PAINT_MATERIAL);
        b.paint.push_back(mirrors->GetComponent<engine::MeshFilter>());
    }
    Objects::AddMesh(Objects::Create("Glass", b.root, {0, v.clearance, 0}), v.model + "_Glass", "Glass");
    Objects::AddMesh(Objects::Create("Trim", b.root, {0, v.clearance, 0}), v.model + "_Trim", "Trim");

    // Solid shapes: the lower body over the whole footprint and the narrower cabin on top.
    GameObject* colliders = Objects::Create("Colliders", b.root);
    // The two boxes share the body height without a gap. At height 1.45 and clearance 0.15 the
    // body is 1.3 high: the lower box runs from 0.15 to 0.865 and the cabin from there to 1.45.
    const float lowerHeight = bodyHeight * 0.55f;
    GameObject* lower = Objects::Create("Collider_Body", colliders);
    lower->SetTag(VehicleTemplates::VEHICLE_COLLIDER_TAG);
    Objects::AddBox(lower, {s.x, lowerHeight, s.z}, {0, v.clearance + lowerHeight * 0.5f, 0});
    GameObject* cabin = Objects::Create("Collider_Cabin", colliders);
    cabin->SetTag(VehicleTemplates::VEHICLE_COLLIDER_TAG);
    const float cabinHeight = bodyHeight - lowerHeight;
    Objects::AddBox(cabin, {s.x * 0.9f, cabinHeight, s.z * 0.55f},
                    {0, v.clearance + lowerHeight + cabinHeight * 0.5f, -s.z * 0.05f});

    // What a parking spot measures: the footprint, a little inside the bodywork.
    GameObject* parking = Objects::Create("ParkingCollider", b.root);
    parking->SetTag(VehicleTemplates::PARKING_COLLIDER_TAG);
    // The box is 5 cm inside the bodywork on each side and at each end, and spans 0.1 to 0.5 m
    // above the underbody.
    Objects::AddBox(parking, {s.x - 0.1f, 0.4f, s.z - 0.1f}, {0, v.clearance + 0.3f, 0}, true);
}

void BuildWheels(const VehicleDef& v, Built& b) {
    GameObject* wheels = Objects::Create("Wheels", b.root);
    const float x = v.track * 0.5f;
    const float y = v.wheelRadius + kWheelMountAboveRadius;
    // This order is a contract: the first two wheels steer, the last two take the handbrake, and
    // BuildPowertrain picks driven wheels by the same indices.
    const char* names[] = {"FL", "FR", "RL", "RR"};
    const Vector3 at[] = {{-x, y, v.FrontAxleZ()}, {x, y, v.FrontAxleZ()},
                          {-x, y, v.RearAxleZ()}, {x, y, v.RearAxleZ()}};
    for (int i = 0; i < 4; ++i) {
        GameObject* visual = Objects::Create(std::string("Wheel_") + names[i], wheels, at[i]);
        // Wheel style 0 is only the starting mesh; the customisation component gets this filter
        // and the list of styles.
        Objects::AddMesh(visual, WheelIcons::MeshName(v.model, 0), "Tyre");
        b.wheels.push_back(visual->GetComponent<engine::MeshFilter>());
        engine::VehicleWheel w;
        w.name = names[i];
        w.position = at[i];
        w.radius = v.wheelRadius;
        w.suspensionRestLength = kSuspensionRest;
        w.steer = i < 2;
        w.handbrake = i >= 2;
        w.visual = visual->transform();
        // The wheel is copied into the controller, so its fields have to be filled in before this
        // line.
        b.controller->wheels.push_back(w);
    }
}

void BuildPowertrain(const VehicleDef& v, engine::VehicleController& vc) {
    engine::Powertrain& p = vc.powertrain;
    p.engine.maxPower = v.power;
    p.engine.engineType = v.engineType;
    p.engine.maxPowerRPM = v.maxPowerRpm;
    p.engine.revLimiterRPM = v.revLimiterRpm;
    // An electric motor stands still at rest. This has to come before the next line, which starts
    // the engine at its idle speed.
    if (v.engineType == engine::VehicleEngine::ELECTRIC) p.engine.idleRPM = 0.0f;
    p.engine.rpm = p.engine.idleRPM;
    p.transmission.forwardGears = v.gears;
    p.transmission.reverseGear = v.reverseGear;
    // With peak power at 5500 rpm the box shifts up at 4950 and down at 2475. Going from ratio 3.6
    // to 2.1 at the same road speed drops the engine to about 2890, still above the downshift
    // point. A next ratio of less than half the current one would land below it and invite an
    // immediate downshift.
    p.transmission.upshiftRPM = v.maxPowerRpm * 0.9f;
    p.transmission.downshiftRPM = v.maxPowerRpm * 0.45f;
    switch (v.drive) {
        case VehicleDef::Drive::Front: p.SetDrive("Front Differential", {0, 1}, v.finalDrive); break;
        case VehicleDef::Drive::Rear: p.SetDrive("Rear Differential", {2, 3}, v.finalDrive); break;
        case VehicleDef::Drive::All: p.SetDrive("Center Differential", {0, 1, 2, 3}, v.finalDrive); break;
    }
    // In proportion to the mass, so that heavy and light vehicles crawl alike.
    p.clutch.baseCreepTorque = p.clutch.creepTorque = v.mass * 0.42f;

    vc.steering.maxSteeringAngle = v.maxSteer;
    vc.brakes.maxTorque = v.brakeTorque;
    vc.input.autoSetInput = true;
    // A rough frontal area cut by a fixed factor: 1.8 m by 1.45 m gives about 0.78.
    vc.dragArea = v.size.x * v.size.y * 0.3f;
}

// Plates start with style 0. A vehicle without plates leaves the list empty, which also turns
// plate customisation off.
void BuildPlates(const VehicleDef& v, Built& b) {
    GameObject* plates = Objects::Create("Plates", b.root);
    auto add = [&](const char* name, float y, float z, float yaw) {
        GameObject* plate = Objects::Create(name, plates, {0, y, z}, {0, yaw, 0});
        Objects::AddMesh(plate, PlateTemplates::MeshNameOf(0), "Plate");
        b.plates.push_back(plate->GetComponent<engine::MeshFilter>());
    };
    // Each plate sits 1 cm proud of its bumper so that the two surfaces do not coincide. The rear
    // one is turned by 180 degrees to face backwards.
    if (v.frontPlate) add("Plate_Front", v.clearance + 0.25f, v.size.z * 0.5f + 0.01f, 0.0f);
    if (v.rearPlate) add("Plate_Rear", v.clearance + 0.35f, -v.size.z * 0.5f - 0.01f, 180.0f);
}

void BuildLights(const VehicleDef& v, Built& b) {
    GameObject* lights = Objects::Create("Lights", b.root);
    engine::VehicleLights& l = b.controller->lights;
    const float x = v.size.x * 0.35f, front = v.size.z * 0.5f, rear = -v.size.z * 0.5f;
    const float y = v.clearance + (v.size.y - v.clearance) * 0.35f;
    // The lamp's material name is also its mesh name. Each lamp starts inactive, and the
    // controller's light lists hold the references through which it can be switched on.
    auto lamp = [&](std::string name, const Vector3& at, const char* material) {
        GameObject* go = Objects::Create(std::move(name), lights, at);
        Objects::AddMesh(go, material, material);
        go->SetActive(false);
        return engine::Ref<GameObject>(go);
    };
    l.headLights = {lamp("HeadLight_L", {-x, y, front}, "HeadLight"),
                    lamp("HeadLight_R", {x, y, front}, "HeadLight")};
    l.brakeLights = {lamp("BrakeLight_L", {-x, y, rear}, "BrakeLight"),
                     lamp("BrakeLight_R", {x, y, rear}, "BrakeLight")};
    // The reverse lamps sit inboard of the brake lamps at the same height: on a 1.8 m wide body,
    // about 0.38 m from the middle against 0.63 m.
    l.reverseLights = {lamp("ReverseLight_L", {-x * 0.6f, y, rear}, "ReverseLight"),
                       lamp("ReverseLight_R", {x * 0.6f, y, rear}, "ReverseLight")};
}

// The source does not start by itself, so a vehicle that is merely created stays silent until
// something plays it.
engine::AudioSource* LoopingSource(GameObject* go, std::string clip, float length) {
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Create(std::move(clip), length));
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    return source;
}

// Fills one of two slots in the sound manager: a single engine source for combustion, or a bridge
// with an interior and an exterior voice for electric. Combustion clips are named after the model,
// while electric vehicles use the same two clip names.
void BuildSound(const VehicleDef& v, Built& b) {
    engine::VehicleSoundManager& sound = b.controller->soundManager;
    if (v.engineType != engine::VehicleEngine::ELECTRIC) {
        GameObject* go = Objects::Create("EngineSound", b.root, {0, v.clearance + 0.3f, v.FrontAxleZ()});
        sound.engineSource = LoopingSource(go, "Engine_" + v.model, 2.0f);
        return;
    }
    GameObject* pack = Objects::Create("ElectricEngineSound", b.root);
    auto voice = [&](const char* name, const char* clip) {
        GameObject* go = Objects::Create(name, pack);
        LoopingSource(go, clip, 3.0f);
        return go->AddComponent<engine::EngineSound>();
    };
    auto* bridge = pack->AddComponent<engine::ElectricEngineSoundBridge>();
    bridge->vehicle = b.controller;
    bridge->interior = voice("Interior", "Electric_Interior");
    bridge->exterior = voice("Exterior", "Electric_Exterior");
    sound._electricVehicleSoundPack = bridge;
}

// The flag marks the driver's own views, which carry the MainCamera tag. The reverse and mirror
// cameras pass false and stay untagged.
GameObject* ViewCamera(GameObject* parent, const char* name, const Vector3& at, const Vector3& euler,
                       bool main) {
    GameObject* go = Objects::Create(name, parent, at, euler);
    if (main) go->SetTag("MainCamera");
    go->AddComponent<engine::Camera>();
    return go;
}

// Makes one camera per entry of the def's views, in that order, so an index into the switcher's
// list is also an index into the views.
void BuildCameras(const VehicleDef& v, Built& b) {
    GameObject* cameras = Objects::Create("Cameras", b.root);
    auto* switcher = cameras->AddComponent<engine::CameraSwitcher>();
    switcher->vehicle = b.controller;
    const Vector3& s = v.size;
    for (size_t i = 0; i < v.views.size(); ++i) {
        GameObject* cam = nullptr;
        switch (v.views[i]) {
            case VehicleDef::View::Outside: {
                // Only a starting pose: with a 4.2 m body and a distance of 6 it is 10.2 m behind
                // the origin. The rig below orbits the root, aiming at 60 percent of the vehicle's
                // height, with distance limits of half and twice the default.
                cam = ViewCamera(cameras, "Camera_Outside", {0, s.y, -s.z - v.cameraDistance}, {}, true);
                auto* rig = cam->AddComponent<engine::OrbitCameraRig>();
                rig->target = b.root->transform();
                rig->targetOffset = {0, s.y * 0.6f, 0};
                rig->distance = v.cameraDistance;
                rig->minDistance = v.cameraDistance * 0.5f;
                rig->maxDistance = v.cameraDistance * 2.0f;
                break;
            }
            case VehicleDef::View::Inside: {
                // The driver's eyes: left seat, or astride the middle on an open vehicle.
                float x = v.mirrors ? -s.x * 0.22f : 0.0f;
                float y = v.mirrors ? v.clearance + (s.y - v.clearance) * 0.78f : s.y + 0.3f;
                cam = ViewCamera(cameras, "Camera_Inside", {x, y, v.FrontAxleZ() - v.wheelbase * 0.45f},
                                 {}, true);
                // Stores the position in the list, not the camera: outside, hood, inside gives 2.
                switcher->insideCameras.push_back(static_cast<int>(i));
                break;
            }
            case VehicleDef::View::Hood:
                cam = ViewCamera(cameras, "Camera_Hood", {0, s.y * 0.8f, v.FrontAxleZ() - 0.1f}, {}, true);
                break;
        }
        // One view is active at a time; the first, which the catalogue requires to be the outside
        // one, stays on.
        if (i > 0) cam->SetActive(false);
        switcher->cameras.push_back(cam);
    }
    if (v.mirrors) {
        // The same height and depth as the mirror meshes in BuildBody, so a change to one place
        // has to be made in the other. The cameras sit 5 cm outside the body and look 15 degrees
        // to either side of straight back.
        const float y = v.clearance + (s.y - v.clearance) * 0.6f;
        const float z = v.FrontAxleZ() - v.wheelbase * 0.3f;
        GameObject* rear = ViewCamera(cameras, "Camera_Reverse", {0, s.y * 0.85f, -s.z * 0.5f + 0.2f},
                                      {10, 180, 0}, false);
        GameObject* left = ViewCamera(cameras, "Camera_MirrorLeft", {-s.x * 0.5f - 0.05f, y, z},
                                      {0, 195, 0}, false);
        GameObject* right = ViewCamera(cameras, "Camera_MirrorRight", {s.x * 0.5f + 0.05f, y, z},
                                       {0, 165, 0}, false);
        // Small views drawn over the driver's own: their shadows cost more than they show.
        for (GameObject* m : {rear, left, right}) {
            m->AddComponent<DisableCameraShadows>();
            m->SetActive(false);
        }
        switcher->_reverseCamera = rear;
        switcher->_leftMirrorCamera = left;
        switcher->_rightMirrorCamera = right;
    }
}

// What checkpoints and traffic lights look for, and the tow hitch of the trailer levels.
void BuildTowing(const VehicleDef& v, Built& b) {
    const Vector3& s = v.size;
    GameObject* marker = Objects::Create(VehicleTemplates::RED_LIGHT_COLLIDER_TAG, b.root);
    marker->SetTag(VehicleTemplates::RED_LIGHT_COLLIDER_TAG);
    Objects::AddBox(marker, {s.x * 0.8f, 0.5f, s.z * 0.8f}, {0, v.clearance + 0.5f, 0}, true);
    // The marker above is made for every vehicle; only the hitch depends on the def.
    if (!v.towHitch) return;

    // With a clearance of 0.15 the ball is 0.5 m up and the box below is 1.1 m high, centred 5 cm
    // under the ball. It therefore reaches from 0.1 m below the ground to 1 m above it.
    const float ballHeight = v.clearance + 0.35f;
    GameObject* hitch =
        Objects::Create(VehicleTemplates::HITCH_NAME, b.root, {0, ballHeight, -s.z * 0.5f - 0.25f});
    // Down past the ground, so that it reaches a drawbar resting there behind the bumper
    // whatever the vehicle's clearance, and half a metre above the ball.
    Objects::AddBox(hitch, {0.8f, ballHeight + 0.6f, 0.8f}, {0, (0.4f - ballHeight) * 0.5f, 0}, true);
    auto* towHitch = hitch->AddComponent<engine::TrailerHitch>();
    towHitch->vehicle = b.controller;
    // Backing onto the drawbar couples it: the HUD's hitch button is only a second way in.
    towHitch->autoAttach = true;
    GameObject* ball = Objects::Create("TowBall", hitch);
    Objects::AddMesh(ball, "TowBall", "Trim");
    // The ball stays hidden at first; the steering keeps the reference to it.
    ball->SetActive(false);
    b.controller->steering.trailerTowObject = ball;
}

// The player's look: paint, wheels, plates and the sensor set, applied when the vehicle starts.
void BuildCustomization(const VehicleDef& v, Built& b) {
    auto* c = b.root->AddComponent<VehicleCustomizationComponent>();
    c->_vehicleID = v.id;
    c->_colorsData = Palette::Asset();
    c->_customizeColor = true;
    for (engine::MeshFilter* f : b.paint) c->_meshToColor.push_back(f);
    c->_lockedMaterial = SharedAssets::Material(VehicleTemplates::LOCKED_MATERIAL);
    c->_customizeWheels = true;
    for (engine::MeshFilter* f : b.wheels) c->_wheelMeshes.push_back(f);
    // The index in this list is the wheel style, so the meshes have to be added in style order
    // from 0.
    for (int s = 0; s < WheelIcons::SETS_PER_VEHICLE; ++s)
        c->_wheelCustomizationMeshes.push_back(SharedAssets::Mesh(WheelIcons::MeshName(v.model, s)));
    c->_customizePlates = !b.plates.empty();
    for (engine::MeshFilter* f : b.plates) c->_platesMeshes.push_back(f);
    c->_customizeParkingSensors = v.sensorSets > 0;
    // Sets are numbered from 1 but stored from 0: set 1 is element 0. With no sets the loop does
    // not run and the flag above is false.
    for (int set = 1; set <= v.sensorSets; ++set)
        c->_parkingSensors.push_back(ParkingSensorSets::Build(v, b.root, set));
}

}  // namespace

// Returns a new root on each call, with nothing shared between vehicles except the assets they
// look up by name.
engine::GameObject* VehicleTemplates::Build(const VehicleDef& def) {
    Built b;
    b.root = GameObject::Create(def.model);
    b.root->SetTag(VEHICLE_TAG);
    auto* rb = b.root->AddComponent<engine::Rigidbody>();
    rb->SetMass(def.mass);
    // Low, between the axles: keeps tall vehicles on their wheels in tight turns.
    rb->SetCenterOfMass({0, def.clearance + (def.size.y - def.clearance) * 0.25f,
                         (def.FrontAxleZ() + def.RearAxleZ()) * 0.5f});
    // The wheel, light, sound, camera and towing steps all use the controller, so it has to exist
    // before them.
    b.controller = b.root->AddComponent<engine::VehicleController>();
    b.controller->rigidbody = rb;
    BuildBody(def, b);
    BuildWheels(def, b);
    BuildPowertrain(def, *b.controller);
    BuildPlates(def, b);
    BuildLights(def, b);
    BuildSound(def, b);
    BuildCameras(def, b);
    BuildCustomization(def, b);
    BuildTowing(def, b);
    auto* flip = b.root->AddComponent<engine::FlipOverCheck>();
    flip->vehicle = b.controller;
    // Reports the driven vehicle's first hit with anything that is not road or vehicle.
    b.root->AddComponent<CarCollisionCheck>();
    return b.root;
}

// Vehicles the catalogue left out get no template, so loading their path finds none from here.
// Duplicate ids were already refused, so each path is registered once per call. The lambda holds
// its own copy of the def and does not depend on the loop's reference.
void VehicleTemplates::Register() {
    for (const VehicleDef& def : VehicleCatalog::Garage())
        engine::Resources::Register(PathOf(def.id), [def] { return Build(def); });
}

}  // namespace velbrook::content
