/*
 * Detects a vehicle that stays overturned and sets it upright. A repeating Check, started in
 * OnEnable and cancelled in OnDisable, measures how long the flip lasts, then poses the vehicle at
 * once, hands over to a game hook or starts a gradual turn that FixedUpdate carries out. righting_
 * joins the two paths: while it is set, Check does nothing and FixedUpdate moves the body.
 */
#include "platform/vehicle/FlipOverCheck.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"

namespace engine {

namespace {
constexpr const char* kCheck = "FlipOverCheck";
}

void FlipOverCheck::Awake() {
    if (!vehicle) vehicle = GetComponent<VehicleController>();
}

void FlipOverCheck::OnEnable() {
    // The interval is fixed here because Check adds it to flippedTime_, so it has to match the
    // rate at which the invocation really repeats.
    interval_ = checkInterval > 0 ? checkInterval : 0.5f;
    InvokeRepeating(kCheck, interval_, interval_, [this] { Check(); });
}

void FlipOverCheck::OnDisable() {
    CancelInvoke(kCheck);
    timing_ = false;
    flippedTime_ = 0.0f;
    righting_ = false;
}

bool FlipOverCheck::IsVehicleFlipped() const {
    VehicleController* v = vehicle.get();
    Rigidbody* rb = v ? v->rigidbody.get() : nullptr;
    if (!rb) return false;
    Vector3 up = rb->rotation() * Vector3::up();
    return up.y < upThreshold && v->groundedWheelCount() == 0 && rb->velocity().magnitude() < maxSpeed;
}

void FlipOverCheck::Check() {
    if (righting_) return;
    flipped_ = IsVehicleFlipped();
    if (!flipped_) {
        timing_ = false;
        flippedTime_ = 0.0f;
        return;
    }
    // The first check that finds it flipped starts the clock.
    if (timing_) flippedTime_ += interval_;
    timing_ = true;
    // The first detection counts as zero, so an interval of 0.5 and a flipTime of 1 act on the
    // third flipped check in a row (0, 0.5, 1.0). The small margin keeps rounding in the summed
    // intervals from costing another check.
    if (flippedTime_ + 1e-4f < flipTime) return;
    // A vehicle left lying is timed afresh.
    timing_ = false;
    flippedTime_ = 0.0f;
    if (!instantRighting) {
        StartGradualRighting();
        return;
    }
    if (auto& hook = VehicleHooks::Get().flipOverInstantRighting)
        hook(*this);
    else
        RightInstantly();
}

Quaternion FlipOverCheck::UprightRotation() const {
    const Quaternion rot = transform()->rotation();
    // The heading from the forward axis, or from the up axis when the nose points up or down.
    Vector3 f = rot * Vector3::forward();
    Vector3 flat{f.x, 0.0f, f.z};
    if (flat.magnitude() < 0.2f) {
        Vector3 u = rot * Vector3::up();
        // With the nose straight up, the up axis points backward, so it is negated; with the nose
        // down it already points along the heading.
        flat = Vector3{u.x, 0.0f, u.z} * (f.y > 0 ? -1.0f : 1.0f);
    }
    if (flat.magnitude() < 1e-3f) flat = Vector3::forward();
    return Quaternion::LookRotation(flat.normalized(), Vector3::up());
}

void FlipOverCheck::RightInstantly() {
    VehicleController* v = vehicle.get();
    Rigidbody* rb = v ? v->rigidbody.get() : nullptr;
    righting_ = false;
    flipped_ = false;
    Transform* t = transform();
    t->SetPositionAndRotation(t->position() + Vector3(0, liftHeight, 0), UprightRotation());
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
}

void FlipOverCheck::StartGradualRighting() {
    Transform* t = transform();
    righting_ = true;
    rightingTime_ = 0.0f;
    fromPosition_ = t->position();
    fromRotation_ = t->rotation();
    toPosition_ = fromPosition_ + Vector3(0, liftHeight, 0);
    toRotation_ = UprightRotation();
}

void FlipOverCheck::FixedUpdate() {
    if (!righting_) return;
    VehicleController* v = vehicle.get();
    Rigidbody* rb = v ? v->rigidbody.get() : nullptr;
    if (!rb) {
        // If the body disappears midway, righting_ must be cleared, or Check would stay blocked.
        righting_ = false;
        return;
    }
    rightingTime_ += Time::fixedDeltaTime();
    // A duration of zero or less finishes in the first step instead of dividing by zero.
    float k = rightingDuration > 0 ? Mathf::Clamp01(rightingTime_ / rightingDuration) : 1.0f;
    // Carried through the air by the hand of god: the body is posed each step and held still.
    rb->MovePosition(Vector3::Lerp(fromPosition_, toPosition_, k));
    rb->MoveRotation(Quaternion::Slerp(fromRotation_, toRotation_, k));
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    if (k >= 1.0f) {
        righting_ = false;
        flipped_ = false;
    }
}

}  // namespace engine
