/*
 * Defers to Bullet's pair filter unless a no-response object is involved and both sides sleep;
 * Bullet would drop that pair, so here only the mutual checkCollideWith tests decide.
 */
#include "platform/physics/PhysicsDispatcher.h"

namespace engine {

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    bool sensor = !a->hasContactResponse() || !b->hasContactResponse();
    if (sensor && !a->isActive() && !b->isActive())
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace engine
