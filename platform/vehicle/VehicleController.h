#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Brakes.h"
#include "platform/vehicle/Powertrain.h"
#include "platform/vehicle/Steering.h"
#include "platform/vehicle/VehicleInputHandler.h"
#include "platform/vehicle/VehicleLights.h"
#include "platform/vehicle/VehicleSoundManager.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/WheelSet.h"

namespace engine {

class Rigidbody;

/// A drivable vehicle, on the vehicle's root object beside its Rigidbody: ray-cast wheels on
/// springs, steering, powertrain, brakes, input, lights and sound.
///
/// The vehicle steps in the physics world's pre-step, every fixed step: the active vehicle takes
/// the player's input (when its input handler's autoSetInput is on), the powertrain turns the
/// throttle into wheel torque, the brakes into wheel brake force, and the wheels push the body.
/// A disabled controller parks: no drive, full brakes, wheels still carrying the body.
///
/// Wheels are read when the body is first simulated (and again when its centre of mass or
/// scale changes); after changing a wheel's settings later, call RebuildWheels(). Axes: X
/// right, Y up, Z forward.
class VehicleController : public Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    /// The chassis; the Rigidbody on this object when not set.
    Ref<Rigidbody> rigidbody;
    /// Front left, front right, rear left, rear right is the usual order (the default drive
    /// uses wheels 2 and 3).
    std::vector<VehicleWheel> wheels;
    Steering steering;
    Powertrain powertrain;
    Brakes brakes;
    VehicleInputHandler input;
    VehicleLights lights;
    VehicleSoundManager soundManager;
    /// The view in use is inside the vehicle (written by its camera switcher).
    bool cameraInsideVehicle = false;

    /// Rolling resistance coefficient (force = coefficient × weight).
    float rollingResistance = 0.015f;
    /// Drag area Cd × A, m².
    float dragArea = 0.7f;

    // ---- state ----
    /// Length of the body's velocity, m/s.
    float speed() const;
    float speedKmh() const { return speed() * 3.6f; }
    /// Velocity along the vehicle's forward axis, m/s (negative backing up).
    float forwardSpeed() const;
    /// 1 moving forward, -1 backward, 0 nearly still (below 0.05 m/s).
    int forwardSpeedSign() const;
    int groundedWheelCount() const;
    /// The wheels are simulated (the body is in the physics world).
    bool wheelsReady() const { return wheelSet_.built(); }

    /// The vehicle the player drives: set by a vehicle switcher, or else the first controller
    /// enabled while there was none. nullptr when there is none.
    static VehicleController* ActiveVehicle();
    static void SetActiveVehicle(VehicleController* vehicle);
    bool isActiveVehicle() const { return ActiveVehicle() == this; }

    /// Re-reads `wheels` at the next step.
    void RebuildWheels() { wheelSet_.Clear(); }
    /// For a trailer hitch: the wheel rays stop seeing `other` (nullptr: see everything).
    void IgnoreInWheelRays(const btCollisionObject* other) { wheelSet_.SetIgnored(other); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void PreStep(float dt);
    void Drive(float dt);
    void Park();
    void ApplyResistance(Rigidbody& rb);
    void PoseWheelVisuals();

    WheelSet wheelSet_;
    int action_ = 0;
};

}  // namespace engine
