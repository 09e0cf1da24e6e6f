/*
 * Drives one vehicle from a callback that the physics world runs before each step. PreStep makes
 * sure the body and wheels exist, then either Drive or Park writes the wheel forces,
 * ApplyResistance slows the body, and the wheel set steps with those forces. Lamps, sound and
 * drawn wheels follow once per frame in LateUpdate. The active vehicle is kept in the registry,
 * which the enable and disable handlers update.
 */
#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace engine {

namespace {
constexpr float kAirDensity = 1.225f;
// Below this the rolling resistance fades out, so that it cannot push a resting car about.
constexpr float kRollingFadeSpeed = 0.3f;
constexpr float kStillSpeed = 0.05f;
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

VehicleController* VehicleController::ActiveVehicle() {
    auto* registry = Engine::Get().FindService<VehicleRegistry>();
    return registry ? registry->active() : nullptr;
}

void VehicleController::SetActiveVehicle(VehicleController* vehicle) {
    VehicleRegistry::Current().SetActive(vehicle);
}

void VehicleController::Awake() {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    // The callback captures this, so OnDestroy has to remove it. It stays registered while the
    // controller is disabled, which is what lets PreStep park the vehicle.
    action_ = PhysicsWorld::Get().AddPreStepAction([this](float dt) { PreStep(dt); });
}

void VehicleController::OnEnable() {
    if (!ActiveVehicle()) SetActiveVehicle(this);
}

void VehicleController::OnDisable() {
    // Only the active vehicle gives up its place, so disabling another one leaves the player's
    // vehicle active.
    if (auto* registry = Engine::Get().FindService<VehicleRegistry>();
        registry && registry->active() == this)
        registry->SetActive(nullptr);
    soundManager.Update(0.0f, false);
}

void VehicleController::OnDestroy() {
    if (action_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->RemovePreStepAction(action_);
    action_ = 0;
    wheelSet_.Clear();
}

float VehicleController::speed() const {
    Rigidbody* rb = rigidbody.get();
    return rb ? rb->velocity().magnitude() : 0.0f;
}

float VehicleController::forwardSpeed() const {
    Rigidbody* rb = rigidbody.get();
    if (!rb) return 0.0f;
    return Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward());
}

int VehicleController::forwardSpeedSign() const {
    float v = forwardSpeed();
    if (std::fabs(v) < kStillSpeed) return 0;
    return v > 0 ? 1 : -1;
}

int VehicleController::groundedWheelCount() const {
    // Without a built wheel set the isGrounded flags may be left over from earlier steps, so they
    // are not counted.
    if (!wheelSet_.built()) return 0;
    int n = 0;
    for (const VehicleWheel& w : wheels) n += w.isGrounded ? 1 : 0;
    return n;
}

void VehicleController::PreStep(float dt) {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    Rigidbody* rb = rigidbody.get();
    if (!rb || !wheelSet_.Ensure(*rb, wheels)) return;
    if (isActiveAndEnabled())
        Drive(dt);
    else
        Park();
    // Resistance and the wheel step run for a parked vehicle too. The wheel step comes last
    // because it uses the forces just written by Drive or Park.
    ApplyResistance(*rb);
    wheelSet_.Step(dt, wheels);
}

void VehicleController::Drive(float dt) {
    // A vehicle that is not the active one passes no player, so its input keeps the values it has
    // and is only clamped.
    input.Update(isActiveVehicle() ? &PlayerDrivingInput::Current() : nullptr);
    const float fwd = forwardSpeed();
    steering.Update(input.steering, dt);

    // The driven wheels: those of the differential the gearbox drives.
    std::vector<int> driven;
    if (const auto& out = powertrain.transmission.output)
        for (int i : out->wheels)
            if (i >= 0 && i < static_cast<int>(wheels.size())) driven.push_back(i);
    // The powertrain gets one radius for all driven wheels, their mean, or 0 when none is driven.
    float radius = 0.0f;
    for (int i : driven) radius += wheels[static_cast<size_t>(i)].radius;
    radius = driven.empty() ? 0.0f : radius / static_cast<float>(driven.size());

    const float torque = powertrain.Step(dt, input.throttle, fwd, radius);
    const float brakeTorque = brakes.BrakeTorque(input.brakes, input.throttle, fwd);

    for (VehicleWheel& w : wheels) {
        float r = std::max(w.radius, 0.05f);
        w.steerAngle = w.steer ? steering.angle : 0.0f;
        // Cleared on every wheel first, so a wheel that is no longer driven does not keep its old
        // force.
        w.driveForce = 0.0f;
        w.brakeForce = w.brake ? brakeTorque / r : 0.0f;
        // The stronger of the two brakes counts, not their sum.
        if (w.handbrake && input.handbrake > 0)
            w.brakeForce = std::max(w.brakeForce, brakes.maxTorque * input.handbrake / r);
    }
    for (int i : driven) {
        VehicleWheel& w = wheels[static_cast<size_t>(i)];
        // Torque is shared equally and divided by the radius to give a force: 600 N m over two
        // wheels of 0.35 m is 300 / 0.35, about 857 N each.
        w.driveForce = torque / static_cast<float>(driven.size()) / std::max(w.radius, 0.05f);
    }
}

void VehicleController::Park() {
    // The powertrain does not step while parked, so the engine speed is set here.
    powertrain.engine.rpm = powertrain.engine.idleRPM;
    for (VehicleWheel& w : wheels) {
        w.driveForce = 0.0f;
        w.brakeForce = brakes.maxTorque / std::max(w.radius, 0.05f);
    }
}

void VehicleController::ApplyResistance(Rigidbody& rb) {
    btRigidBody* body = rb.btBody();
    Vector3 v = rb.velocity();
    Vector3 horizontal{v.x, 0.0f, v.z};
    float h = horizontal.magnitude();
    if (h < 1e-4f) return;
    // Drag grows with the square of speed: at 20 m/s with the default area, 0.5 × 1.225 × 0.7 ×
    // 400 = 171.5 N.
    float force = 0.5f * kAirDensity * dragArea * v.sqrMagnitude();
    if (groundedWheelCount() > 0) {
        float weight = rb.mass() * std::fabs(PhysicsWorld::Get().gravity().y);
        force += rollingResistance * weight * std::min(1.0f, h / kRollingFadeSpeed);
    }
    // Dividing by h turns the horizontal velocity into a direction, and the minus sign points the
    // force against it. The early return above keeps h away from zero.
    body->applyCentralForce(bt::ToBt(horizontal * (-force / h)));
}

void VehicleController::LateUpdate() {
    // Reads the selected gear, so the reversing lamps light as soon as reverse is chosen, before
    // it engages.
    const bool reversing = powertrain.transmission.gear() < 0;
    lights.Update(input.brakes > 0.0f, reversing);
    soundManager.Update(input.throttle, true);
    PoseWheelVisuals();
}

void VehicleController::PoseWheelVisuals() {
    if (wheelSet_.built()) WheelSet::PoseVisuals(*transform(), wheels);
}

}  // namespace engine
