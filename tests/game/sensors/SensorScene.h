#pragma once

// Small scenes for the parking-sensor and customisation tests: a car body that keeps whatever
// velocity a test gives it, a sensor set with front and rear zones in three beep groups, and
// static obstacles.

#include <memory>
#include <string>

#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/ParkingSensor.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/ParkingSensorsBeepAudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TextLabel3D.h"
#include "platform/vehicle/VehicleController.h"

namespace sensor_test {

using namespace engine;
using velbrook::ParkingSensor;
using velbrook::ParkingSensorBase;
using velbrook::ParkingSensorsBeepAudioController;
using velbrook::PlayerDataManager;

inline PlayerDataManager& Record() { return *velbrook::Singleton<PlayerDataManager>::Instance(); }

inline GameObject* Child(Transform* parent, const std::string& name,
                         const Vector3& localPos = Vector3::zero()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPos);
    return go;
}

/// A car facing +z at `pos` with no gravity and no air drag: it keeps the velocity a test sets.
/// Its small body box sits at its origin, clear of the zones.
inline VehicleController* MakeCar(const std::string& name = "Car", const Vector3& pos = {}) {
    GameObject* car = GameObject::Create(name);
    car->transform()->SetPosition(pos);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1000.0f);
    rb->SetUseGravity(false);
    car->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* vc = car->AddComponent<VehicleController>();
    vc->dragArea = 0.0f;
    return vc;
}

inline void SetSpeed(VehicleController* car, float speed) {
    car->rigidbody->SetVelocity({0.0f, 0.0f, -speed});  // backing up
}

/// A static box obstacle.
inline GameObject* MakeObstacle(const std::string& name, const Vector3& pos, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

/// A trigger zone with a hidden marker; distances are measured from `measureFrom` (the zone
/// itself when null).
inline ParkingSensor* MakeZone(Transform* parent, const std::string& name, const Vector3& localPos,
                               const Vector3& size, bool measure, Transform* measureFrom = nullptr) {
    GameObject* z = Child(parent, name, localPos);
    auto* box = z->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    auto* zone = z->AddComponent<ParkingSensor>();
    zone->_measureDistance = measure;
    zone->_distanceMeasurmentStart = measureFrom ? measureFrom : z->transform();
    GameObject* marker = Child(z->transform(), name + "Marker");
    marker->SetActive(false);
    zone->_SensorVisualToEnableWhenColliding = marker;
    return zone;
}

/// What a sensor set is made of, for the tests to reach.
struct SensorSet {
    ParkingSensorBase* set = nullptr;
    GameObject* parent = nullptr;
    GameObject* front = nullptr;
    GameObject* rear = nullptr;
    GameObject* frontVisual = nullptr;
    GameObject* rearVisual = nullptr;
    GameObject* offState = nullptr;
    TextLabel3D* meter = nullptr;
    ParkingSensor* frontZone = nullptr;
    ParkingSensor* rear1 = nullptr;  // nearest rear band, beep group 1
    ParkingSensor* rear2 = nullptr;  // group 2
    ParkingSensor* rear3 = nullptr;  // farthest, group 3
    AudioSource* rearSource = nullptr;
    AudioSource* frontSource = nullptr;
    ParkingSensorsBeepAudioController* rearBeep = nullptr;
    ParkingSensorsBeepAudioController* frontBeep = nullptr;
    std::shared_ptr<AudioClip> beep1, beep2, beep3;
};

struct SensorSetOptions {
    bool front = true;
    bool rear = true;
    bool offState = true;
    bool meter = true;
};

/// A set under `vehicle`. Rear bands (car space z): group 1 -1..-2, group 2 -2..-3, group 3
/// -3..-4, 2 m wide and 1 m high; the rear zones measure from the bumper at z = -1. The front
/// zone covers z 1..2 and is group 1 of the front source.
inline SensorSet MakeSensorSet(Transform* vehicle, const std::string& name = "Sensors",
                               SensorSetOptions options = {}) {
    SensorSet s;
    GameObject* root = Child(vehicle, name);
    s.parent = Child(root->transform(), "SensorsParent");
    GameObject* bumper = Child(s.parent->transform(), "RearBumper", {0, 0, -1.0f});
    if (options.front) {
        s.front = Child(s.parent->transform(), "Front");
        s.frontZone = MakeZone(s.front->transform(), "FrontZone", {0, 0, 1.5f}, {2, 1, 1}, false);
        s.frontVisual = Child(root->transform(), "FrontVisual");
        s.frontVisual->SetActive(false);
    }
    if (options.rear) {
        s.rear = Child(s.parent->transform(), "Rear");
        Transform* from = bumper->transform();
        s.rear1 = MakeZone(s.rear->transform(), "Rear1", {0, 0, -1.5f}, {2, 1, 1}, true, from);
        s.rear2 = MakeZone(s.rear->transform(), "Rear2", {0, 0, -2.5f}, {2, 1, 1}, true, from);
        s.rear3 = MakeZone(s.rear->transform(), "Rear3", {0, 0, -3.5f}, {2, 1, 1}, true, from);
        s.rearVisual = Child(root->transform(), "RearVisual");
        s.rearVisual->SetActive(false);
    }
    if (options.offState) {
        s.offState = Child(root->transform(), "SensorOffState");
        s.offState->SetActive(false);
    }
    if (options.meter) s.meter = Child(root->transform(), "Meter")->AddComponent<TextLabel3D>();

    s.beep1 = AudioClip::Create("beep_1", 0.3f);
    s.beep2 = AudioClip::Create("beep_2", 0.3f);
    s.beep3 = AudioClip::Create("beep_3", 0.3f);
    auto makeSource = [&](const std::string& sourceName, AudioSource*& source,
                          ParkingSensorsBeepAudioController*& beep) {
        GameObject* go = Child(root->transform(), sourceName);
        source = go->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        beep = go->AddComponent<ParkingSensorsBeepAudioController>();
        beep->_beep_1 = s.beep1;
        beep->_beep_2 = s.beep2;
        beep->_beep_3 = s.beep3;
    };
    makeSource("RearBeep", s.rearSource, s.rearBeep);
    makeSource("FrontBeep", s.frontSource, s.frontBeep);
    if (options.rear) {
        s.rearBeep->_mySensors_beep_1 = {s.rear1};
        s.rearBeep->_mySensors_beep_2 = {s.rear2};
        s.rearBeep->_mySensors_beep_3 = {s.rear3};
    }
    if (options.front) s.frontBeep->_mySensors_beep_1 = {s.frontZone};

    s.set = root->AddComponent<ParkingSensorBase>();
    s.set->_sensorsParent = s.parent;
    s.set->_frontSensor = s.front;
    s.set->_frontSensorVisual = s.frontVisual;
    s.set->_rearSensor = s.rear;
    s.set->_rearSensorVisual = s.rearVisual;
    s.set->_sensorOffState = s.offState;
    s.set->_distanceMeter = s.meter;
    if (options.rear) s.set->_rearParkingSensorsForDistanceCheck = {s.rear1, s.rear2, s.rear3};
    s.set->_soundSource = s.rearSource ? s.rearSource->gameObject() : nullptr;
    s.set->_soundSourceFront = s.frontSource ? s.frontSource->gameObject() : nullptr;
    return s;
}

}  // namespace sensor_test
