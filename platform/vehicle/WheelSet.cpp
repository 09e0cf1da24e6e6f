#include "platform/vehicle/WheelSet.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

/// Wheel rays that see only solid ground: never the vehicle itself, never a trigger (a
/// parking-spot sensor under the car would otherwise lift every wheel off the road), never the
/// object it is joined to.
class WheelRaycaster : public btVehicleRaycaster {
public:
    btDiscreteDynamicsWorld* world = nullptr;
    const btCollisionObject* self = nullptr;
    const btCollisionObject* ignored = nullptr;

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Callback cb(from, to, this);
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, const WheelRaycaster* owner_)
            : ClosestRayResultCallback(from, to), owner(owner_) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj == owner->self || obj == owner->ignored) return false;
            if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        const WheelRaycaster* owner;
    };
};

WheelSet::WheelSet() : raycaster_(std::make_unique<WheelRaycaster>()) {}
WheelSet::~WheelSet() = default;

void WheelSet::Clear() {
    vehicle_.reset();
    body_ = nullptr;
    world_ = nullptr;
}

void WheelSet::SetIgnored(const btCollisionObject* other) {
    ignored_ = other;
    raycaster_->ignored = other;
}

bool WheelSet::Ensure(Rigidbody& rb, const std::vector<VehicleWheel>& wheels) {
    PhysicsWorld* pw = PhysicsWorld::Find();
    btRigidBody* body = rb.btBody();
    if (!pw || !body || !rb.isSimulated() || rb.isKinematic()) {
        Clear();
        return false;
    }
    btDiscreteDynamicsWorld* world = pw->dynamicsWorld();
    // The wheels hang from the centre of mass, where Bullet's chassis frame is.
    const Vector3 scale = rb.transform()->lossyScale();
    const Vector3 com = rb.centerOfMass();
    if (vehicle_ && body == body_ && world == world_ && com == centerOfMass_ && scale == scale_ &&
        vehicle_->getNumWheels() == static_cast<int>(wheels.size()))
        return true;

    Clear();
    body_ = body;
    world_ = world;
    centerOfMass_ = com;
    scale_ = scale;
    raycaster_->world = world;
    raycaster_->self = body;
    raycaster_->ignored = ignored_;
    body->setActivationState(DISABLE_DEACTIVATION);

    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);

    const float mass = rb.mass();
    for (const VehicleWheel& w : wheels) {
        btVector3 mount = bt::ToBt(Vector3::Scale(w.position, scale) - com);
        // A zero radius or spring would divide by zero in the spin and the suspension.
        const float radius = std::max(w.radius, 0.05f);
        const float rest = std::max(w.suspensionRestLength, 0.01f);
        btWheelInfo& info = vehicle_->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               rest, radius, tuning, w.steer);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        info.m_frictionSlip = w.friction;
        info.m_rollInfluence = w.rollInfluence;
        // Bullet caps the spring in newtons whatever the mass; let it carry a hard landing.
        info.m_maxSuspensionForce = mass * 9.81f * 10.0f;
        info.m_maxSuspensionTravelCm = rest * 100.0f;
    }
    vehicle_->resetSuspension();
    return true;
}

