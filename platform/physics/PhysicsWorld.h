#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/MemberList.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Per-engine physics state on Bullet: the dynamics world, the colliders and bodies in it and
/// the trigger and contact bookkeeping. Made on the first collider or body (or query) and
/// destroyed after every object when the engine is reset.
///
/// Each fixed step (the FixedStep hook, after FixedUpdate): apply added and changed colliders
/// and bodies, take the Transforms of static and kinematic objects (and of moved dynamic ones),
/// run the pre-step actions, step Bullet one 0.02 s tick, write dynamic poses back to their
/// Transforms, then deliver the step's trigger exits, enters and stays and the collision
/// enters. Events are gathered while nothing else runs and delivered afterwards, so receivers
/// may change the world freely; an event whose pair ended meanwhile is dropped (an exit still
/// goes to each side that heard the enter).
///
/// A message goes to every enabled behaviour whose class takes it (Behaviour::messages) on the
/// collider's object and, when it differs, on its rigid body's object. Trigger pairs are per
/// collider (each child of a compound on its own), and so are collision enters. A collider
/// that leaves the simulation (disabled, deactivated, destroyed, or its body gone) gets its
/// trigger exits at once, from the call that removed it, while it is still alive.
///
/// Collision filtering keeps triggers out of the solver and pairs objects the way scenes
/// expect: dynamic bodies meet everything; kinematic bodies meet dynamic bodies and triggers;
/// static colliders meet dynamic bodies and the triggers of bodies; static triggers meet bodies
/// and body triggers. Every group's mask holds Groups::Dynamic (Bullet's DefaultFilter), so
/// Bullet's default ray and contact tests see every object.
class PhysicsWorld final : public EngineService {
public:
    static constexpr float kStep = 0.02f;

    /// Broadphase groups of the objects the layer adds.
    struct Groups {
        static constexpr int Dynamic = 1;
        static constexpr int Static = 2;
        static constexpr int Kinematic = 4;
        static constexpr int StaticTrigger = 8;
        static constexpr int BodyTrigger = 16;
    };

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The engine's world, made on first use.
    static PhysicsWorld& Get();
    /// The engine's world if it has been made.
    static PhysicsWorld* Find();

    /// For constraints, actions (vehicles) and custom queries. Do not add or remove the
    /// layer's own objects, nor change their shapes, flags or user pointers.
    btDiscreteDynamicsWorld* dynamicsWorld() const { return world_.get(); }

    /// Runs `action(dt)` in every step after the Transforms have been taken and before Bullet
    /// steps (vehicle inputs). Actions run in the order they were added.
    int AddPreStepAction(std::function<void(float)> action);
    void RemovePreStepAction(int id);

    /// One fixed step with its events. The engine's FixedStep hook calls it; tools and
    /// benchmarks may call it directly.
    void Step();
    /// Applies pending collider and body changes and takes moved Transforms now (queries do
    /// this themselves).
    void SyncTransforms();
    /// SyncTransforms, plus fresh broadphase boxes for bodies moved by the last step.
    void PrepareQuery();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    /// Steps taken so far.
    std::int64_t stepCount() const { return step_; }

    /// The collider behind a Bullet object; `childIndex` picks the child of a body's compound
    /// (as in btManifoldPoint::m_index0/1). nullptr for objects the layer did not add.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// The body behind a Bullet object (a body or one of its trigger sensors), or nullptr.
    Rigidbody* RigidbodyOf(const btCollisionObject* object) const;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class TriggerEvent { Enter, Stay, Exit };
    struct TriggerPair {
        std::uint64_t a, b;  // collider ids, a < b
        Collider* ca;
        Collider* cb;
        // Each side hears an exit only if it heard the enter.
        bool enteredA = false;
        bool enteredB = false;
        std::int64_t seen = 0;  // the last step whose contacts held it
    };
    struct ContactState {
        std::uint64_t a, b;
        std::int64_t lastStep;
    };
    struct PendingTrigger {
        TriggerEvent kind;
        Collider* a;
        Collider* b;
        GameObject* aBodyObject;  // the rigid body's object of each side, or nullptr
        GameObject* bBodyObject;
        bool toA = true;  // exits: the sides that heard the enter
        bool toB = true;
    };
    struct RawContact {  // a point of a touch that began this step
        std::uint64_t a, b;
        Collider* ca;
        Collider* cb;
        Vector3 onA, onB, normal;  // normal from b towards a
        float distance;
        std::uint32_t order;  // as found, to keep the sort stable without a buffer
    };
    struct PendingCollision {
        Collider* a;
        Collider* b;
        Rigidbody* aBody;
        Rigidbody* bBody;
        Vector3 aVelocity, bVelocity;
        std::vector<ContactPoint> contacts;  // as seen by a
    };
    struct PreStepAction {
        int id;
        std::function<void(float)> fn;
    };

