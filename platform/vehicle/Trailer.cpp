/*
 * Runs a trailer's wheels as part of the physics step. Awake finds the body and the attachment
 * point and registers PreStep, which makes sure the wheel set exists, sets each wheel's forces and
 * steps the set; LateUpdate then poses the visible wheels. The hitch sets hitch_ on attaching, and
 * that releases the parking brake.
 */
#include "platform/vehicle/Trailer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TrailerHitch.h"

namespace engine {

namespace {
// Searches depth-first: a child's whole subtree comes before its next sibling, and t itself is not
// tested.
Transform* FindTagged(Transform* t, std::string_view tag) {
    for (Transform* child : t->children()) {
        if (child->gameObject()->CompareTag(tag)) return child;
        if (Transform* found = FindTagged(child, tag)) return found;
    }
    return nullptr;
}
}  // namespace

Trailer::Trailer() = default;
Trailer::~Trailer() = default;

void Trailer::Awake() {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    if (!attachmentPoint) attachmentPoint = FindTagged(transform(), TrailerHitch::ATTACHMENT_TAG);
    action_ = PhysicsWorld::Get().AddPreStepAction([this](float dt) { PreStep(dt); });
}

void Trailer::OnDisable() {
    // The joint must go before the body leaves the world.
    if (TrailerHitch* h = hitch_.get()) h->Detach();
}

void Trailer::OnDestroy() {
    if (action_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->RemovePreStepAction(action_);
    action_ = 0;
    wheelSet_.Clear();
}

int Trailer::groundedWheelCount() const {
    if (!wheelSet_.built()) return 0;
    return static_cast<int>(std::count_if(wheels.begin(), wheels.end(),
                                          [](const VehicleWheel& w) { return w.isGrounded; }));
}

void Trailer::PreStep(float dt) {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    Rigidbody* rb = rigidbody.get();
    if (!rb || !wheelSet_.Ensure(*rb, wheels)) return;
    const bool towed = isAttached();
    for (VehicleWheel& w : wheels) {
        w.steerAngle = 0.0f;
        w.driveForce = 0.0f;
        // Torque becomes a force at the tyre: 1500 N m on a 0.3 m radius is 5000 N. The 0.05 floor
        // keeps a zero radius from dividing by zero.
        w.brakeForce = towed || !w.brake ? 0.0f : parkingBrakeTorque / std::max(w.radius, 0.05f);
    }
    wheelSet_.Step(dt, wheels);
}

void Trailer::LateUpdate() {
    if (wheelSet_.built()) WheelSet::PoseVisuals(*transform(), wheels);
}

}  // namespace engine
