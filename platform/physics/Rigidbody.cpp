/*
 * Wraps a Bullet rigid body as a component, keeping its own copy of settings such as mass, drag
 * and constraints. Changes to mass, kinematic state or centre of mass are passed to the physics
 * world through BodyChanged, while gravity, damping, axis factors and velocities go straight to
 * the Bullet body. Before the body is in a world the settings are just stored, and position and
 * rotation come from the transform. Forces first ask the world to refresh, then act on the body
 * and wake it.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// One NaN or infinite component is enough to reject the vector.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Drag as a per-second rate, like v *= 1 - drag * dt each step, in Bullet's damping terms
// (v *= (1 - damping)^dt).
float DampingFor(float drag) {
    // If the step were 0.02 s, a drag of 2 would keep 0.96 of the speed per step, so damping is 1
    // - 0.96^50, about 0.87. Bullet's (1 - 0.87)^0.02 then gives 0.96 again. A drag of 50 or more
    // would stop the body within one step, and the max keeps the base of pow from going negative.
    float perStep = std::max(0.0f, 1.0f - drag * PhysicsWorld::kStep);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / PhysicsWorld::kStep), 0.0f, 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() : record_(std::make_unique<BodyRecord>()) {
    // The Bullet body lives as long as the component, so vehicles and constraints can hold it;
    // it gets its shape when it is placed in the world.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr);
    record_->body = std::make_unique<btRigidBody>(info);
    // The user pointer leads from a Bullet object back to this component: event gathering reads
    // the tag and its body through it.
    record_->body->setUserPointer(&record_->tag);
    record_->tag.body = this;
}

Rigidbody::~Rigidbody() {
    // The world pointer decides whether there is anything to leave, as the component may never
    // have been registered.
    if (record_->world) record_->world->UnregisterBody(this);
}

void Rigidbody::OnAttached() {
    PhysicsWorld::Get().RegisterBody(this);
}

void Rigidbody::OnActivationChanged() {
    if (record_->world) record_->world->BodyActivationChanged(this);
}

void Rigidbody::OnDetached() {
    if (record_->world) record_->world->UnregisterBody(this);
}

btRigidBody* Rigidbody::btBody() const {
    return record_->body.get();
}

// Being registered with a world is not enough: the body must have been placed in it.
bool Rigidbody::isSimulated() const {
    return record_->inWorld;
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused too. The old mass stays in force.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': mass must be above 0 (got " +
                   std::to_string(mass) + "); keeping " + std::to_string(mass_) + ".");
        return;
    }
    if (mass == mass_) return;
    mass_ = mass;
    if (record_->world) record_->world->BodyChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (record_->world) record_->world->BodyChanged(this);
}

// Wakes the body because a sleeping one would stay where it is after gravity is switched on.
void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    ApplyGravityFlag();
    WakeUp();
}

// The flag stops Bullet's world from giving the body its own gravity, so it has to be set together
// with the zero vector. Without a world, -9.81 along y is used.
void Rigidbody::ApplyGravityFlag() {
    btRigidBody* b = record_->body.get();
    if (!b) return;
    int flags = b->getFlags();
    if (useGravity_) {
        b->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        PhysicsWorld* w = record_->world;
        b->setGravity(w ? bt::ToBt(w->gravity()) : btVector3(0, -9.81f, 0));
    } else {
        b->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
}

// Zero is allowed and means no damping. A refused value leaves the old drag in place.
void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': drag must be 0 or more.");
        return;
    }
    drag_ = drag;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': angular drag must be 0 or more.");
        return;
    }
    angularDrag_ = drag;
    ApplyDamping();
}

void Rigidbody::ApplyDamping() {
    if (record_->body) record_->body->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyFactors();
}

void Rigidbody::ApplyFactors() {
    btRigidBody* b = record_->body.get();
    if (!b) return;
    // A frozen axis gets factor 0 and a free one 1, so freezing only Y gives (1,0,1).
    auto free = [this](RigidbodyConstraints f) { return HasFlag(constraints_, f) ? 0.0f : 1.0f; };
    b->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    b->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    // The factors hold back later forces and impulses, but speed the body already has on a frozen
    // axis must be removed here.
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionX) ||
        HasFlag(constraints_, RigidbodyConstraints::FreezePositionY) ||
        HasFlag(constraints_, RigidbodyConstraints::FreezePositionZ)) {
        btVector3 v = b->getLinearVelocity() * b->getLinearFactor();
        b->setLinearVelocity(v);
    }
    // Needs no test, as multiplying by a factor of 1 changes nothing.
    b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
}

Vector3 Rigidbody::velocity() const {
    return bt::FromBt(record_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': velocity must be finite.");
        return;
    }
    // Parts along frozen axes are zeroed, so velocity() may return less than was set.
    record_->body->setLinearVelocity(bt::ToBt(v) * record_->body->getLinearFactor());
    if (!isKinematic_) WakeUp();
}

Vector3 Rigidbody::angularVelocity() const {
    return bt::FromBt(record_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': angular velocity must be finite.");
        return;
    }
    record_->body->setAngularVelocity(bt::ToBt(w) * record_->body->getAngularFactor());
    if (!isKinematic_) WakeUp();
}

// A centre set by the user is returned at once, even before the world has applied it.
Vector3 Rigidbody::centerOfMass() const {
    if (!autoCenterOfMass_) return userCenterOfMass_;
    return bt::FromBt(record_->centerOfMass);
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
    if (!Finite(localPoint)) {
        Log::Error("Rigidbody on '" + gameObject()->name() + "': centre of mass must be finite.");
        return;
    }
    // Turns off the automatic centre until ResetCenterOfMass is called.
    autoCenterOfMass_ = false;
    userCenterOfMass_ = localPoint;
    if (record_->world) record_->world->BodyChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass_ = true;
    if (record_->world) record_->world->BodyChanged(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Only rotation and position are applied to the local point, not the object's scale.
    return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::position() const {
    if (!record_->inWorld) return transform()->position();
    const btTransform& t = record_->body->getWorldTransform();
    // Bullet's transform sits at the centre of mass, so the object's origin lies at minus that
    // offset. An unrotated body at (0,5,0) with its centre at (0,1,0) belongs to an object at
    // (0,4,0).
    return bt::FromBt(t * (-record_->centerOfMass));
}

Quaternion Rigidbody::rotation() const {
    if (!record_->inWorld) return transform()->rotation();
    return bt::FromBt(record_->body->getWorldTransform().getRotation());
}

// Only stores the target and moves nothing yet; a second call before it is used replaces the
// first.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p)) {
        Log::Error("Rigidbody on '" + gameObject()->name() +
                   "': MovePosition needs a finite point.");
        return;
    }
    record_->hasMovePosition = true;
    record_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    record_->hasMoveRotation = true;
    record_->moveRotation = q.normalized();
}

// Force and Acceleration add to the force Bullet applies in the step, while Impulse and
// VelocityChange alter the velocity at once. The mass-independent modes multiply by mass because
// Bullet divides by it: for mass 2, a change of 3 becomes an impulse of 6, which gives 3 again.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_ || !Finite(force)) return;
    // Impulses act at once, through the mass and inertia: bring the body up to date first.
    if (record_->world) record_->world->Refresh();
    btRigidBody* b = record_->body.get();
    btVector3 f = bt::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * mass_);
            break;
    }
    // Bullet's apply calls don't wake a sleeping body by themselves.
    WakeUp();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_ || !Finite(torque)) return;
    if (record_->world) record_->world->Refresh();
    btRigidBody* b = record_->body.get();
    btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        // Mass-independent modes change the spin directly: the same as the matching torque
        // over one step, without going through the inertia.
        case ForceMode::Acceleration:
            // With a step of 0.02 s, an acceleration of 10 rad/s² would add 0.2 rad/s. The factor
            // has to be applied by hand, as setAngularVelocity ignores it.
            b->setAngularVelocity(b->getAngularVelocity() +
                                  t * PhysicsWorld::kStep * b->getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    WakeUp();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    if (isKinematic_ || !Finite(force) || !Finite(worldPoint)) return;
    if (record_->world) record_->world->Refresh();
    btRigidBody* b = record_->body.get();
    btVector3 f = bt::ToBt(force);
    // Mass cancels out for the linear part only; the spin still depends on the inertia, unlike in
    // AddTorque.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    // Bullet expects the offset from the centre of mass in world axes. The refresh has to come
    // first, since this reads the body's current placement.
    btVector3 rel = bt::ToBt(worldPoint) - bt::ToBt(worldCenterOfMass());
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
    WakeUp();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    btRigidBody* b = record_->body.get();
    // The spin adds its cross product with this offset to the linear velocity, so at the centre of
    // mass the result is the linear velocity alone.
    btVector3 rel = bt::ToBt(worldPoint) - bt::ToBt(worldCenterOfMass());
    return bt::FromBt(b->getVelocityInLocalPoint(rel));
}

bool Rigidbody::IsSleeping() const {
    return record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    btRigidBody* b = record_->body.get();
    // Bodies whose deactivation is disabled never fall asleep and keep that state.
    if (b && !isKinematic_ && b->getActivationState() != DISABLE_DEACTIVATION) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = record_->body.get();
    if (!b || isKinematic_ || b->getActivationState() == DISABLE_DEACTIVATION) return;
    // Cleared so that the body doesn't carry on with its old speed when it wakes.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
