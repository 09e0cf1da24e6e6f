/*
 * Joins a trailer to a vehicle with a ball joint in the Bullet world. Notice records a trailer
 * whose tagged collider is in range, Attach builds the joint and links both sides, and Detach
 * undoes the links. FixedUpdate and an end-of-frame hook both run CheckBodies, which detaches when
 * either body can no longer be used.
 */
#include "platform/vehicle/TrailerHitch.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

namespace {
bool Usable(Rigidbody* rb) {
    return rb && !rb->destroyRequested() && rb->isSimulated() && rb->btBody();
}
}  // namespace

TrailerHitch::TrailerHitch() = default;
TrailerHitch::~TrailerHitch() = default;

void TrailerHitch::Awake() {
    if (!vehicle) vehicle = GetComponentInParent<VehicleController>(true);
}

void TrailerHitch::Notice(Collider& other) {
    if (!other.gameObject()->CompareTag(ATTACHMENT_TAG)) return;
    Trailer* trailer = other.GetComponentInParent<Trailer>(true);
    if (!trailer) return;
    inRange_ = trailer;
    trailerInRange = true;
    if (autoAttach && !isAttached()) Attach();
}

void TrailerHitch::FixedUpdate() {
    // The flag is cleared each step and Notice has to set it again, so a trailer that has moved
    // away stops counting as in range.
    trailerInRange = false;
    CheckBodies();
}

bool TrailerHitch::Attach() {
    if (isAttached() || !trailerInRange) return false;
    Trailer* trailer = inRange_.get();
    VehicleController* v = vehicle.get();
    if (!trailer || !v) return false;
    Rigidbody* a = v->rigidbody.get();
    Rigidbody* b = trailer->rigidbody.get();
    PhysicsWorld* pw = PhysicsWorld::Find();
    if (!pw || !Usable(a) || !Usable(b) || a == b) return false;

    // The pivot is the hitch on the vehicle and the attachment point on the trailer; a gap
    // between them closes over the first few steps.
    btRigidBody* bodyA = a->btBody();
    btRigidBody* bodyB = b->btBody();
    Transform* point = trailer->attachmentPoint ? trailer->attachmentPoint.get() : trailer->transform();
    // The constraint expects each pivot in its body's own frame, so the world positions go through
    // the inverse body transforms.
    btVector3 pivotA = bodyA->getWorldTransform().inverse() * bt::ToBt(transform()->position());
    btVector3 pivotB = bodyB->getWorldTransform().inverse() * bt::ToBt(point->position());
    joint_ = std::make_unique<btPoint2PointConstraint>(*bodyA, *bodyB, pivotA, pivotB);
    // The true turns off collisions between the two joined bodies, which may overlap at the hitch.
    pw->dynamicsWorld()->addConstraint(joint_.get(), true);
    bodyB->setActivationState(DISABLE_DEACTIVATION);

    attached_ = trailer;
    trailer->hitch_ = this;
    // Each other's wheels are not ground.
    v->IgnoreInWheelRays(bodyB);
    trailer->wheelSet_.SetIgnored(bodyA);
    // Catch a body destroyed later in this frame before the engine frees it.
    endOfFrameHook_ = Engine::Get().AddHook(FramePhase::EndOfFrame, [this] { CheckBodies(); });
    return true;
}

void TrailerHitch::Detach() {
    // joint_ marks the attachment, so repeated calls from disabling, destroying or the trailer's
    // side end here.
    if (!joint_) return;
    // The world holds only a raw pointer to the joint, so it must be removed there before reset()
    // frees it.
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->dynamicsWorld()->removeConstraint(joint_.get());
    joint_.reset();
    if (Trailer* t = attached_.get()) {
        t->hitch_ = nullptr;
        t->wheelSet_.SetIgnored(nullptr);
    }
    if (VehicleController* v = vehicle.get()) v->IgnoreInWheelRays(nullptr);
    attached_ = nullptr;
    // The hook's lambda captures this hitch, so it is removed along with the joint and does not
    // outlive the attachment.
    if (endOfFrameHook_) Engine::Get().RemoveHook(endOfFrameHook_);
    endOfFrameHook_ = 0;
}

void TrailerHitch::CheckBodies() {
    if (!joint_) return;
    VehicleController* v = vehicle.get();
    Trailer* t = attached_.get();
    if (!v || !t || !Usable(v->rigidbody.get()) || !Usable(t->rigidbody.get()) ||
        t->destroyRequested() || v->destroyRequested())
        Detach();
}

void TrailerHitch::OnDisable() { Detach(); }
void TrailerHitch::OnDestroy() { Detach(); }

}  // namespace engine
