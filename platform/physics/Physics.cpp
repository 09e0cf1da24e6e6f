/*
 * Answers ray and overlap queries against the Bullet world and passes gravity settings on to it. A
 * query checks its numbers, brings the world up to date with PrepareQuery, then runs a Bullet test
 * with a callback that filters twice: needsCollision drops foreign objects and unwanted triggers,
 * and addSingleResult turns the hit object and child index into a collider and checks its layer.
 * Both overlap functions build a temporary shape and share one helper. Queries and gravity reads
 * manage without a world if none exists, whereas setting gravity makes one.
 */
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_constants;

namespace {

// Rays longer than this lose precision for nothing.
constexpr float kLongestRay = 1e5f;

// A layer outside 0 to 31 counts as layer 0, as a shift by that amount would be undefined. The
// cast to unsigned keeps sign bits out of the shift. Mask 4 with layer 2 gives 4 >> 2 = 1, a
// match; with layer 1 it gives 2, whose lowest bit is 0.
bool OnLayers(const Collider* c, int mask) {
    int layer = c->gameObject()->layer();
    if (layer < 0 || layer > 31) layer = 0;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

// Triggers carry CF_NO_CONTACT_RESPONSE, so hasContactResponse tells them from solid objects.
// Layers can't be checked here, because one body may hold colliders from objects on different
// layers.
bool Candidate(const btBroadphaseProxy* proxy, bool hitTriggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o && o->getUserIndex() == kObjectMarker && (hitTriggers || o->hasContactResponse());
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld& w, int mask, bool triggers)
        : world(w), layerMask(mask), hitTriggers(triggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Candidate(proxy, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound the child index arrives as the "triangle" index.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_collisionObject, child);
        // A rejected hit returns the unchanged fraction, so a collider on a masked-out layer does
        // not shorten the ray and hide what lies behind it.
        if (!c || !OnLayers(c, layerMask) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    int layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld& w, const btCollisionObject* q, int mask, bool triggers)
        : world(w), query(q), layerMask(mask), hitTriggers(triggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Candidate(proxy, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet may also report near points with a gap between the surfaces; only zero or
        // negative distance counts as an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the query is found by address and the
        // child index is taken from the other side.
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.ColliderOf(other, firstIsQuery ? index1 : index0);
        if (c && OnLayers(c, layerMask)) found.push_back(c);
        return 0;
    }
    const PhysicsWorld& world;
    const btCollisionObject* query;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*> found;
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                               QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return {};
    w->PrepareQuery();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(*w, &query, layerMask, triggers == QueryTriggerInteraction::Collide);
    w->dynamicsWorld()->contactTest(&query, cb);
    auto& out = cb.found;
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->instanceId() < b->instanceId();
    });
    // A collider can be reported once per contact point, and unique only drops neighbours, so this
    // depends on the sort above.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

// Uses Get rather than Find, so a value set before any collider exists is kept by the new world.
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit* hit, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    Vector3 dir = direction.normalized();
    // The negated comparison also turns away a NaN distance. An infinite one passes and is cut to
    // kLongestRay below.
    if (!w || !Finite(origin) || dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    w->PrepareQuery();
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = bt::ToBt(origin);
    btVector3 to = bt::ToBt(origin + dir * length);
    RayCallback cb(*w, layerMask, triggers == QueryTriggerInteraction::Collide);
    w->dynamicsWorld()->rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        hit->collider = cb.collider;
        // The fraction runs from 0 to 1 along the ray actually cast: 0.2 of a 50 m ray is 10 m.
        hit->distance = cb.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal =
            bt::FromBt(cb.normal.fuzzyZero() ? btVector3(0, 0, 0) : cb.normal.normalized());
    }
    return true;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    if (!Finite(center) || !Finite(halfExtents)) return {};
    // Negative sizes count as positive and flat ones get a little thickness: (-1, 0, 2) becomes
    // (1, 0.0001, 2).
    Vector3 h{std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
              std::max(std::fabs(halfExtents.z), 1e-4f)};
    btBoxShape box(bt::ToBt(h));
    return Overlap(box, bt::Pose(center, orientation.normalized()), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!Finite(center) || !std::isfinite(radius)) return {};
    btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
    return Overlap(sphere, bt::Pose(center, Quaternion::identity()), layerMask, triggers);
}

}  // namespace engine