void WheelSet::Step(float dt, std::vector<VehicleWheel>& wheels) {
    if (!vehicle_) return;
    const int n = std::min<int>(vehicle_->getNumWheels(), static_cast<int>(wheels.size()));
    // A Bullet wheel ignores its brake while it has an engine force, and a braked wheel only
    // cancels its share of the body's motion; so drive and brakes are netted over the whole
    // vehicle: brakes stronger than the drive hold it with every braked wheel, a weaker brake
    // only trims the drive.
    float totalDrive = 0.0f, totalBrake = 0.0f;
    for (int i = 0; i < n; ++i) {
        totalDrive += wheels[static_cast<size_t>(i)].driveForce;
        totalBrake += std::max(0.0f, wheels[static_cast<size_t>(i)].brakeForce);
    }
    float driveScale = 1.0f, brakeScale = 1.0f;
    if (totalBrake > 0 && totalDrive != 0) {
        const float drive = std::fabs(totalDrive);
        if (totalBrake >= drive) {
            driveScale = 0.0f;
            brakeScale = (totalBrake - drive) / totalBrake;
        } else {
            driveScale = (drive - totalBrake) / drive;
            brakeScale = 0.0f;
        }
    }
    for (int i = 0; i < n; ++i) {
        const VehicleWheel& w = wheels[static_cast<size_t>(i)];
        vehicle_->setSteeringValue(w.steerAngle * Mathf::Deg2Rad, i);
        vehicle_->applyEngineForce(w.driveForce * driveScale, i);
        // Bullet's brake is the largest rolling-friction impulse per step.
        vehicle_->setBrake(std::max(0.0f, w.brakeForce) * brakeScale * dt, i);
    }
    // Bullet's updateVehicle, in its parts, so that the tyres (and not the springs) see the
    // velocity that gravity and the forces will have added by the end of the step: a tyre
    // impulse cancels the motion it sees, and without that a held car creeps down every slope.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        vehicle_->updateWheelTransform(i, false);
        vehicle_->rayCast(vehicle_->getWheelInfo(i));
    }
    vehicle_->updateSuspension(dt);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        const btScalar force = std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
        body_->applyImpulse(w.m_raycastInfo.m_contactNormalWS * force * dt,
                            w.m_raycastInfo.m_contactPointWS - body_->getCenterOfMassPosition());
    }
    const btVector3 ahead =
        (body_->getGravity() + body_->getTotalForce() * body_->getInvMass()) * dt;
    body_->setLinearVelocity(body_->getLinearVelocity() + ahead);
    // Brakes that could stop the body within this step hold it outright: Bullet's per-wheel
    // impulses cancel only part of the motion each step (they also turn the body), which would
    // leave a held car sliding slowly down a slope.
    btVector3 normal(0, 0, 0);
    float holding = 0.0f;
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        if (!info.m_raycastInfo.m_isInContact) continue;
        normal += info.m_raycastInfo.m_contactNormalWS;
        holding += info.m_brake;
    }
    bool hold = false;
    if (holding > 0 && normal.length2() > 1e-6f) {
        normal.normalize();
        const btVector3 v = body_->getLinearVelocity();
        const btVector3 tangential = v - normal * v.dot(normal);
        hold = tangential.length() * (1.0f / body_->getInvMass()) <= holding;
    }
    vehicle_->updateFriction(dt);
    if (hold) {
        const btVector3 v = body_->getLinearVelocity();
        body_->setLinearVelocity(normal * v.dot(normal));
    }
    body_->setLinearVelocity(body_->getLinearVelocity() - ahead);
    // Wheel spin from the ground speed under each wheel; a wheel in the air runs down.
    const btVector3 forward = body_->getWorldTransform().getBasis().getColumn(2);
    for (int i = 0; i < n; ++i) {
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        VehicleWheel& w = wheels[static_cast<size_t>(i)];
        const auto& ray = info.m_raycastInfo;
        if (ray.m_isInContact) {
            btVector3 along = forward - ray.m_contactNormalWS * forward.dot(ray.m_contactNormalWS);
            btVector3 v = body_->getVelocityInLocalPoint(ray.m_hardPointWS -
                                                         body_->getCenterOfMassPosition());
            info.m_deltaRotation = along.dot(v) * dt / info.m_wheelsRadius;
        }
        info.m_rotation += info.m_deltaRotation;
        w.rpm = dt > 0 ? info.m_deltaRotation / dt * 60.0f / (2.0f * Mathf::PI) : 0.0f;
        info.m_deltaRotation *= 0.99f;
        w.isGrounded = ray.m_isInContact;
        w.contactPoint = bt::FromBt(ray.m_contactPointWS);
        w.suspensionLength = ray.m_suspensionLength;
        w.rotation = info.m_rotation;
    }
}

void WheelSet::PoseVisuals(const Transform& body, const std::vector<VehicleWheel>& wheels) {
    const Quaternion rot = body.rotation();
    for (const VehicleWheel& w : wheels) {
        Transform* visual = w.visual.get();
        if (!visual) continue;
        Vector3 pos = body.TransformPoint(w.position) + rot * Vector3(0, -w.suspensionLength, 0);
        Quaternion turn = Quaternion::Euler(w.rotation * Mathf::Rad2Deg, w.steerAngle, 0.0f);
        visual->SetPositionAndRotation(pos, rot * turn);
    }
}

}  // namespace engine
