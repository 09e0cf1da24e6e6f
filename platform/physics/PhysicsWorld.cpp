/*
 * Runs a Bullet dynamics world at the engine's fixed step and maps Bullet objects back to
 * colliders and rigid bodies. A step applies pending collider changes and moved Transforms, runs
 * the pre-step actions, simulates, writes poses back and only then gathers and delivers events.
 * Queries share the same sync but also refresh bounding boxes left stale by the last step. The
 * lookups at the end read the BodyTag behind an object's user pointer and rely on solids keeping
 * the child order of the compound shape.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsDispatcher.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// Members initialise in declaration order, so the parts whose raw pointers world_ receives must be
// declared ahead of it.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<PhysicsDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    world_->setGravity(bt::ToBt(gravity_));
    // Static colliders sleep: their boxes are refreshed when their Transforms move, not every
    // step.
    world_->setForceUpdateAllAabbs(false);
    // Resolve all penetration without adding velocity: crates pushed into walls otherwise
    // bounce off and drift.
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    hook_ = Engine::Get().AddHook(FramePhase::FixedStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The engine tears objects down first, so these lists are normally empty already; anything
    // left is taken out of Bullet before the world goes.
    for (Collider* c : colliders_.Items()) UnregisterCollider(c);
    for (Rigidbody* rb : bodies_.Items()) UnregisterBody(rb);
    // Bullet's world still uses the dispatcher and broadphase while it is destroyed, so it has to
    // go before them.
    world_.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().GetService<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::Get().FindService<PhysicsWorld>();
}

int PhysicsWorld::AddPreStepAction(std::function<void(float)> action) {
    int id = nextActionId_++;
    preStep_.push_back({id, std::move(action)});
    return id;
}

void PhysicsWorld::RemovePreStepAction(int id) {
    std::erase_if(preStep_, [id](const PreStepAction& a) { return a.id == id; });
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(bt::ToBt(g));  // bodies that opted out of gravity keep zero
    for (Rigidbody* rb : bodies_)
        if (rb->record_->inWorld && !rb->isKinematic()) rb->record_->body->activate(true);
}

void PhysicsWorld::SyncTransforms() {
    Refresh();
    TakeTransforms();
    Refresh();
}

void PhysicsWorld::PrepareQuery() {
    SyncTransforms();
    // Refreshing here rather than after each step means several queries between two steps pay for
    // it once.
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
}

void PhysicsWorld::Step() {
    SyncTransforms();
    if (!preStep_.empty()) {
        // Actions may add or remove actions.
        auto actions = preStep_;
        // Working on the copy, an action removed during this loop still runs this step, and one
        // added waits for the next.
        for (auto& a : actions) {
            try {
                a.fn(kStep);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a physics pre-step action: ") + e.what());
            }
        }
        // Actions may have moved Transforms or changed colliders, which the simulation must see.
        SyncTransforms();
    }
    ++step_;
    ClearSensorManifolds();
    // Must precede the simulation, which changes velocities: Collision reports the relative
    // velocity from before the step.
    SampleVelocities();
    // With zero substeps allowed, Bullet advances exactly once by kStep and does no interpolation
    // of its own.
    world_->stepSimulation(kStep, 0, kStep);
    PutStaticsToSleep();
    WriteBack();
    aabbsStale_ = true;
    GatherEvents();
    DeliverPending();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    // Without the marker the user pointer may be something other than a BodyTag, so it must not be
    // cast.
    if (!object || object->getUserIndex() != physics_constants::kObjectMarker) return nullptr;
    auto* tag = static_cast<const BodyTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const BodyRecord& br = *tag->body->record_;
    if (br.solids.empty()) return nullptr;
    if (!br.compound || object->getCollisionShape() != br.compound.get()) return br.solids.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(br.solids.size())) return nullptr;
    // With three solids in the compound, child 2 gives solids[2], while -1 or 3 gives nullptr
    // above.
    return br.solids[static_cast<size_t>(childIndex)];
}

// Gives nullptr for a compound, where the answer depends on the child hit. The object must be
// non-null and belong to this layer, since the marker is not tested.
Collider* PhysicsWorld::SingleColliderOf(const btCollisionObject* object) const {
    auto* tag = static_cast<const BodyTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const BodyRecord& br = *tag->body->record_;
    if (br.solids.empty() || (br.compound && object->getCollisionShape() == br.compound.get()))
        return nullptr;
    return br.solids.front();
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* object) const {
    if (!object || object->getUserIndex() != physics_constants::kObjectMarker) return nullptr;
    auto* tag = static_cast<const BodyTag*>(object->getUserPointer());
    // A static collider's tag has no body, so it yields nullptr just as a foreign object does.
    return tag ? tag->body : nullptr;
}

}  // namespace engine
