#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/BodyTag.h"

namespace engine {

class Collider;
class PhysicsWorld;

/// The physics side of one rigid body, owned by the Rigidbody.
struct BodyRecord {
    PhysicsWorld* world = nullptr;
    bool active = false;
    bool dirty = true;
    bool inWorld = false;
    bool nested = false;  // ignored: inside another body
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> members;   // every collider resolved to this body, by id
    std::vector<Collider*> solids;    // in child order of the body's shape
    std::vector<Collider*> triggers;  // sensors following the body
    btVector3 centerOfMass{0, 0, 0};  // in the object's frame, unscaled
    unsigned version = 0;             // Transform version after the last write-back
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool moved = false;  // kinematic move applied this step: write the pose back
    btVector3 sampledVelocity{0, 0, 0};
    bool wasActive = false;     // awake before the step
    bool wasKinematic = false;  // as last built
    BodyTag tag;
};

}  // namespace engine
