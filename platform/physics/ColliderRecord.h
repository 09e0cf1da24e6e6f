#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/core/Vector3.h"
#include "platform/physics/BodyTag.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

/// The physics side of one collider, owned by the collider.
struct ColliderRecord {
    PhysicsWorld* world = nullptr;  // set while registered
    bool active = false;            // enabled and on an active object, as last told
    bool dirty = true;              // needs resolving before the next step or query
    bool placed = false;            // in the Bullet world (own object or body's shape)
    bool watching = false;          // static: holds a watch on its Transform
    Rigidbody* body = nullptr;      // the body it belongs to while resolved to one
    std::unique_ptr<btCollisionShape> shape;
    Vector3 shapeScale{-1.0f, -1.0f, -1.0f};
    std::unique_ptr<btCollisionObject> object;       // static collider or a body's trigger sensor
    btTransform local = btTransform::getIdentity();  // in the body's mass frame
    unsigned version = 0;  // Transform version seen (relative to the body's when on one)
    BodyTag tag;
};

}  // namespace engine