    // Registration and activation, from the components' hooks (PhysicsWorld_Build.cpp).
    void RegisterCollider(Collider* c);
    void UnregisterCollider(Collider* c);
    void ColliderActivationChanged(Collider* c);
    void ColliderChanged(Collider* c);
    void RegisterBody(Rigidbody* rb);
    void UnregisterBody(Rigidbody* rb);
    void BodyActivationChanged(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    void MarkHierarchyDirty(GameObject* root);
    void TakeOut(Collider* c, std::vector<PendingTrigger>& exits);
    void TakeOut(Rigidbody* rb, std::vector<PendingTrigger>& exits);

    void Refresh();
    void ResolveCollider(Collider* c);
    void RebuildBody(Rigidbody* rb);
    void DismantleBody(Rigidbody* rb);
    void PlaceStatic(Collider* c);
    void UnplaceCollider(Collider* c);
    void EnsureShape(Collider* c, const Vector3& scale);
    void PlaceBodyTrigger(Rigidbody* rb, Collider* c);
    void UpdateBodyTriggers(Rigidbody* rb);
    Rigidbody* TopmostBody(const GameObject* go) const;
    void TakeTransforms();
    void CollectMovedStatics(Transform* t);
    void PutStaticsToSleep();
    void WriteBack();

    // Events (PhysicsWorld_Events.cpp).
    void ClearSensorManifolds();
    void SampleVelocities();
    void GatherEvents();
    void DeliverPending();
    void DeliverTrigger(const PendingTrigger& e, bool requireCurrent);
    void DeliverCollision(const PendingCollision& e);
    /// Ends the trigger pairs and contacts of a collider leaving the simulation; the exits go
    /// into `exits` for delivery once the world is consistent again.
    void EndPairsOf(Collider* c, std::vector<PendingTrigger>& exits);
    void DeliverExits(const std::vector<PendingTrigger>& exits);
    TriggerPair* CurrentPair(const Collider* a, const Collider* b);
    /// The collider every contact point of an object of the layer names, or nullptr when that
    /// depends on the point (a body's compound).
    Collider* SingleColliderOf(const btCollisionObject* object) const;
    GameObject* BodyObjectOf(const Collider* c) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> emptyShape_;

    MemberList<Collider> colliders_;
    MemberList<Rigidbody> bodies_;
    bool dirty_ = false;
    bool aabbsStale_ = false;  // Bullet refreshes boxes before a step, queries after it
    std::vector<btCollisionObject*> awakeStatics_;  // placed or moved: asleep after the step
    std::vector<Transform*> movedTransforms_;        // scratch of TakeTransforms
    std::vector<Collider*> movedStatics_;
    int hook_ = 0;

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::int64_t step_ = 0;
    std::vector<PreStepAction> preStep_;
    int nextActionId_ = 1;

    std::vector<TriggerPair> triggerPairs_;    // current, sorted by (a, b)
    std::vector<ContactState> contactStates_;  // sorted by (a, b)
    // Scratch of GatherEvents, kept across steps: the pairs and touches that began this step,
    // and the merge buffers for them.
    std::vector<TriggerPair> scratchPairs_;
    std::vector<RawContact> scratchContacts_;
    std::vector<ContactState> scratchStates_;
    std::vector<TriggerPair> mergedPairs_;
    std::vector<ContactState> mergedStates_;
    std::vector<PendingTrigger> pendingTriggers_;
    std::vector<PendingCollision> pendingCollisions_;
    // One receiver list per nesting level: exits may be delivered from inside a delivery.
    std::vector<std::vector<Behaviour*>> receiverStack_;
    int receiverDepth_ = 0;
};

}  // namespace engine
