#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's dispatcher, except that a trigger keeps testing its pairs when both sides are
/// asleep. Static colliders sleep in the world (their bounds are refreshed only when they
/// move), so without this a body at rest inside a static trigger would stop being reported.
class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

}  // namespace engine
